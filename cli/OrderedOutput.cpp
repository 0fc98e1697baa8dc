#include "cli/OrderedOutput.h"

namespace brellix::cli {

OrderedOutput::OrderedOutput(OutputSink& out, OutputSink& err, std::size_t window,
                             std::function<void(const FileResult&)> done)
    : out_(out), err_(err), window_(window), done_(std::move(done)) {}

void OrderedOutput::WaitToStart(uint64_t sequence) {
    std::unique_lock lock(lock_);
    // The file whose turn it is always starts: it holds nothing.
    changed_.wait(lock, [&] { return sequence == turn_ || (sequence < turn_ + window_ && heldBytes_ < kMostHeldInAll); });
}

void OrderedOutput::Open(uint64_t sequence, Opening opening) {
    std::lock_guard lock(lock_);
    held_[sequence].opening = std::move(opening);
}

uint64_t OrderedOutput::Members() const {
    std::lock_guard lock(lock_);
    return members_;
}

std::string_view OrderedOutput::OpeningOfTurn(Held& held) {
    if (held.opened) return {};
    held.opened = true;
    return members_++ == 0 ? held.opening.first : held.opening.later;
}

bool OrderedOutput::Write(uint64_t sequence, std::string_view bytes) {
    if (bytes.empty()) return ok_;
    std::unique_lock lock(lock_);
    Held& held = held_[sequence];
    if (sequence != turn_) {
        held.out.append(bytes);
        heldBytes_ += bytes.size();
        if (held.out.size() < kMostHeld) return ok_;
        // Holding much: wait for the turn, when what is held has been written.
        changed_.wait(lock, [&] { return sequence == turn_; });
        return ok_;
    }
    // The turn is this file's until it finishes, so it writes alone.
    const std::string_view opening = OpeningOfTurn(held);
    lock.unlock();
    const bool written = out_.Write(opening) && out_.Write(bytes);
    lock.lock();
    ok_ = ok_ && written;
    return ok_;
}

void OrderedOutput::Advance() {
    while (true) {
        auto at = held_.find(turn_);
        if (at == held_.end()) return;
        Held& held = at->second;
        if (!held.out.empty()) {
            ok_ = out_.Write(OpeningOfTurn(held)) && out_.Write(held.out) && ok_;
            heldBytes_ -= held.out.size();
            held.out.clear();
            held.out.shrink_to_fit();
        }
        if (!held.finished) return;  // the file goes on writing straight through
        if (!held.notes.empty()) err_.Write(held.notes);
        done_(held.result);
        held_.erase(at);
        ++turn_;
    }
}

void OrderedOutput::Finish(uint64_t sequence, std::string notes, const FileResult& result) {
    std::lock_guard lock(lock_);
    Held& held = held_[sequence];
    held.notes = std::move(notes);
    held.result = result;
    held.finished = true;
    Advance();
    changed_.notify_all();
}

}  // namespace brellix::cli
