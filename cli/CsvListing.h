#pragma once
// brellix-dump --csv: one row an entry of the asked pages (and, with
// --subifds, of the directories they lead to), for spreadsheets and scripts:
// file, page, directory, entry, position, tag, name, type, count, value
// position, value, with the quoting of RFC 4180.

#include <memory>
#include <optional>
#include <string>

#include "cli/DumpOptions.h"
#include "cli/Operands.h"
#include "cli/OutputBuffer.h"
#include "tiff/facts/read/ByteSource.h"

namespace brellix::cli {

// The first row of the run: the columns' names.
std::string CsvHeader();

// Writes the rows of the file `name`, open as `source`. Nothing is written
// for a file that is not TIFF or lacks the asked page: the problem is
// returned instead. A page cut short is noted in `notes`.
std::optional<FileProblem> WriteCsvRows(const std::string& name, const std::shared_ptr<ByteSource>& source,
                                        const DumpOptions& options, OutputBuffer& out, std::string& notes);

}  // namespace brellix::cli
