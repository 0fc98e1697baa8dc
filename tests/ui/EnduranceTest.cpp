// Opening a thousand files in a row in the window: the memory in use stays
// that of the last listing.
#include <malloc.h>

#include <QCoreApplication>

#include "tests/ui/WindowFixture.h"
#include "ui/FileDocks.h"
#include "ui/platform/ErrorHandlingApplication.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRELLIX_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define BRELLIX_ASAN 1
#endif
#ifdef BRELLIX_ASAN
// From the sanitizer runtime's allocator interface.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

using namespace brellix;
using namespace brellix::testing;

namespace {

std::size_t HeapInUse() {
#ifdef BRELLIX_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

}  // namespace

using Endurance = WindowTest;

TEST_F(Endurance, AThousandFilesValidAndRejected) {
    files.Add("/big.tif", build::LargePageTiff(2000));
    files.Add("/be.tif", build::SampleTiff(true));
    files.AddUnreadable("/locked.tif");
    const char* const sequence[] = {"/sample.tif", "/bad.tif", "/be.tif", "/missing.tif", "/big.tif", "/locked.tif"};
    ui::TfrmMain& w = Start();
    // Counted rather than kept, so that the test's own record of messages is no growth of the program's.
    int shown = 0;
    ui::SetMessageBoxSink([&shown](const QString&) { ++shown; });
    int refusals = 0;
    auto openRound = [&](int count) {
        for (int i = 0; i < count; ++i) {
            const char* path = sequence[i % 6];
            try {
                w.WMDropFiles({QByteArray(path)});
            } catch (...) {
                ui::HandleException(std::current_exception());  // the unreadable file, as a click would show it
            }
            if (i % 6 == 1 || i % 6 == 5) ++refusals;
            w.tb16Click();
            w.NextPage1Click();
        }
        // The same last listing each time, so that the heaps can be compared.
        w.WMDropFiles({QByteArray("/big.tif")});
        w.Docks->WaitUntilRead();  // the docks' facts of the last file, read on their own thread
        QCoreApplication::processEvents();
    };
    openRound(96);
    const std::size_t settled = HeapInUse();
    openRound(1000 - 96);
    const std::size_t after = HeapInUse();
    EXPECT_EQ(w.Rows().size(), 2007u);
    EXPECT_LT(after, settled + 256 * 1024) << "grew by " << (after - settled) << " bytes";
    EXPECT_EQ(shown, refusals);  // each rejected or unreadable file showed its message
}
