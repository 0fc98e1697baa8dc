#include "tiff/decode/DataCheck.h"

#include <tiffio.h>

#include <algorithm>
#include <map>
#include <optional>

#include "tiff/decode/DecodeFault.h"
#include "tiff/decode/DeflateStop.h"
#include "tiff/decode/DirectoryEntry.h"
#include "tiff/decode/LibtiffFile.h"
#include "tiff/facts/read/HeaderDiagnosis.h"
#include "tiff/facts/names/TagNumbers.h"

namespace brellix {
namespace {

using decode::BlockFacts;
using Clock = std::chrono::steady_clock;

constexpr const char* kRule = "TIFF 6.0, p. 30";  // Compression: the strips hold the data it compresses
constexpr const char* kLimitRule = "the data check's own bounds";

bool IsDeflate(uint16_t compression) { return compression == COMPRESSION_ADOBE_DEFLATE || compression == COMPRESSION_DEFLATE; }

// Where the element `index` of the entry `tag` of the IFD at `ifd` lies: the
// field that points to a block beyond the end of the file; the entry itself
// when that element lies beyond it too.
std::optional<uint64_t> ElementPosition(ByteSource& file, uint64_t ifd, uint16_t tag, uint64_t index) {
    const auto found = decode::FindEntry(file, ifd, tag);
    if (!found || index >= found->entry.Count) return std::nullopt;
    const uint64_t size = found->valueSize == 0 ? 1 : found->valueSize;
    if (index > (file.Size() - std::min(file.Size(), found->valuePosition)) / size) return found->position;
    const uint64_t at = found->valuePosition + index * size;
    return at < file.Size() ? at : found->position;
}

// Counts the findings of each code in one image and sums up those past the
// first few in one finding at the image's end.
class RepeatTally {
public:
    // True when a finding of `code` would be listed or kept for the summary.
    bool Keeps(const std::string& code) const {
        const auto at = tallies_.find(code);
        return at == tallies_.end() || at->second.listed < kDataRepeatsListed || at->second.more == 0;
    }
    // True when the finding is to be listed; otherwise it is counted.
    bool Listed(const Finding& f) {
        Tally& t = tallies_[f.code];
        if (t.listed < kDataRepeatsListed) {
            ++t.listed;
            return true;
        }
        if (t.more++ == 0) t.first = f;
        return false;
    }
    void Summarise(const std::string& label, bool tiled, std::vector<Finding>& out) {
        for (auto& [code, t] : tallies_) {
            if (t.more == 0) continue;
            Finding f = t.first;
            f.message = "… and " + GroupedNumber(t.more) + " more " + (tiled ? "tiles" : "strips") + " of " + label +
                        " with this fault, the first of them " + f.message;
            out.push_back(std::move(f));
        }
        tallies_.clear();
    }

private:
    struct Tally {
        int listed = 0;
        uint64_t more = 0;
        Finding first;
    };
    std::map<std::string, Tally> tallies_;
};

class ImageDataCheck {
public:
    ImageDataCheck(ByteSource& source, const DataCheckOptions& options)
        : source_(source), options_(options), start_(Clock::now()) {}

    std::vector<Finding> Run(const std::vector<ImageDirectory>& images);

private:
    struct Image {
        const ImageDirectory* directory = nullptr;
        uint16_t compression = 1;
        bool tiled = false;
        bool hasJpegTables = false;
        uint64_t blocks = 0;
        // Sizes fixed for the image, measured once rather than for every block.
        uint32_t length = 0;          // ImageLength
        uint32_t rowsPerStrip = 1;    // within 1 and the length
        uint64_t stripsPerPlane = 0;
        uint64_t blockBytes = 0;      // a tile, or a strip of rowsPerStrip rows, decoded
        uint64_t rowBytes = 0;        // one of its rows
        uint32_t lastRows = 0;        // the rows of a plane's last strip
        uint64_t lastBlockBytes = 0;  // that strip, decoded
    };
    void MeasureBlocks(Image& image) const;
    // False when the check is to end here: asked to stop, or out of time.
    bool GoOn(const Image& image, uint64_t block, std::size_t index, std::size_t count);
    void CheckImage(const ImageDirectory& directory, std::size_t index, std::size_t count);
    BlockFacts Facts(const Image& image, uint64_t block) const;
    void CheckBlock(const Image& image, const BlockFacts& block);
    void CheckUncompressed(const Image& image, const BlockFacts& block);
    void Add(const Image& image, const BlockFacts& block, const char* code, Severity severity, const std::string& what);

