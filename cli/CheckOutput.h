#pragma once
// brellix-dump --check: every finding of a file, one a line in the form
// compilers use, as JSON Lines (one object a finding), or as one JSON object
// a file.

#include <string>

#include "cli/DumpOptions.h"
#include "cli/FileJob.h"
#include "cli/OutputBuffer.h"
#include "tiff/facts/read/ByteSource.h"

namespace brellix::cli {

// Checks the file `name`, open as `source`, and writes its findings into
// `out`; the counts of each severity go into `result`.
void WriteFindings(const std::string& name, ByteSource& source, const DumpOptions& options, OutputBuffer& out,
                   bool inJsonArray, FileResult& result);

}  // namespace brellix::cli
