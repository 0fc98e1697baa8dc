#include "brellix/Source.h"

#include "brellix/Error.h"
#include "library/Internals.h"
#include "library/RegularFile.h"

namespace brellix::api {
namespace {

// The caller's reader as the core reads bytes.
class ReaderBytes final : public brellix::ByteSource {
public:
    explicit ReaderBytes(std::shared_ptr<Reader> reader) : reader_(std::move(reader)), size_(reader_->size()) {}
    uint64_t Size() const override { return size_; }
    std::size_t ReadAt(uint64_t pos, void* out, std::size_t n) override { return reader_->readAt(pos, out, n); }
    const uint8_t* Peek(uint64_t pos, std::size_t n) override { return reader_->peek(pos, n); }

private:
    std::shared_ptr<Reader> reader_;
    uint64_t size_;
};

ErrorCode CodeOf(Refused why) {
    switch (why) {
        case Refused::Missing: return ErrorCode::NotFound;
        case Refused::Folder: return ErrorCode::Folder;
        case Refused::NotRegular: return ErrorCode::NotRegular;
        case Refused::Unreadable: break;
    }
    return ErrorCode::Unreadable;
}

}  // namespace

Reader::~Reader() = default;

const uint8_t* Reader::peek(uint64_t, std::size_t) { return nullptr; }

bool Reader::shrank() const { return false; }

Source::Source(std::shared_ptr<detail::SourceData> data) : data_(std::move(data)) {}

Source Source::fromPath(const std::string& path) {
    Refused why = Refused::Unreadable;
    auto opened = OpenRegularFile(path, &why);
    if (!opened) throw Error(CodeOf(why), path + ": " + opened.Message());
    auto data = std::make_shared<detail::SourceData>();
    data->bytes = *opened;
    data->name = path;
    return Source(std::move(data));
}

Source Source::fromBytes(std::vector<uint8_t> bytes) {
    auto data = std::make_shared<detail::SourceData>();
    data->bytes = std::make_shared<brellix::MemoryByteSource>(std::move(bytes));
    return Source(std::move(data));
}

Source Source::fromBytes(const void* bytes, std::size_t size) {
    const auto* begin = static_cast<const uint8_t*>(bytes);
    return fromBytes(std::vector<uint8_t>(begin, begin + size));
}

Source Source::fromReader(std::shared_ptr<Reader> reader, std::string name) {
    if (!reader) throw std::invalid_argument("Source::fromReader: no reader");
    auto data = std::make_shared<detail::SourceData>();
    data->bytes = std::make_shared<ReaderBytes>(reader);
    data->reader = std::move(reader);
    data->name = std::move(name);
    return Source(std::move(data));
}

const std::string& Source::name() const { return data_->name; }

uint64_t Source::size() const { return data_->bytes->Size(); }

bool Source::shrank() const {
    std::lock_guard<std::mutex> hold(data_->lock);
    return data_->Shrank();
}

namespace detail {

bool SourceData::Shrank() const { return reader ? reader->shrank() : SourceShrank(*bytes); }

void RefuseShrunk(const SourceData& source, const char* what) {
    if (source.Shrank()) throw Error(ErrorCode::Changed, std::string("the file shrank while it was read; ") + what);
}

}  // namespace detail
}  // namespace brellix::api