    ByteSource& source_;
    const DataCheckOptions& options_;
    Clock::time_point start_;
    std::unique_ptr<decode::LibtiffFile> file_;
    std::vector<Finding> findings_;
    RepeatTally tally_;
    std::vector<uint8_t> decoded_, encoded_;
    bool ended_ = false;
};

std::vector<Finding> ImageDataCheck::Run(const std::vector<ImageDirectory>& images) {
    file_ = decode::LibtiffFile::Open(source_, decode::StripChopping::Off);
    if (!file_->IsOpen()) {
        Finding f = MakeFinding("data-decode-failed", Severity::Error, 0, std::nullopt, std::nullopt,
                  "libtiff cannot open the file, so no strip or tile is decoded (libtiff: " + file_->FirstMessage() + ")",
                  kRule);
        return {f};
    }
    for (std::size_t i = 0; i < images.size() && !ended_; ++i) CheckImage(images[i], i, images.size());
    return std::move(findings_);
}

bool ImageDataCheck::GoOn(const Image& image, uint64_t block, std::size_t index, std::size_t count) {
    if (ended_) return false;
    const bool stopped = options_.stop != nullptr && options_.stop->load(std::memory_order_relaxed);
    const bool late = Clock::now() - start_ > options_.timeLimit;
    if (!stopped && !late) {
        if (options_.progress && (block % 64 == 0)) options_.progress({index, count, block, image.blocks});
        return true;
    }
    ended_ = true;
    const uint64_t secs = std::chrono::duration_cast<std::chrono::seconds>(options_.timeLimit).count();
    std::string why = stopped ? "the data check was stopped" : "the data check reached its time bound of " +
                                                                    GroupedNumber(secs) + " s";
    const std::string unit = image.tiled ? "tile" : "strip";
    Finding f = MakeFinding("check-limit", Severity::Info, image.directory->offset, image.directory->offset, std::nullopt,
              why + " at " + unit + " " + std::to_string(block) + " of " + image.directory->label + ": " +
                  GroupedNumber(image.blocks - block) + " of its " + GroupedNumber(image.blocks) + " " + unit +
                  "s and " + GroupedNumber(count - index - 1) + " images after it are not decoded",
              kLimitRule);
    findings_.push_back(std::move(f));
    return false;
}

void ImageDataCheck::CheckImage(const ImageDirectory& directory, std::size_t index, std::size_t count) {
    TIFF* tif = file_->Handle();
    file_->ClearMessages();
    Image image;
    image.directory = &directory;
    if (!file_->Enter(directory.offset)) {
        findings_.push_back(MakeFinding("data-decode-failed", Severity::Error, directory.offset, directory.offset, std::nullopt,
                             "libtiff cannot read the directory of " + directory.label +
                                 ", so none of its strips or tiles is decoded (libtiff: " + file_->FirstMessage() + ")",
                             kRule));
        return;
    }
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &image.compression);
    image.tiled = TIFFIsTiled(tif) != 0;
    image.blocks = image.tiled ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
    uint32_t tablesSize = 0;
    void* tables = nullptr;
    image.hasJpegTables = TIFFGetField(tif, TIFFTAG_JPEGTABLES, &tablesSize, &tables) == 1 && tablesSize > 2;
    if (image.blocks == 0) return;
    MeasureBlocks(image);
    if (image.compression != COMPRESSION_NONE && !TIFFIsCODECConfigured(image.compression)) {
        const BlockFacts first = Facts(image, 0);
        findings_.push_back(MakeFinding("compression-unsupported", Severity::Info, first.offset < source_.Size() ? first.offset : directory.offset,
                             directory.offset, tag::kCompression,
                             directory.label + " is compressed with " + decode::CompressionName(image.compression) +
                                 ", which this program has no decoder for: its " + GroupedNumber(image.blocks) +
                                 (image.tiled ? " tiles" : " strips") + " are not decoded",
                             kRule));
        return;
    }
    for (uint64_t b = 0; b < image.blocks && GoOn(image, b, index, count); ++b) CheckBlock(image, Facts(image, b));
    tally_.Summarise(directory.label, image.tiled, findings_);
}

void ImageDataCheck::MeasureBlocks(Image& image) const {
    TIFF* tif = file_->Handle();
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &image.length);
    if (image.tiled) {
        uint32_t tileLength = 0, tileDepth = 1;
        TIFFGetField(tif, TIFFTAG_TILELENGTH, &tileLength);
        // A volume's tile holds TileDepth slices; libtiff's tile size counts one.
        TIFFGetFieldDefaulted(tif, TIFFTAG_TILEDEPTH, &tileDepth);
        image.blockBytes = TIFFTileSize64(tif) * std::max<uint32_t>(tileDepth, 1);
        image.rowBytes = tileLength != 0 ? image.blockBytes / tileLength : 0;
        return;
    }
    uint32_t rowsPerStrip = 0;
    TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    image.rowsPerStrip = std::clamp<uint32_t>(rowsPerStrip, 1, std::max<uint32_t>(image.length, 1));
    image.stripsPerPlane = (uint64_t{image.length} + image.rowsPerStrip - 1) / image.rowsPerStrip;
    if (image.length == 0) return;
    image.blockBytes = TIFFVStripSize64(tif, image.rowsPerStrip);
    image.rowBytes = image.blockBytes / image.rowsPerStrip;
    image.lastRows = static_cast<uint32_t>(image.length - (image.stripsPerPlane - 1) * image.rowsPerStrip);
    image.lastBlockBytes = TIFFVStripSize64(tif, image.lastRows);
}

