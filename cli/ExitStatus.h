#pragma once
// The exit statuses of brellix-dump, which scripts test.

namespace brellix::cli {

// Every file listed, and with --check found clean.
inline constexpr int kExitListed = 0;
// A file is not TIFF, or the check found errors or warnings.
inline constexpr int kExitFindings = 1;
inline constexpr int kExitRejected = kExitFindings;  // the one file given is not TIFF
// A wrong command line, a file that cannot be read, or output that cannot be written.
inline constexpr int kExitTrouble = 2;
inline constexpr int kExitUsage = kExitTrouble;

}  // namespace brellix::cli
