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

    std::string& Text() { return text_; }
    // Writes out what is held once it is large; false once a write has failed.
    bool Checkpoint() { return text_.size() < kChunkSize ? ok_ : Flush(); }
    // Writes out everything held; false once a write has failed.
    bool Flush() {
        if (ok_ && !text_.empty() && !sink_.Write(text_)) ok_ = false;
        text_.clear();
        return ok_;
    }
    bool Ok() const { return ok_; }
    // The system's reason for a failed write.
    int Error() const { return sink_.Error(); }

private:
    OutputSink& sink_;
    std::string text_;
    bool ok_ = true;
};

}  // namespace brellix::cli
