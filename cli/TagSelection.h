#pragma once
// The tags --tags names: numbers (decimal, or hexadecimal after "0x") and
// names, each name in every kind of directory whose tags it names.

#include <array>
#include <bitset>
#include <memory>
#include <string_view>

#include "tiff/facts/model/DirectoryKind.h"
#include "tiff/facts/read/Expected.h"

namespace brellix::cli {

class TagSelection {
public:
    // Parses a list such as "Compression,ImageWidth,0x8769,33434"; names are
    // matched whatever their case, as the tag registry names the tags of each
    // kind of directory. A name no table holds, or a number beyond 65535, is
    // refused with its reason.
    static Expected<std::shared_ptr<const TagSelection>> Parse(std::string_view list);

    // Whether the entry of `tag` in a directory of `kind` is listed.
    bool Includes(DirectoryKind kind, uint16_t tag) const {
        return chosen_[static_cast<std::size_t>(kind)].test(tag);
    }

private:
    static constexpr std::size_t kKinds = static_cast<std::size_t>(DirectoryKind::Other) + 1;
    std::array<std::bitset<65536>, kKinds> chosen_;
};

}  // namespace brellix::cli
