#include "cli/Notes.h"

#include "tiff/facts/read/Utf8.h"
#include "tiff/listing/DisplayText.h"

namespace brellix::cli {
namespace {

void AppendEscapedBytes(std::string& out, std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (unsigned char b : bytes) {
        const char escaped[4] = {'\\', 'x', kHex[b >> 4], kHex[b & 0xF]};
        out.append(escaped, 4);
    }
}

}  // namespace

void AppendNameBytes(std::string& out, std::string_view name) {
    for (std::size_t i = 0; i < name.size();) {
        uint32_t code = 0;
        std::size_t length = Utf8Sequence(name, i, code);
        if (length == 0) {  // a byte outside a UTF-8 sequence stands for itself
            code = static_cast<unsigned char>(name[i]);
            length = 1;
        }
        const std::string_view bytes = name.substr(i, length);
        if (IsControlCode(code)) AppendEscapedBytes(out, bytes);
        else out.append(bytes);
        i += length;
    }
}

std::string NoteLine(std::string_view name, std::string_view message) {
    std::string line = "brellix-dump: ";
    AppendNameBytes(line, name);
    line += ": ";
    AppendNameBytes(line, message);
    return line + "\n";
}

std::string NoteLine(std::string_view message) {
    std::string line = "brellix-dump: ";
    AppendNameBytes(line, message);
    return line + "\n";
}

}  // namespace brellix::cli
