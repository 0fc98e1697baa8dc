#pragma once
// The command line of brellix-dump.

#include <string>
#include <vector>

#include "tiff/facts/Expected.h"

namespace brellix::cli {

struct DumpOptions {
    bool hex = false;
    bool all = false;
    bool json = false;
    bool values = false;   // every value of every entry
    bool subIfds = false;  // the directories the entries point to
    int page = 1;
    bool help = false;
    bool version = false;
    std::string pdfPath;  // --pdf OUT: write the page's report to a PDF
    std::string file;
};

// Parses the arguments after the program name; a usage error is refused with its reason.
Expected<DumpOptions> ParseDumpOptions(const std::vector<std::string>& args);

// The text of --help.
std::string DumpUsage();

}  // namespace brellix::cli
