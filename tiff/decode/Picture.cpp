#include "tiff/decode/Picture.h"

#include <tiffio.h>

#include <algorithm>
#include <memory>

#include "tiff/decode/DirectoryEntry.h"
#include "tiff/decode/LibtiffFile.h"
#include "tiff/facts/read/HeaderDiagnosis.h"
#include "tiff/facts/names/TagNumbers.h"

namespace brellix {
namespace {

using decode::LibtiffFile;

// The most one strip or tile may take as RGBA pixels while it is shown.
constexpr uint64_t kMaxBlockPixels = uint64_t{8} << 20;

uint64_t CeilDiv(uint64_t a, uint64_t b) { return b == 0 ? 0 : (a + b - 1) / b; }

struct Size {
    uint32_t width = 0, length = 0;
};

Size SizeOf(TIFF* tif) {
    Size s;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &s.width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &s.length);
    return s;
}

// The picture's size: the image scaled down, its aspect kept, to fit the box.
void FitPicture(Picture& p, int maxWidth, int maxHeight) {
    const double fit = std::min({1.0, double(std::max(maxWidth, 1)) / p.imageWidth,
                                 double(std::max(maxHeight, 1)) / p.imageLength});
    p.scale = fit;
    p.width = std::max(1, static_cast<int>(p.imageWidth * fit));
    p.height = std::max(1, static_cast<int>(p.imageLength * fit));
}

// The picture's span [at, at + extent) of the page's pixels [from, to) of `whole`, `size` pixels long.
void Span(uint64_t from, uint64_t to, uint64_t whole, int size, int& at, int& extent) {
    at = static_cast<int>(from * size / whole);
    const int end = static_cast<int>(CeilDiv(std::min(to, whole) * size, whole));
    extent = std::max(1, end - at);
}

// The page's strips or tiles of its first plane, as a grid over the picture.
void LayOutBlocks(Picture& p, TIFF* tif, ByteSource& file, uint64_t ifd) {
    if (p.tiled) {
        uint32_t tw = 0, tl = 0;
        TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tw);
        TIFFGetField(tif, TIFFTAG_TILELENGTH, &tl);
        if (tw == 0 || tl == 0) return;
        p.blockWidth = tw;
        p.blockLength = tl;
        p.blocksAcross = CeilDiv(p.imageWidth, tw);
        p.blocksDown = CeilDiv(p.imageLength, tl);
        return;
    }
    // The strips as the file lists them: libtiff may read one large
    // uncompressed strip as many.
    uint16_t planar = PLANARCONFIG_CONTIG, samples = 1;
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    const auto offsets = decode::FindEntry(file, ifd, tag::kStripOffsets);
    uint64_t strips = offsets ? offsets->entry.Count : TIFFNumberOfStrips(tif);
    if (planar == PLANARCONFIG_SEPARATE && samples > 1) strips /= samples;
    if (strips == 0) return;
    p.blockWidth = p.imageWidth;
    p.blockLength = CeilDiv(p.imageLength, strips);
    p.blocksAcross = 1;
    p.blocksDown = CeilDiv(p.imageLength, p.blockLength);  // strips past the last row show nothing
}

// A reduced-resolution SubIFD of the page no smaller than the picture, the
// smallest such, with libtiff in it; else nothing, with libtiff back in the page.
std::optional<uint64_t> StandIn(LibtiffFile& lib, uint64_t page, const Picture& p) {
    uint16_t count = 0;
    uint64_t* offsets = nullptr;
    if (TIFFGetField(lib.Handle(), TIFFTAG_SUBIFD, &count, &offsets) != 1 || count == 0) return std::nullopt;
    const std::vector<uint64_t> subIfds(offsets, offsets + count);
    std::optional<uint64_t> best;
    uint32_t bestWidth = UINT32_MAX;
    for (uint64_t offset : subIfds) {
        if (!lib.Enter(offset)) continue;
        uint32_t type = 0;
        TIFFGetField(lib.Handle(), TIFFTAG_SUBFILETYPE, &type);
        const Size s = SizeOf(lib.Handle());
        char why[1024] = {};
        if ((type & FILETYPE_REDUCEDIMAGE) && s.width >= uint32_t(p.width) && s.length >= uint32_t(p.height) &&
            s.width < p.imageWidth && s.width < bestWidth && TIFFRGBAImageOK(lib.Handle(), why)) {
            best = offset;
            bestWidth = s.width;
        }
    }
    if (!best || !lib.Enter(*best)) {
        best.reset();
        lib.Enter(page);
    }
    lib.ClearMessages();
    return best;
}

