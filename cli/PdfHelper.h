#pragma once
// Hands a --pdf command line over to the PDF writer program.

namespace brellix::cli {

inline constexpr const char* kPdfWriterName = "brellix-dump-pdf";

// Replaces this process by the PDF writer with the same arguments; returns
// only when no writer can be found or started.
void RunPdfWriter(char** argv);

}  // namespace brellix::cli
