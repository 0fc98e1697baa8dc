#pragma once
// A run of brellix-dump over its files: one after the other, or several at a
// time on threads with their output written in the run's order through a
// bounded reorder window; progress on a terminal, a summary line at the end,
// and the exit status.

#include <string>
#include <vector>

#include "cli/DumpOptions.h"

namespace brellix::cli {

// Runs the options' files; returns the exit status. `arguments` are the
// command line's, which a report names.
int RunFiles(const DumpOptions& options, const std::vector<std::string>& arguments = {});

}  // namespace brellix::cli
