#include "brellix/File.h"

#include "brellix/Error.h"
#include "library/Internals.h"
#include "library/SameEnums.h"
#include "tiff/facts/model/RangeBuilder.h"
#include "tiff/facts/read/HeaderDiagnosis.h"
#include "tiff/listing/DisplayText.h"
#include "tiff/listing/TiffDocument.h"

namespace brellix::api {

const char* name(Format format) noexcept { return FormatName(detail::As<brellix::TiffFormat>(format)); }

const char* name(ChainEnd end) noexcept { return ChainEndName(detail::As<brellix::ChainEnd>(end)); }

const char* name(ReachKind kind) noexcept { return kind == ReachKind::Next ? "next" : "pointer"; }

namespace detail {

std::shared_ptr<FileData> ReadFile(const std::shared_ptr<SourceData>& source) {
    auto data = std::make_shared<FileData>();
    data->source = source;
    std::lock_guard<std::mutex> hold(source->lock);
    auto structure = ReadFileStructure(*source->bytes, {}, ModelParts::Directories);
    RefuseShrunk(*source, "its facts are left out");
    if (!structure) {
        const HeaderDiagnosis why = DiagnoseHeader(*source->bytes);
        throw Error(why.fault == HeaderFault::FirstIfdOutside ? ErrorCode::CutShort : ErrorCode::NotTiff,
                    RefusalText(why));
    }
    data->structure = std::move(*structure);
    for (uint64_t offset : data->structure.chain.offsets)
        data->pages.push_back(static_cast<uint32_t>(data->structure.IndexOf(offset).value_or(0)));
    return data;
}

const brellix::FileStructure& FileData::WithRanges() const {
    if (!rangesRead) {
        BuildRanges(*source->bytes, structure, {});
        rangesRead = true;
    }
    return structure;
}

std::string Utf8Text(std::string_view text) { return PathUtf8(text); }

}  // namespace detail

File::File(std::shared_ptr<detail::FileData> data) : data_(std::move(data)) {}

File File::open(const Source& source) { return File(detail::ReadFile(detail::Access::Data(source))); }

File File::open(const std::string& path) { return open(Source::fromPath(path)); }

File File::openBytes(std::vector<uint8_t> bytes) { return open(Source::fromBytes(std::move(bytes))); }

const std::string& File::file() const { return data_->source->name; }

uint64_t File::size() const { return data_->structure.size; }

Format File::format() const { return detail::As<Format>(data_->Layout().format); }

bool File::bigEndian() const { return data_->Layout().bigEndian; }

std::string_view File::byteOrder() const { return ByteOrderTextOf(data_->Layout()); }

std::size_t File::pageCount() const { return data_->pages.size(); }

std::span<const uint64_t> File::pageOffsets() const { return data_->structure.chain.offsets; }

ChainEnd File::chainEnd() const { return detail::As<ChainEnd>(data_->structure.chain.end); }

Directory File::page(std::size_t n) const {
    if (n < 1 || n > data_->pages.size())
        throw std::out_of_range("page " + std::to_string(n) + " of " + std::to_string(data_->pages.size()));
    return detail::Access::Make<Directory>(data_, data_->pages[n - 1]);
}

std::vector<Directory> File::pages() const {
    std::vector<Directory> pages;
    pages.reserve(data_->pages.size());
    for (uint32_t d : data_->pages) pages.push_back(detail::Access::Make<Directory>(data_, d));
    return pages;
}

std::size_t File::directoryCount() const { return data_->structure.directories.size(); }

Directory File::directory(std::size_t index) const {
    if (index >= directoryCount())
        throw std::out_of_range("directory " + std::to_string(index) + " of " + std::to_string(directoryCount()));
    return detail::Access::Make<Directory>(data_, static_cast<uint32_t>(index));
}

std::vector<Directory> File::directories() const {
    std::vector<Directory> all;
    all.reserve(directoryCount());
    for (std::size_t d = 0; d < directoryCount(); ++d)
        all.push_back(detail::Access::Make<Directory>(data_, static_cast<uint32_t>(d)));
    return all;
}

}  // namespace brellix::api
