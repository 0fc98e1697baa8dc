// Files made to break a reader: cut short, pointing anywhere, looping, huge.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "tests/support/DocumentFixture.h"

using namespace brellix;
using namespace brellix::testing;

namespace {

// Every page's rows in both display modes.
std::vector<std::vector<ListingRow>> ListEverything(TiffDocument& doc, ListingCapture& view) {
    std::vector<std::vector<ListingRow>> pages;
    for (bool hex : {false, true}) {
        view.hexMode = hex;
        for (int page = 1; page <= doc.PageCount(); ++page) {
            doc.ShowPage(page);
            pages.push_back(view.rows);
        }
    }
    return pages;
}

}  // namespace

TEST(HostileFiles, EveryPrefixOfAFileListsOnlyWhatItHolds) {
    for (bool big : {false, true}) {
        const Bytes whole = build::SampleTiff(big);
        MemoryDocument full(whole);
        const auto fullPages = ListEverything(full.doc, full.view);

        for (std::size_t length = 0; length < whole.size(); ++length) {
            MemoryDocument prefix(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length)));
            ASSERT_LE(prefix.doc.PageCount(), full.doc.PageCount());
            const auto pages = ListEverything(prefix.doc, prefix.view);
            for (std::size_t p = 0; p < pages.size(); ++p) {
                const std::size_t fullPage = p < pages.size() / 2 ? p : p - pages.size() / 2 + fullPages.size() / 2;
                const auto& rows = pages[p];
                const auto& fullRows = fullPages[fullPage];
                ASSERT_LE(rows.size(), fullRows.size()) << length;
                for (std::size_t r = kFirstTagRow; r < rows.size(); ++r) {
                    if (rows[r].Caption().empty()) continue;  // the trailer
                    // A cell is what the whole file shows, or missing, or a value that could not be read.
                    ASSERT_EQ(rows[r].Caption(), fullRows[r].Caption()) << length;
                    for (int k = 0; k < rows[r].SubItemCount(); ++k) {
                        if (k == kValue && rows[r].SubItem(k).empty()) continue;
                        ASSERT_EQ(rows[r].SubItem(k), fullRows[r].SubItem(k)) << "prefix " << length << " row " << r;
                    }
                }
            }
        }
    }
}

TEST(HostileFiles, OffsetsAtAndBeyondTheEnd) {
    // An ASCII value and a RATIONAL at each offset; the file is 64 bytes.
    const struct {
        const char* name;
        uint32_t offset;
        bool readable;
    } cases[] = {
        {"inside", 52, true},           {"straddling the end", 60, false}, {"at the end", 64, false},
        {"one past the end", 65, false}, {"2^31", 0x80000000u, false},     {"all ones", 0xFFFFFFFFu, false},
    };
    for (const auto& c : cases) {
        Bytes b = Header(false, 8);
        b.resize(64);
        PutIfd(b, 8, {{305, 2, 9, c.offset}, {282, 5, 1, c.offset}, {256, 3, 1, 7}}, 0);
        if (c.readable) {
            PutText(b, 52, "ABCDEFGH");
            build::Store32(b, 52, 720, false);
            build::Store32(b, 56, 10, false);
        }
        const MemoryDocument listed(b);
        const std::vector<ListingRow>& rows = listed.view.rows;
        ASSERT_EQ(rows.size(), 10u) << c.name;
        EXPECT_EQ(rows[5].SubItemCount(), 7) << c.name;
        EXPECT_EQ(rows[5].SubItem(kValue).empty(), !c.readable) << c.name;
        EXPECT_EQ(rows[6].SubItemCount(), c.readable ? 7 : 4) << c.name;  // an unreadable XResolution ends its row
        EXPECT_EQ(rows[7].SubItem(kValue), "7") << c.name;  // the entries after are listed
    }
}

TEST(HostileFiles, EntryCountsLargerThanTheFile) {
    Bytes b = Header(false, 8);
    b.resize(100);
    build::Store16(b, 8, 0xFFFF, false);
    const MemoryDocument listed(b);
    EXPECT_EQ(listed.doc.PageCount(), 1);
    EXPECT_EQ(listed.view.rows.size(), 5u + (100 - 10) / 12);  // the entries that are there, no trailer
}

TEST(HostileFiles, ASparseFileOfThreeGigabytesOnDisk) {
    const std::string path = ::testing::TempDir() + "/brellix-sparse-" + std::to_string(getpid()) + ".tif";
    const uint64_t size = 3ull << 30;
    const uint64_t ifd = size - 64;
    {
        Bytes head = Header(false, static_cast<uint32_t>(ifd));
        Bytes tail(64);
        PutIfd(tail, 0, {{256, 3, 1, 640}, {305, 2, 6, static_cast<uint32_t>(ifd + 40)}}, 0);
        PutText(tail, 40, std::string("SPARS") + '\0');
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(head.data()), 8);
        out.seekp(static_cast<std::streamoff>(ifd));
        out.write(reinterpret_cast<const char*>(tail.data()), 64);
        ASSERT_TRUE(out.good());
    }
    ListingCapture view;
    TiffDocument doc(view);  // the real file system and its buffered reader
    const OpenOutcome opened = doc.OpenTiffFile(path);
    ::unlink(path.c_str());
    EXPECT_EQ(opened, OpenOutcome::Listed);
    EXPECT_EQ(doc.FileSize(), size);
    ASSERT_EQ(view.rows.size(), 9u);
    EXPECT_EQ(view.rows[5].SubItem(kValue), "640");
    EXPECT_EQ(view.rows[6].SubItem(kValue), "SPARS");
}

TEST(HostileFiles, DirectoriesPipesAndUnreadableFiles) {
    ListingCapture view;
    TiffDocument doc(view);
    EXPECT_EQ(doc.OpenTiffFile(::testing::TempDir()), OpenOutcome::NoFile);
    const std::string pipe = ::testing::TempDir() + "/brellix-pipe-" + std::to_string(getpid());
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const OpenOutcome opened = doc.OpenTiffFile(pipe);  // never blocks: a pipe counts as no file
    ::unlink(pipe.c_str());
    EXPECT_EQ(opened, OpenOutcome::NoFile);
    EXPECT_TRUE(doc.FileName().empty());

    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    const std::string locked = ::testing::TempDir() + "/brellix-locked-" + std::to_string(getpid()) + ".tif";
    std::ofstream(locked) << "II*";
    ::chmod(locked.c_str(), 0);
    EXPECT_THROW(doc.OpenTiffFile(locked), std::runtime_error);
    ::unlink(locked.c_str());
}
