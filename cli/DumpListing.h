#pragma once
// What brellix-dump lists: the asked pages of a file, with their values and
// directories when asked, as a table or as JSON on standard output.

#include <optional>
#include <string>
#include <vector>

#include "cli/DumpOptions.h"
#include "tiff/listing/TiffDocument.h"

namespace brellix::cli {

inline constexpr int kExitListed = 0;
inline constexpr int kExitRejected = 1;
inline constexpr int kExitUsage = 2;

// Writes "brellix-dump: message" on standard error; returns kExitUsage.
int Fail(const std::string& message);

// Opens the options' file through `document`, whose view collects its
// `messages`; when it cannot be listed as asked, says why on standard error
// and returns the exit status.
std::optional<int> OpenForListing(TiffDocument& document, const std::vector<std::string>& messages,
                                  const DumpOptions& options);

// Opens the file and lists it as the options say; returns the exit status.
int ListDocument(const DumpOptions& options);

}  // namespace brellix::cli
