#pragma once
// The listing of one file: the asked pages, with their values and directories
// when asked, as a table or as JSON.

#include <memory>
#include <optional>
#include <string>

#include "cli/DumpOptions.h"
#include "cli/ExitStatus.h"
#include "cli/Operands.h"
#include "cli/OutputBuffer.h"
#include "tiff/facts/read/ByteSource.h"
#include "tiff/listing/TiffDocument.h"

namespace brellix::cli {

// Writes "brellix-dump: message" on standard error; returns kExitUsage.
int Fail(const std::string& message);

// Why a file that the document refused is not TIFF: "not a TIFF file: " and
// the header's fault; a sound header whose first IFD lies beyond the file's
// end is "a TIFF file cut short" (code "cut-short").
FileProblem NotTiff(const HeaderDiagnosis& why);
FileProblem NotTiff(ByteSource& file);

// The problem of a file of `pages` pages that lacks the page the options ask for.
std::optional<FileProblem> NoSuchPage(const DumpOptions& options, const std::string& name, int32_t pages);

// Lists the file `name`, open as `source`, into `out` as the options say.
// Nothing is written for a file that is not TIFF or lacks the asked page:
// the problem is returned instead. Notes for standard error (a page cut
// short) are appended to `notes`. A JSON document ends its line unless it is
// a member of an array of files.
std::optional<FileProblem> ListFile(const std::string& name, const std::shared_ptr<ByteSource>& source,
                                    const DumpOptions& options, OutputBuffer& out, std::string& notes,
                                    bool inJsonArray = false);

// Opens the file of a one-file run for a document (the PDF writer's way):
// when it cannot be listed as asked, says why on standard error and returns
// the exit status.
std::optional<int> OpenForListing(TiffDocument& document, const DumpOptions& options);

}  // namespace brellix::cli
