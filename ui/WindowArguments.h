#pragma once
// The window's command line, once Qt has taken its own options: the files
// (the first is opened) and the policy file whose rules the check applies.

#include <memory>
#include <string>
#include <vector>

#include "tiff/facts/check/Policy.h"
#include "tiff/facts/read/Expected.h"

namespace brellix::ui {

struct WindowArguments {
    std::vector<std::string> files;  // as the system names them; the first is opened
    std::string policyPath;          // --policy FILE; empty when none is given
};

// Takes --policy FILE (or --policy=FILE) out of the arguments; "--" ends the
// options, so that a file named "--policy" can be opened.
Expected<WindowArguments> ReadWindowArguments(const std::vector<std::string>& arguments);

// The policy of the file at `path`; a policy that cannot be read is refused
// with its line and column.
Expected<std::shared_ptr<const Policy>> LoadPolicy(const std::string& path);

}  // namespace brellix::ui