// Decodes the image libtiff is in, block by block, sampling the picture's pixels.
class Sampler {
public:
    Sampler(LibtiffFile& lib, Picture& p, bool isPage, const std::atomic<bool>* stop)
        : lib_(lib), p_(p), isPage_(isPage), stop_(stop), size_(SizeOf(lib.Handle())) {
        for (int y = 0; y < p.height; ++y) rowOf_.push_back(static_cast<uint32_t>(uint64_t(y) * size_.length / p.height));
        for (int x = 0; x < p.width; ++x) colOf_.push_back(static_cast<uint32_t>(uint64_t(x) * size_.width / p.width));
    }

    void Run() {
        if (TIFFIsTiled(lib_.Handle())) Tiles();
        else Strips();
    }

private:
    bool Stopped() {
        if (stop_ != nullptr && stop_->load(std::memory_order_relaxed)) p_.stopped = true;
        return p_.stopped;
    }
    // The picture's rows that show image rows [from, to).
    std::pair<int, int> Rows(uint64_t from, uint64_t to) const {
        const auto a = std::lower_bound(rowOf_.begin(), rowOf_.end(), from);
        const auto b = std::lower_bound(rowOf_.begin(), rowOf_.end(), to);
        return {int(a - rowOf_.begin()), int(b - rowOf_.begin())};
    }
    std::pair<int, int> Columns(uint64_t from, uint64_t to) const {
        const auto a = std::lower_bound(colOf_.begin(), colOf_.end(), from);
        const auto b = std::lower_bound(colOf_.begin(), colOf_.end(), to);
        return {int(a - colOf_.begin()), int(b - colOf_.begin())};
    }
    void Put(int x, int y, uint32_t abgr) {
        uint8_t* at = p_.rgba.data() + (std::size_t(y) * p_.width + x) * 4;
        at[0] = static_cast<uint8_t>(TIFFGetR(abgr));
        at[1] = static_cast<uint8_t>(TIFFGetG(abgr));
        at[2] = static_cast<uint8_t>(TIFFGetB(abgr));
        at[3] = static_cast<uint8_t>(TIFFGetA(abgr));
    }
    void Fail(uint64_t block, const std::string& why) {
        if (!isPage_ || block >= p_.BlockCount()) return;
        if (!p_.failed.empty() && p_.failed.back().index >= block) return;  // blocks come in order; named once
        if (p_.failed.size() >= kMaxFailedBlocksNamed) {
            ++p_.failedNotNamed;
            return;
        }
        PictureBlock b = BlockOf(p_, block);
        b.failed = true;
        b.failure = why;
        p_.failed.push_back(std::move(b));
    }
    // The failure of the block just read, or nothing when it read cleanly.
    std::optional<std::string> Failure(int ok) const {
        for (const auto& m : lib_.Messages())
            if (m.error) return m.module.empty() ? m.text : m.module + ": " + m.text;
        if (!ok) return std::string("libtiff could not read it");
        return std::nullopt;
    }

    void Strips() {
        uint32_t rps = 0;
        TIFFGetFieldDefaulted(lib_.Handle(), TIFFTAG_ROWSPERSTRIP, &rps);
        rps = std::clamp<uint32_t>(rps, 1, std::max<uint32_t>(size_.length, 1));
        if (uint64_t(size_.width) * rps > kMaxBlockPixels) {
            p_.whyNot = "its strips are too large to show: " + GroupedNumber(rps) + " rows of " +
                        GroupedNumber(size_.width) + " pixels each";
            return;
        }
        std::vector<uint32_t> raster(std::size_t(size_.width) * rps);
        const uint64_t fileRows = p_.blockLength == 0 ? rps : p_.blockLength;
        for (uint64_t row = 0; row < size_.length && !Stopped(); row += rps) {
            const auto [y0, y1] = Rows(row, row + rps);
            if (y0 == y1) continue;  // no row of the picture in this strip
            lib_.ClearMessages();
            const int ok = TIFFReadRGBAStripExt(lib_.Handle(), static_cast<uint32_t>(row), raster.data(), 0);
            const uint32_t rows = static_cast<uint32_t>(std::min<uint64_t>(rps, size_.length - row));
            if (const auto why = Failure(ok)) Fail(row / fileRows, *why);
            for (int y = y0; y < y1; ++y) {
                const uint32_t* line = raster.data() + std::size_t(rows - 1 - (rowOf_[y] - row)) * size_.width;
                for (int x = 0; x < p_.width; ++x) Put(x, y, line[colOf_[x]]);
            }
        }
    }

