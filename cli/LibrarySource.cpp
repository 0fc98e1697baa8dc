#include "cli/LibrarySource.h"

#include <memory>

#include "cli/InputFile.h"

namespace brellix::cli {
namespace {

class OpenFileReader final : public api::Reader {
public:
    explicit OpenFileReader(ByteSource& source) : source_(source) {}
    uint64_t size() const override { return source_.Size(); }
    std::size_t readAt(uint64_t pos, void* out, std::size_t n) override { return source_.ReadAt(pos, out, n); }
    const uint8_t* peek(uint64_t pos, std::size_t n) override { return source_.Peek(pos, n); }
    bool shrank() const override { return SourceShrank(source_); }

private:
    ByteSource& source_;
};

}  // namespace

api::Source LibrarySource(ByteSource& source, const std::string& name) {
    return api::Source::fromReader(std::make_shared<OpenFileReader>(source), name);
}

}  // namespace brellix::cli
