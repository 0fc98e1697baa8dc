#include "fuzz/DataSeeds.h"

#include <tiffio.h>

#include <cstdint>
#include <string>
#include <vector>

namespace brellix::fuzz {
namespace {

struct Shape {
    const char* name;
    uint16_t compression;
    uint16_t samples, bits, photometric;
    bool tiled = false, planar = false;
    uint16_t predictor = 1;
};

// 16 x 12 pixels of a pattern that compresses, in strips of 4 rows (8 for JPEG) or tiles of 16.
bool WriteSeed(const std::string& path, const Shape& s) {
    constexpr uint32_t kWidth = 16, kLength = 12;
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    if (tif == nullptr) return false;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, kWidth);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, kLength);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, s.samples);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, s.bits);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, s.photometric);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, s.planar ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, s.compression);
    if (s.predictor != 1) TIFFSetField(tif, TIFFTAG_PREDICTOR, s.predictor);
    if (s.tiled) {
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, 16);
        TIFFSetField(tif, TIFFTAG_TILELENGTH, 16);
    } else {
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, s.compression == COMPRESSION_JPEG ? 8 : 4);
    }
    bool ok = true;
    if (s.tiled) {
        const tmsize_t size = TIFFTileSize(tif);
        std::vector<uint8_t> tile(static_cast<std::size_t>(size));
        for (std::size_t i = 0; i < tile.size(); ++i) tile[i] = static_cast<uint8_t>(i * 7 / 5);
        for (uint32_t t = 0; t < TIFFNumberOfTiles(tif) && ok; ++t) ok = TIFFWriteEncodedTile(tif, t, tile.data(), size) >= 0;
    } else {
        std::vector<uint8_t> row(static_cast<std::size_t>(TIFFScanlineSize(tif)));
        const uint16_t planes = s.planar ? s.samples : 1;
        for (uint16_t plane = 0; plane < planes && ok; ++plane)
            for (uint32_t y = 0; y < kLength && ok; ++y) {
                for (std::size_t i = 0; i < row.size(); ++i) row[i] = static_cast<uint8_t>(i * 3 + y * 5 + plane);
                ok = TIFFWriteScanline(tif, row.data(), y, plane) >= 0;
            }
    }
    TIFFClose(tif);
    return ok;
}

}  // namespace

void WriteDataSeeds(const std::filesystem::path& dir) {
    TIFFSetErrorHandler(nullptr);
    TIFFSetWarningHandler(nullptr);
    const Shape shapes[] = {
        {"none", COMPRESSION_NONE, 3, 8, PHOTOMETRIC_RGB},
        {"lzw", COMPRESSION_LZW, 3, 8, PHOTOMETRIC_RGB},
        {"lzw-predictor", COMPRESSION_LZW, 1, 16, PHOTOMETRIC_MINISBLACK, false, false, 2},
        {"deflate", COMPRESSION_ADOBE_DEFLATE, 3, 8, PHOTOMETRIC_RGB},
        {"deflate-tiled", COMPRESSION_ADOBE_DEFLATE, 3, 8, PHOTOMETRIC_RGB, true},
        {"deflate-planar", COMPRESSION_ADOBE_DEFLATE, 3, 8, PHOTOMETRIC_RGB, false, true},
        {"jpeg", COMPRESSION_JPEG, 3, 8, PHOTOMETRIC_RGB},
        {"packbits", COMPRESSION_PACKBITS, 1, 8, PHOTOMETRIC_MINISBLACK},
        {"g3", COMPRESSION_CCITTFAX3, 1, 1, PHOTOMETRIC_MINISWHITE},
        {"g4", COMPRESSION_CCITTFAX4, 1, 1, PHOTOMETRIC_MINISWHITE},
        {"lzma", COMPRESSION_LZMA, 1, 8, PHOTOMETRIC_MINISBLACK},
        {"zstd", COMPRESSION_ZSTD, 1, 8, PHOTOMETRIC_MINISBLACK},
        {"webp", COMPRESSION_WEBP, 3, 8, PHOTOMETRIC_RGB},
        {"palette", COMPRESSION_LZW, 1, 4, PHOTOMETRIC_PALETTE},
    };
    for (const Shape& s : shapes) {
        const std::string path = (dir / (std::string(s.name) + ".tif")).string();
        if (!WriteSeed(path, s)) std::filesystem::remove(path);  // a codec this libtiff lacks
    }
}

}  // namespace brellix::fuzz
