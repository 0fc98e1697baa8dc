// Reads a policy file's text as brellix-dump and the window do, and holds the
// reading to its promises: no exception; a fault placed within the text, with
// a message; a policy that reads checks the sample file under its rules
// without an exception, every finding of a known code, within the file.
#include <algorithm>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "fuzz/FuzzInput.h"
#include "tiff/facts/check/StructureCheck.h"
#include "tiff/policy/PolicyFile.h"
#include "tools/TiffBuilder.h"

using namespace brellix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const std::vector<uint8_t> sample = build::SampleTiff();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    PolicyReading reading;
    try {
        reading = ReadPolicy(text, "fuzz.toml");
    } catch (...) {
        __builtin_trap();
    }
    if (const auto* fault = std::get_if<PolicyFault>(&reading)) {
        const auto lines = static_cast<uint32_t>(std::count(text.begin(), text.end(), '\n')) + 1;
        BRELLIX_FUZZ_CHECK(fault->line >= 1 && fault->line <= lines);
        BRELLIX_FUZZ_CHECK(fault->column >= 1);
        BRELLIX_FUZZ_CHECK(!fault->message.empty());
        BRELLIX_FUZZ_CHECK(fault->Text().rfind("fuzz.toml:", 0) == 0);
        return 0;
    }
    CheckOptions options;
    ApplyPolicy(std::get<Policy>(reading), options);
    std::vector<Finding> findings;
    try {
        MemoryByteSource file(sample.data(), sample.size());
        findings = RunCheck(file, options).findings;
    } catch (...) {
        __builtin_trap();
    }
    for (const Finding& f : findings) {
        BRELLIX_FUZZ_CHECK(FindingCodeIndex(f.code).has_value());
        BRELLIX_FUZZ_CHECK(f.pos <= sample.size());
        BRELLIX_FUZZ_CHECK(!f.message.empty());
    }
    return 0;
}
