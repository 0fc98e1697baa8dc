/* What libtiff alone costs to decode the strips and tiles the data check
 * decodes, in one process: decode_floor FILE...
 * Every page of each file, every strip or tile, through TIFFReadEncodedStrip
 * or TIFFReadEncodedTile into one buffer; libtiff's messages are silenced.
 * Prints the number of blocks decoded and of those that failed.
 *
 * decode_floor --make OUT WIDTH LENGTH BITS COMPRESSION [TILE [REDUCED]]
 * writes an RGB image of WIDTH x LENGTH samples of BITS bits (8 or 16), in
 * strips of libtiff's default size or in tiles of TILE, with COMPRESSION
 * (a libtiff number), and with REDUCED a reduced-resolution SubIFD that many
 * times smaller: the large images the benchmark times. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <tiffio.h>

static void quiet(const char* module, const char* fmt, va_list ap) {
    (void)module;
    (void)fmt;
    (void)ap;
}

static int write_image(TIFF* tif, uint32_t width, uint32_t length, int bits, int compression, uint32_t tile,
                       int reduced) {
    TIFFSetField(tif, TIFFTAG_SUBFILETYPE, reduced ? FILETYPE_REDUCEDIMAGE : 0);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, length);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, bits);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, compression);
    if (tile) {
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, tile);
        TIFFSetField(tif, TIFFTAG_TILELENGTH, tile);
        tmsize_t size = TIFFTileSize(tif);
        uint8_t* buf = malloc((size_t)size);
        for (uint32_t y = 0; y < length; y += tile)
            for (uint32_t x = 0; x < width; x += tile) {
                for (tmsize_t i = 0; i < size; ++i) buf[i] = (uint8_t)((x / 7 + y / 5 + i / 3) & 0xff);
                if (TIFFWriteTile(tif, buf, x, y, 0, 0) < 0) return 0;
            }
        free(buf);
    } else {
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
        tmsize_t size = TIFFScanlineSize(tif);
        uint8_t* row = malloc((size_t)size);
        for (uint32_t y = 0; y < length; ++y) {
            for (tmsize_t i = 0; i < size; ++i) row[i] = (uint8_t)((i / 3 + y) & 0xff);
            if (TIFFWriteScanline(tif, row, y, 0) < 0) return 0;
        }
        free(row);
    }
    return 1;
}

static int make(int argc, char** argv) {
    if (argc < 7) return 2;
    const uint32_t width = (uint32_t)atol(argv[3]), length = (uint32_t)atol(argv[4]);
    const int bits = atoi(argv[5]), compression = atoi(argv[6]);
    const uint32_t tile = argc > 7 ? (uint32_t)atol(argv[7]) : 0;
    const int reduce = argc > 8 ? atoi(argv[8]) : 0;
    const uint64_t bytes = (uint64_t)width * length * 3 * bits / 8;
    TIFF* tif = TIFFOpen(argv[2], bytes > 3500000000ull ? "w8" : "w");
    if (!tif) return 1;
    if (reduce > 1) {
        uint64_t none = 0;
        TIFFSetField(tif, TIFFTAG_SUBIFD, 1, &none);
    }
    if (!write_image(tif, width, length, bits, compression, tile, 0) || !TIFFWriteDirectory(tif)) return 1;
    if (reduce > 1 && (!write_image(tif, width / reduce, length / reduce, bits, compression, tile, 1) ||
                       !TIFFWriteDirectory(tif)))
        return 1;
    TIFFClose(tif);
    return 0;
}

int main(int argc, char** argv) {
    if (argc > 1 && strcmp(argv[1], "--make") == 0) return make(argc, argv);
    TIFFSetErrorHandler(quiet);
    TIFFSetWarningHandler(quiet);
    uint64_t blocks = 0, failed = 0;
    size_t capacity = 0;
    uint8_t* buf = NULL;
    for (int a = 1; a < argc; ++a) {
        TIFF* tif = TIFFOpen(argv[a], "rC");
        if (!tif) {
            ++failed;
            continue;
        }
        do {
            const int tiled = TIFFIsTiled(tif);
            const uint64_t size = tiled ? (uint64_t)TIFFTileSize64(tif) : (uint64_t)TIFFStripSize64(tif);
            if (size > capacity) {
                free(buf);
                capacity = (size_t)size;
                buf = malloc(capacity);
            }
            const uint32_t n = tiled ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
            for (uint32_t i = 0; i < n; ++i) {
                const tmsize_t got = tiled ? TIFFReadEncodedTile(tif, i, buf, (tmsize_t)size)
                                           : TIFFReadEncodedStrip(tif, i, buf, (tmsize_t)size);
                ++blocks;
                failed += got < 0;
            }
        } while (TIFFReadDirectory(tif));
        TIFFClose(tif);
    }
    free(buf);
    printf("%llu blocks, %llu failed\n", (unsigned long long)blocks, (unsigned long long)failed);
    return 0;
}
