#pragma once
// The command line of brellix-dump.

#include <string>
#include <vector>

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
    int page = 1;
    std::string pdfPath;   // --pdf OUT: write the page's report to a PDF

    // Which files.
    std::vector<std::string> operands;  // in the order given; "-" is a TIFF on standard input
    bool recursive = false;             // descend into folders
    bool followLinks = false;           // with recursive: follow symbolic links to folders
    std::string filesFrom;              // a list of paths, "-" for standard input
    bool nullSeparated = false;         // the list's paths end in NUL rather than a line end

    // How.
    int jobs = 0;  // threads; 0: one a core
    Progress progress = Progress::Auto;

    bool help = false;
    bool version = false;

    // True when the output is JSON, one object or one line a file.
    bool AnyJson() const { return json || jsonl; }
};

// Parses the arguments after the program name; a usage error is refused with its reason.
Expected<DumpOptions> ParseDumpOptions(const std::vector<std::string>& args);

// The text of --help.
std::string DumpUsage();

}  // namespace brellix::cli