    void Tiles() {
        uint32_t tw = 0, tl = 0;
        TIFFGetField(lib_.Handle(), TIFFTAG_TILEWIDTH, &tw);
        TIFFGetField(lib_.Handle(), TIFFTAG_TILELENGTH, &tl);
        if (tw == 0 || tl == 0 || uint64_t(tw) * tl > kMaxBlockPixels) {
            p_.whyNot = "its tiles are too large to show: " + GroupedNumber(tw) + " x " + GroupedNumber(tl) + " pixels";
            return;
        }
        std::vector<uint32_t> raster(std::size_t(tw) * tl);
        const uint64_t across = CeilDiv(size_.width, tw);
        for (uint64_t ty = 0; ty < size_.length && !Stopped(); ty += tl) {
            const auto [y0, y1] = Rows(ty, ty + tl);
            if (y0 == y1) continue;
            for (uint64_t tx = 0; tx < size_.width && !Stopped(); tx += tw) {
                const auto [x0, x1] = Columns(tx, tx + tw);
                if (x0 == x1) continue;
                lib_.ClearMessages();
                const int ok = TIFFReadRGBATileExt(lib_.Handle(), static_cast<uint32_t>(tx), static_cast<uint32_t>(ty),
                                                   raster.data(), 0);
                if (const auto why = Failure(ok)) Fail((ty / tl) * across + tx / tw, *why);
                for (int y = y0; y < y1; ++y) {
                    const uint32_t* line = raster.data() + std::size_t(tl - 1 - (rowOf_[y] - ty)) * tw;
                    for (int x = x0; x < x1; ++x) Put(x, y, line[colOf_[x] - tx]);
                }
            }
        }
    }

    LibtiffFile& lib_;
    Picture& p_;
    bool isPage_;
    const std::atomic<bool>* stop_;
    Size size_;
    std::vector<uint32_t> rowOf_, colOf_;  // the image's row and column each of the picture's shows
};

}  // namespace

Picture DecodePicture(ByteSource& file, uint64_t ifdOffset, int maxWidth, int maxHeight, const std::atomic<bool>* stop) {
    Picture p;
    const auto lib = LibtiffFile::Open(file, decode::StripChopping::On);
    if (!lib->IsOpen()) {
        p.whyNot = "libtiff cannot open the file: " + lib->FirstMessage();
        return p;
    }
    if (!lib->Enter(ifdOffset)) {
        p.whyNot = "libtiff cannot read the page's directory: " + lib->FirstMessage();
        return p;
    }
    const Size size = SizeOf(lib->Handle());
    p.imageWidth = size.width;
    p.imageLength = size.length;
    p.tiled = TIFFIsTiled(lib->Handle()) != 0;
    if (size.width == 0 || size.length == 0) {
        p.whyNot = "the page has no pixels: it is " + GroupedNumber(size.width) + " x " + GroupedNumber(size.length);
        return p;
    }
    FitPicture(p, maxWidth, maxHeight);
    LayOutBlocks(p, lib->Handle(), file, ifdOffset);
    char why[1024] = {};
    const bool showable = TIFFRGBAImageOK(lib->Handle(), why) == 1;
    const auto standIn = p.scale < 1 ? StandIn(*lib, ifdOffset, p) : std::nullopt;
    if (standIn) {
        const Size s = SizeOf(lib->Handle());
        p.shownFrom = "a reduced-resolution SubIFD of " + GroupedNumber(s.width) + " x " + GroupedNumber(s.length);
    } else if (!showable) {
        p.whyNot = std::string("libtiff cannot convert it for display: ") + why;
        return p;
    } else {
        p.shownFrom = "the page";
    }
    p.rgba.assign(std::size_t(p.width) * p.height * 4, 0);
    Sampler(*lib, p, !standIn.has_value(), stop).Run();
    if (!p.whyNot.empty()) p.rgba.clear();
    return p;
}

int64_t BlockAt(const Picture& picture, int x, int y) {
    if (x < 0 || y < 0 || x >= picture.width || y >= picture.height || picture.BlockCount() == 0) return -1;
    // The page's pixel under the picture's, then its block.
    const uint64_t column = uint64_t(x) * picture.imageWidth / uint64_t(picture.width);
    const uint64_t row = uint64_t(y) * picture.imageLength / uint64_t(picture.height);
    const uint64_t across = column / picture.blockWidth, down = row / picture.blockLength;
    if (across >= picture.blocksAcross || down >= picture.blocksDown) return -1;
    return static_cast<int64_t>(down * picture.blocksAcross + across);
}

PictureBlock BlockOf(const Picture& picture, uint64_t index) {
    PictureBlock b;
    b.index = index;
    if (picture.blocksAcross == 0) return b;
    const uint64_t across = index % picture.blocksAcross, down = index / picture.blocksAcross;
    Span(across * picture.blockWidth, (across + 1) * picture.blockWidth, picture.imageWidth, picture.width, b.x, b.width);
    Span(down * picture.blockLength, (down + 1) * picture.blockLength, picture.imageLength, picture.height, b.y, b.height);
    const auto named = std::lower_bound(picture.failed.begin(), picture.failed.end(), index,
                                        [](const PictureBlock& f, uint64_t i) { return f.index < i; });
    if (named != picture.failed.end() && named->index == index) {
        b.failed = true;
        b.failure = named->failure;
    }
    return b;
}

}  // namespace brellix
