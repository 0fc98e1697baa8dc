#pragma once
// How many problems (errors and warnings) the check found: in each directory,
// in the whole file, and how many of them it lists. The tree's marks and the
// status bar's count are read from here alone.

#include <QString>
#include <cstdint>
#include <unordered_map>

namespace brellix::ui {

struct FileFacts;

struct ProblemTally {
    std::unordered_map<uint64_t, uint64_t> byDirectory;  // problems by the offset of their directory
    uint64_t total = 0;                                  // problems in the file
    uint64_t listed = 0;                                 // problems among the listed findings

    uint64_t InDirectory(uint64_t ifd) const {
        const auto at = byDirectory.find(ifd);
        return at == byDirectory.end() ? 0 : at->second;
    }
};

// The tally of a file's facts: every problem the check counted, and how many of them it lists.
ProblemTally TallyProblems(const FileFacts& facts);

// The status bar's text: "No problems", "1 problem", "3 problems", or
// "312,004 problems, 2,002 listed" when not all of them are listed.
QString ProblemCountText(const ProblemTally& tally);

}  // namespace brellix::ui