BlockFacts ImageDataCheck::Facts(const Image& image, uint64_t block) const {
    TIFF* tif = file_->Handle();
    BlockFacts b;
    b.tiled = image.tiled;
    b.index = block;
    b.compression = image.compression;
    b.hasJpegTables = image.hasJpegTables;
    int err = 0;
    b.offset = TIFFGetStrileOffsetWithErr(tif, static_cast<uint32_t>(block), &err);
    b.count = TIFFGetStrileByteCountWithErr(tif, static_cast<uint32_t>(block), &err);
    const uint64_t size = source_.Size();
    b.inFile = b.offset >= size ? 0 : std::min(b.count, size - b.offset);
    if (image.tiled) {
        b.needed = image.blockBytes;
        b.rowBytes = image.rowBytes;
        return b;
    }
    const uint64_t first = image.stripsPerPlane == 0 ? 0 : (block % image.stripsPerPlane) * image.rowsPerStrip;
    b.firstRow = first;
    if (first >= image.length) return b;  // no rows: nothing needed
    // Every strip holds rowsPerStrip rows but a plane's last, which holds the rest.
    const bool last = image.length - first < image.rowsPerStrip;
    b.needed = last ? image.lastBlockBytes : image.blockBytes;
    b.rowBytes = last ? image.lastBlockBytes / image.lastRows : image.rowBytes;
    return b;
}

