#pragma once
// The command line of brellix-dump.

#include <memory>
#include <string>
#include <vector>

#include "brellix/Check.h"
#include "cli/TagSelection.h"
#include "tiff/facts/check/Finding.h"
#include "tiff/facts/check/Profile.h"
#include "tiff/facts/read/Expected.h"

namespace brellix::cli {

enum class Progress { Auto, On, Off };

struct DumpOptions {
    // What is written for each file.
    bool hex = false;
    bool all = false;
    bool json = false;
    bool jsonl = false;    // one compact JSON object a line
    bool values = false;   // every value of every entry
    bool subIfds = false;  // the directories the entries point to
    bool check = false;    // the structure check's findings instead of the listing
    bool data = false;     // with check: decode every strip and tile too
    bool map = false;      // the ranges of bytes and what each holds
    bool csv = false;      // one CSV row an entry
    bool perFile = false;  // with --check --jsonl: a line of counts for every file
    std::vector<Profile> profiles;  // with --check: the profiles applied besides readers
    std::string policyPath;         // with --check: the archive's policy file
    Severity failOn = Severity::Warning;  // with --check: the least severity that makes the status 1
    bool summary = false;           // with --check: a table of the codes found, in place of the findings
    // With --check: each file's findings are written (not with --summary, nor with --report without --check).
    bool listFindings = true;
    std::string reportPath;         // with --check: the collection's report, an HTML page
    // What the check applies, as the library takes it: the profiles, the
    // policy read from policyPath, and with --data the image data (see PrepareCheck).
    std::shared_ptr<const api::CheckOptions> checkOptions;
    std::shared_ptr<const TagSelection> tags;  // only these tags' entries; null: every entry
    int page = 1;
    std::string pdfPath;   // --pdf OUT: write the page's report to a PDF

    // Which files.
    std::vector<std::string> operands;  // in the order given; "-" is a TIFF on standard input
    bool recursive = false;             // descend into folders
    bool followLinks = false;           // with recursive: follow symbolic links to folders
    std::vector<std::string> filesFrom;  // lists of paths, read in turn after the operands; "-" for standard input
    bool nullSeparated = false;          // the lists' paths end in NUL rather than a line end
    std::vector<std::string> include;    // with -r: only the files found whose names match one of these
    std::vector<std::string> exclude;    // with -r: not the files found whose names match one of these
    bool tiffOnly = false;               // pass over files that do not begin with a TIFF header

    // How.
    int jobs = 0;  // threads; 0: one a core
    Progress progress = Progress::Auto;
    bool quiet = false;  // only errors on standard error: no warnings, no summary

    bool help = false;
    bool version = false;

    // True when the output is JSON, one object or one line a file.
    bool AnyJson() const { return json || jsonl; }
    // True when each file's findings are kept for the run's summary or report.
    bool CollectsFindings() const { return summary || !reportPath.empty(); }
};

// Parses the arguments after the program name; a usage error is refused with its reason.
Expected<DumpOptions> ParseDumpOptions(const std::vector<std::string>& args);

// The text of --help.
std::string DumpUsage();

}  // namespace brellix::cli
