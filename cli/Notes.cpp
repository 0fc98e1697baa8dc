#include "cli/Notes.h"

#include "tiff/listing/DisplayText.h"

namespace brellix::cli {

std::string NoteLine(std::string_view name, std::string_view message) {
    std::string line = "brellix-dump: ";
    AppendPathDisplay(line, name);
    line += ": ";
    AppendPathDisplay(line, message);
    return line + "\n";
}

std::string NoteLine(std::string_view message) {
    std::string line = "brellix-dump: ";
    AppendPathDisplay(line, message);
    return line + "\n";
}

}  // namespace brellix::cli