void ImageDataCheck::Add(const Image& image, const BlockFacts& block, const char* code, Severity severity,
                         const std::string& what) {
    const uint16_t offsetsTag = image.tiled ? tag::kTileOffsets : tag::kStripOffsets;
    const uint64_t ifd = image.directory->offset;
    Finding f = MakeFinding(code, severity, 0, ifd, offsetsTag,
              decode::BlockName(block) + " of " + image.directory->label + ", " +
                  decode::CompressionName(image.compression) + ": " + what,
              kRule);
    if (tally_.Keeps(f.code))
        f.pos = block.offset < source_.Size() ? block.offset
                                              : ElementPosition(source_, ifd, offsetsTag, block.index).value_or(ifd);
    if (tally_.Listed(f)) findings_.push_back(std::move(f));
}

void ImageDataCheck::CheckUncompressed(const Image& image, const BlockFacts& block) {
    if (block.inFile < block.needed) {
        const std::string where = block.inFile < block.count ? " (the rest lies beyond the end of the file)" : "";
        Add(image, block, "data-short", Severity::Error,
            "holds " + GroupedNumber(block.inFile) + " of the " + GroupedNumber(block.needed) + " bytes its rows need" + where);
    } else if (block.rowBytes != 0 && block.count - block.needed >= block.rowBytes) {
        Add(image, block, "data-long", Severity::Warning,
            "holds " + GroupedNumber(block.count) + " bytes, " + GroupedNumber(block.count - block.needed) +
                " more than the " + GroupedNumber(block.needed) + " its rows need");
    }
}

void ImageDataCheck::CheckBlock(const Image& image, const BlockFacts& block) {
    if (block.needed == 0 || (block.offset == 0 && block.count == 0)) return;  // no rows, or a sparse block
    if (block.needed > kMaxDecodedBlockBytes || (image.compression != COMPRESSION_NONE && block.count > kMaxEncodedBlockBytes)) {
        Add(image, block, "check-limit", Severity::Info,
            "not decoded: it takes " + GroupedNumber(std::max(block.needed, block.count)) +
                " bytes, more than the " + GroupedNumber(kMaxDecodedBlockBytes) + " the data check holds at once");
        return;
    }
    if (image.compression == COMPRESSION_NONE) return CheckUncompressed(image, block);
    TIFF* tif = file_->Handle();
    if (decoded_.size() < block.needed) decoded_.resize(block.needed);
    file_->ClearMessages();
    const auto index = static_cast<uint32_t>(block.index);
    const auto size = static_cast<tmsize_t>(block.needed);
    const tmsize_t got = image.tiled ? TIFFReadEncodedTile(tif, index, decoded_.data(), size)
                                     : TIFFReadEncodedStrip(tif, index, decoded_.data(), size);
    const auto& messages = file_->Messages();
    const bool failed = got < 0 || std::any_of(messages.begin(), messages.end(), [](const auto& m) { return m.error; });
    if (!failed && messages.empty()) return;
    std::optional<decode::DeflateStop> deflate;
    if (failed && IsDeflate(image.compression) && block.inFile > 0) {
        encoded_.resize(block.inFile);
        const std::size_t read = source_.ReadAt(block.offset, encoded_.data(), encoded_.size());
        deflate = decode::FindDeflateStop(encoded_.data(), read, block.needed);
    }
    const decode::BlockFault fault = decode::DescribeFault(block, messages, failed, deflate);
    Add(image, block, fault.code, fault.severity, fault.what);
}

}  // namespace

bool IsDataCheckCode(std::string_view code) {
    for (std::string_view c : {"data-decode-failed", "data-short", "data-long", "jpeg-tables-missing",
                               "predictor-mismatch", "compression-unsupported"})
        if (code == c) return true;
    return false;
}

std::vector<Finding> CheckImageData(ByteSource& file, const std::vector<ImageDirectory>& images,
                                    const DataCheckOptions& options) {
    return ImageDataCheck(file, options).Run(images);
}

}  // namespace brellix
