// The lister's whole output for the sample files, byte for byte, in each form:
// what scripts and readers rely on. tests/golden/update.sh writes them again
// after a change that is meant to change them.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "tests/support/DumpRunner.h"
#include "tests/support/ScratchFolder.h"
#include "tools/TiffBuilder.h"

using namespace brellix::testing;

TEST(GoldenOutput, TheSampleListsExactlyAsRecorded) {
    const ScratchFolder scratch;  // removed with its files at the end
    const std::string& folder = scratch.path;
    auto write = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream(folder + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    write("sample.tif", brellix::build::SampleTiff(false));
    write("sample-be.tif", brellix::build::SampleTiff(true));
    write("directories.tif", brellix::build::DirectoriesTiff(false));
    write("directories-be.tif", brellix::build::DirectoriesTiff(true));

    std::ifstream cases(std::string(BRELLIX_GOLDEN_DIR) + "/cases.txt");
    std::string line;
    std::set<std::string> compared;
    while (std::getline(cases, line)) {
        std::istringstream words(line);
        std::string name, file, options, word;
        words >> name >> file;
        while (words >> word) options += word + " ";
        SCOPED_TRACE(name);
        const DumpRun r = RunDump(options + file, "", folder);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(r.err.empty()) << r.err;
        EXPECT_EQ(r.out, ReadWhole(std::string(BRELLIX_GOLDEN_DIR) + "/" + name));
        compared.insert(name);
    }
    // Every recorded output is one of the cases: none lies there unchecked.
    std::set<std::string> recorded;
    for (const auto& entry : std::filesystem::directory_iterator(BRELLIX_GOLDEN_DIR)) {
        const std::string name = entry.path().filename();
        if (name != "cases.txt" && name != "update.sh") recorded.insert(name);
    }
    EXPECT_FALSE(recorded.empty());
    EXPECT_EQ(compared, recorded);
}
