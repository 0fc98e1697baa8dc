#pragma once
// One file of a run: opened once, then listed, checked or mapped as the
// options say, its output written to one sink and its notes for standard
// error collected, so that files can be handled side by side and written in
// order.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/DumpOptions.h"
#include "cli/Operands.h"
#include "cli/OutputBuffer.h"
#include "brellix/Check.h"
#include "tiff/facts/check/Profile.h"

namespace brellix::cli {

// What a file's output begins with, once it writes anything: the first
// file's opening, or that of a file after another that wrote (a JSON
// array's "[" or ",\n", a table's "==> FILE <==" line). A file that writes
// nothing (passed over, or a note alone) leaves no opening.
struct Opening {
    std::string first;
    std::string later;
};

struct FileResult {
    std::string path;  // the file as the run names it
    std::optional<FileProblem> problem;  // the file gave no listing, and why
    // With --check: how many findings of each severity it gave.
    uint64_t errors = 0;
    uint64_t warnings = 0;
    uint64_t infos = 0;
    std::vector<Profile> meets;  // the profiles the file meets
    // Its findings as listed, kept for the run's summary or report (see DumpOptions::CollectsFindings).
    std::optional<api::CheckResult> findings;
    bool writeFailed = false;
    bool shrank = false;   // the file was cut short while it was read
    bool skipped = false;  // with --tiff-only: it does not begin with a TIFF header
    bool listStopped = false;  // no file: a list of paths that could not be read on
};

// Handles `item` and writes what it gives to `out`; lines for standard error
// are appended to `notes`. `batch`: the run is more than one file.
FileResult RunFileJob(const WorkItem& item, const DumpOptions& options, bool batch, OutputSink& out,
                      std::string& notes);

// What a file's output begins with, in a run of several files: a JSON
// array's "[" or ",\n", a table's "==> FILE <==" line.
Opening FileOpening(const DumpOptions& options, bool batch, const std::string& name);

// What the run writes before its first file (the CSV header) and after its
// last (the end of a JSON array), `members` the files that wrote output.
std::string RunBeginning(const DumpOptions& options);
std::string RunEnding(const DumpOptions& options, bool batch, uint64_t members);

}  // namespace brellix::cli
