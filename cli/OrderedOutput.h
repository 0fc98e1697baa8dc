#pragma once
// The output of files handled side by side, written in their order: the file
// whose turn it is writes straight through, the others hold what they make
// until their turn comes (and wait for it once they hold much). Files start
// only within a window of the one being written, and only while what all of
// them hold is moderate, so that what is held never grows with the number of
// files; the window is wide, so that one slow file does not leave the other
// threads idle.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "cli/FileJob.h"
#include "cli/OutputBuffer.h"

namespace brellix::cli {

class OrderedOutput {
public:
    // `done` is called, in order and under the output's lock, for each file
    // once all its output is written.
    OrderedOutput(OutputSink& out, OutputSink& err, std::size_t window,
                  std::function<void(const FileResult&)> done);

    // Waits until file `sequence` may start.
    void WaitToStart(uint64_t sequence);

    // The sink of one file's standard output.
    class Slot final : public OutputSink {
    public:
        Slot(OrderedOutput& owner, uint64_t sequence, Opening opening) : owner_(owner), sequence_(sequence) {
            owner_.Open(sequence, std::move(opening));
        }
        bool Write(std::string_view bytes) override { return owner_.Write(sequence_, bytes); }
        int Error() const override { return owner_.out_.Error(); }

    private:
        OrderedOutput& owner_;
        uint64_t sequence_;
    };

    // File `sequence` is done; its notes go to standard error in its turn.
    void Finish(uint64_t sequence, std::string notes, const FileResult& result);

    // How many files have written output so far.
    uint64_t Members() const;

private:
    struct Held {
        std::string out;
        std::string notes;
        bool finished = false;
        FileResult result;
        Opening opening;
        bool opened = false;  // its opening is written
    };

    void Open(uint64_t sequence, Opening opening);
    bool Write(uint64_t sequence, std::string_view bytes);
    // The opening of the file whose turn it is, when it has not written one; the lock is held.
    std::string_view OpeningOfTurn(Held& held);
    // Writes out every finished file whose turn has come; the lock is held.
    void Advance();

    static constexpr std::size_t kMostHeld = 4 * 1024 * 1024;  // bytes a file holds before it waits for its turn
    static constexpr std::size_t kMostHeldInAll = 64 * 1024 * 1024;  // bytes held before no other file starts

    OutputSink& out_;
    OutputSink& err_;
    std::size_t window_;
    std::function<void(const FileResult&)> done_;
    mutable std::mutex lock_;
    std::condition_variable changed_;
    uint64_t turn_ = 0;
    uint64_t members_ = 0;
    std::size_t heldBytes_ = 0;  // what all the files not in their turn hold
    std::map<uint64_t, Held> held_;
    bool ok_ = true;
};

}  // namespace brellix::cli
