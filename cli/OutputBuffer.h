#pragma once
// Output text collected in a buffer and handed to a sink in large pieces, so
// that a listing of any length costs a few writes and a bounded buffer.

#include <string>
#include <string_view>

namespace brellix::cli {

// Where finished pieces of output go: a file descriptor, or one file's turn
// in the ordered output of a batch.
class OutputSink {
public:
    virtual ~OutputSink() = default;
    // Writes all of `bytes`; false when the system refused them.
    virtual bool Write(std::string_view bytes) = 0;
    // The system's reason for the failed write.
    virtual int Error() const = 0;
};

// Writes straight to a file descriptor, all of each piece, retrying
// interrupted and partial writes.
class DescriptorSink final : public OutputSink {
public:
    explicit DescriptorSink(int fd) : fd_(fd) {}
    bool Write(std::string_view bytes) override;
    int Error() const override { return error_; }

private:
    int fd_;
    int error_ = 0;
};

class OutputBuffer {
public:
    static constexpr std::size_t kChunkSize = 256 * 1024;

    explicit OutputBuffer(OutputSink& sink) : sink_(sink) { text_.reserve(kChunkSize + 64 * 1024); }

    // The text held, to append to.
    std::string& Text() {
        Settle();
        return text_;
    }
    // Room for at least n bytes after the text held, to write through the
    // pointer; Commit then keeps what was written, up to `end`. Unlike
    // appending to Text(), the room is not cleared first, so that the inner
    // loops of a listing write each byte once.
    char* Room(std::size_t n) {
        if (room_ < n) Grow(n);
        return text_.data() + (text_.size() - room_);
    }
    void Commit(const char* end) { room_ = text_.size() - static_cast<std::size_t>(end - text_.data()); }
    // Appends the text through Room.
    void Put(std::string_view text) {
        char* p = Room(text.size());
        text.copy(p, text.size());
        Commit(p + text.size());
    }

    // Writes out what is held once it is large; false once a write has failed.
    bool Checkpoint() { return Held() < kChunkSize ? ok_ : Flush(); }
    // Writes out everything held; false once a write has failed.
    bool Flush() {
        if (ok_ && Held() > 0 && !sink_.Write(std::string_view(text_.data(), Held()))) ok_ = false;
        text_.clear();
        room_ = 0;
        return ok_;
    }
    // The system's reason for a failed write.
    int Error() const { return sink_.Error(); }

private:
    std::size_t Held() const { return text_.size() - room_; }
    // Drops the room, so that the text ends where the output does.
    void Settle() {
        text_.resize(Held());
        room_ = 0;
    }
    void Grow(std::size_t n);

    OutputSink& sink_;
    std::string text_;  // the output held, then room_ bytes of room
    std::size_t room_ = 0;
    bool ok_ = true;
};

}  // namespace brellix::cli
