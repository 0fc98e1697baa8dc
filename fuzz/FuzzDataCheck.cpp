// Decodes a file's strips and tiles and its first page's picture, and holds
// both to their promises: no exception, only the data check's codes and
// check-limit, every position within the file, messages that name their
// block, the same findings when run again, and a picture of the size it says.
#include "fuzz/FuzzInput.h"
#include "tiff/decode/DataCheck.h"
#include "tiff/decode/Picture.h"
#include "tiff/facts/model/FileStructure.h"

using namespace brellix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::vector<Finding> findings, again;
    Picture picture;
    try {
        MemoryByteSource file(data, size);
        const auto structure = ReadFileStructure(file);
        if (!structure) return 0;
        const std::vector<ImageDirectory> images = ImageDirectoriesOf(*structure);
        DataCheckOptions options;
        options.timeLimit = std::chrono::seconds(20);
        findings = CheckImageData(file, images, options);
        again = CheckImageData(file, images, options);
        if (!images.empty()) picture = DecodePicture(file, images[0].offset, 48, 32);
    } catch (...) {
        __builtin_trap();
    }
    BRELLIX_FUZZ_CHECK(findings.size() == again.size());
    for (std::size_t i = 0; i < findings.size(); ++i) {
        const Finding& f = findings[i];
        BRELLIX_FUZZ_CHECK(IsDataCheckCode(f.code) || f.code == "check-limit");
        BRELLIX_FUZZ_CHECK(f.pos <= size);
        BRELLIX_FUZZ_CHECK(!f.ifd || *f.ifd <= size);
        BRELLIX_FUZZ_CHECK(!f.message.empty());
        BRELLIX_FUZZ_CHECK(f.code == again[i].code && f.pos == again[i].pos);
    }
    if (picture.whyNot.empty() && !picture.rgba.empty()) {
        BRELLIX_FUZZ_CHECK(picture.width >= 1 && picture.width <= 48 && picture.height >= 1 && picture.height <= 32);
        BRELLIX_FUZZ_CHECK(picture.rgba.size() == std::size_t(picture.width) * picture.height * 4);
    }
    // The failed blocks named are in order, within the grid, each where the grid puts it.
    BRELLIX_FUZZ_CHECK(picture.failed.size() <= kMaxFailedBlocksNamed);
    for (std::size_t i = 0; i < picture.failed.size(); ++i) {
        const PictureBlock& b = picture.failed[i];
        BRELLIX_FUZZ_CHECK(b.failed && b.x >= 0 && b.y >= 0 && b.width >= 1 && b.height >= 1);
        BRELLIX_FUZZ_CHECK(b.index < picture.BlockCount() && (i == 0 || picture.failed[i - 1].index < b.index));
        const PictureBlock laid = BlockOf(picture, b.index);
        BRELLIX_FUZZ_CHECK(laid.x == b.x && laid.y == b.y && laid.failed);
    }
    for (int y = 0; y < picture.height; y += 7)
        for (int x = 0; x < picture.width; x += 5) {
            const int64_t block = BlockAt(picture, x, y);
            BRELLIX_FUZZ_CHECK(block < 0 || static_cast<uint64_t>(block) < picture.BlockCount());
        }
    return 0;
}
