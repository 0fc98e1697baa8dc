// Runs the structure check on a file's bytes, with the readers of ICC
// profiles and XMP that brellix-dump hands it, and holds it to its promises:
// no exception, only known codes, every position within the file, every
// directory named within it, a bounded number of findings, and the same
// findings when run again.
#include "fuzz/FuzzInput.h"
#include "tiff/embedded/EmbeddedReaders.h"
#include "tiff/facts/check/StructureCheck.h"

using namespace brellix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::vector<Finding> findings, again;
    CheckOptions options;
    options.embedded = &LibraryEmbeddedReader();
    try {
        MemoryByteSource file(data, size);
        findings = RunCheck(file, options).findings;
        MemoryByteSource second(data, size);
        again = RunCheck(second, options).findings;
    } catch (...) {
        __builtin_trap();
    }
    BRELLIX_FUZZ_CHECK(!findings.empty() || size >= 8);
    BRELLIX_FUZZ_CHECK(findings.size() <= FindingCodes().size() * (kMaxFindingsPerCode + 1));
    BRELLIX_FUZZ_CHECK(findings.size() == again.size());
    for (std::size_t i = 0; i < findings.size(); ++i) {
        const Finding& f = findings[i];
        BRELLIX_FUZZ_CHECK(FindingCodeIndex(f.code).has_value());
        BRELLIX_FUZZ_CHECK(f.pos <= size);
        BRELLIX_FUZZ_CHECK(!f.ifd || *f.ifd <= size);
        BRELLIX_FUZZ_CHECK(!f.message.empty());
        BRELLIX_FUZZ_CHECK(f.code == again[i].code && f.pos == again[i].pos && f.message == again[i].message);
    }
    return 0;
}
