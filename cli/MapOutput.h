#pragma once
// brellix-dump --map: the ranges of a file's bytes and what each holds, as a
// table or as JSON.

#include <memory>
#include <optional>
#include <string>

#include "cli/DumpOptions.h"
#include "cli/Operands.h"
#include "cli/OutputBuffer.h"
#include "tiff/facts/read/ByteSource.h"

namespace brellix::cli {

// Maps the file `name`, open as `source`, into `out`. Nothing is written for
// a file that is not TIFF: the problem is returned instead.
std::optional<FileProblem> WriteMap(const std::string& name, ByteSource& source, const DumpOptions& options,
                                    OutputBuffer& out, bool inJsonArray);

}  // namespace brellix::cli
