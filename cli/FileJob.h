#pragma once
// One file of a run: opened once, then listed, checked or mapped as the
// options say, its output written to one sink and its notes for standard
// error collected, so that files can be handled side by side and written in
// order.

#include <cstdint>
#include <optional>
#include <string>

#include "cli/DumpOptions.h"
#include "cli/Operands.h"
#include "cli/OutputBuffer.h"

namespace brellix::cli {

struct FileResult {
    std::optional<FileProblem> problem;  // the file gave no listing, and why
    // With --check: how many errors and warnings it found.
    uint64_t errors = 0;
    uint64_t warnings = 0;
    bool writeFailed = false;
    bool shrank = false;  // the file was cut short while it was read
};

// Where one file's work stands in its run.
struct JobPlace {
    uint64_t sequence = 0;  // from 0, in the order of the run
    bool batch = false;     // the run is more than one file
};

// Handles `item` and writes what it gives to `out`; lines for standard error
// are appended to `notes`.
FileResult RunFileJob(const WorkItem& item, const DumpOptions& options, JobPlace place, OutputSink& out,
                      std::string& notes);

// What the run writes after its last file (the end of a JSON array).
std::string RunEnding(const DumpOptions& options, bool batch, uint64_t files);

}  // namespace brellix::cli
