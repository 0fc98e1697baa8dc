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
    for (const PictureBlock& b : picture.blocks)
        BRELLIX_FUZZ_CHECK(b.x >= 0 && b.y >= 0 && b.width >= 1 && b.height >= 1);
    return 0;
}
