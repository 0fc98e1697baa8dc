#pragma once
// What the checked files of a run gave, code by code and file by file: the
// findings and files of each code at each severity, and the files by their
// worst severity. The run's summary table and its report read it.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "cli/FileJob.h"
#include "tiff/facts/check/Finding.h"

namespace brellix::cli {

class CollectionTally {
public:
    struct CodeRow {
        std::string code;
        Severity severity = Severity::Error;
        uint64_t findings = 0;
        uint64_t files = 0;
    };

    // A file of the run; only a checked file's findings count (one that gave no check is `unread`).
    void Add(const FileResult& result);

    // The codes found, the errors first, then the warnings and infos, each most findings first.
    std::vector<CodeRow> Rows() const;

    uint64_t files = 0;    // every file of the run
    uint64_t checked = 0;  // checked: its findings counted
    uint64_t unread = 0;   // no check at all (unreadable, not found, a folder, changed while read)
    // Checked files by their worst finding: error, warning, info; and those with none.
    std::array<uint64_t, 3> filesWorst{};
    uint64_t clean = 0;
    std::array<uint64_t, 3> findings{};  // by severity

private:
    std::map<std::pair<std::string, Severity>, CodeRow> rows_;
};

// The table of --summary: a line a code, and the totals.
std::string SummaryTable(const CollectionTally& tally);
// The same as one JSON object, a line.
std::string SummaryJson(const CollectionTally& tally);

}  // namespace brellix::cli
