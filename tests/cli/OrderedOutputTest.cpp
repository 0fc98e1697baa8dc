// The ordered output of files handled side by side: a file that takes long
// holds up none of the files after it from starting, what they hold is
// written in their order once its turn comes, and no more files start once
// what is held in all grows large.
#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>
#include <vector>

#include "cli/OrderedOutput.h"

namespace brellix::cli {
namespace {

class TextSink final : public OutputSink {
public:
    bool Write(std::string_view bytes) override {
        text.append(bytes);
        return true;
    }
    int Error() const override { return 0; }
    std::string text;
};

// Runs file `sequence` through the output: it starts, writes `text`, finishes.
void RunFile(OrderedOutput& output, uint64_t sequence, const std::string& text) {
    output.WaitToStart(sequence);
    OrderedOutput::Slot slot(output, sequence, Opening{});
    slot.Write(text);
    output.Finish(sequence, {}, FileResult{});
}

TEST(OrderedOutput, ASlowFileHoldsUpNoLaterFileAndTheOutputKeepsItsOrder) {
    TextSink out, err;
    std::vector<uint64_t> done;
    // A window as a batch of 2 threads has: many files ahead of the one being written.
    OrderedOutput output(out, err, 128, [&](const FileResult&) { done.push_back(done.size()); });
    output.WaitToStart(0);
    auto slow = std::make_unique<OrderedOutput::Slot>(output, 0, Opening{});
    slow->Write("0 ");
    // While file 0 is under way, 100 files after it start and finish on another thread.
    std::thread others([&] {
        for (uint64_t f = 1; f <= 100; ++f) RunFile(output, f, std::to_string(f) + " ");
    });
    others.join();
    EXPECT_EQ(out.text, "0 ");  // theirs held until file 0 is done
    slow->Write("end-of-0 ");
    output.Finish(0, {}, FileResult{});
    std::string expected = "0 end-of-0 ";
    for (int f = 1; f <= 100; ++f) expected += std::to_string(f) + " ";
    EXPECT_EQ(out.text, expected);
    EXPECT_EQ(done.size(), 101u);
    EXPECT_EQ(output.Members(), 101u);
}

TEST(OrderedOutput, NoFileStartsOnceTheFilesAheadHoldMuch) {
    TextSink out, err;
    OrderedOutput output(out, err, 1000, [](const FileResult&) {});
    output.WaitToStart(0);
    auto first = std::make_unique<OrderedOutput::Slot>(output, 0, Opening{});
    // Files 1 to 17 hold nearly 4 MiB each, 68 MiB in all, while file 0 goes on.
    const std::string piece(4 * 1024 * 1024 - 16, 'x');
    for (uint64_t f = 1; f <= 17; ++f) RunFile(output, f, piece);
    auto next = std::async(std::launch::async, [&] { output.WaitToStart(18); });
    EXPECT_EQ(next.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    output.Finish(0, {}, FileResult{});  // all that was held is written: file 18 may start
    EXPECT_EQ(next.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_EQ(out.text.size(), 17 * piece.size());
}

}  // namespace
}  // namespace brellix::cli
