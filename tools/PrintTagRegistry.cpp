// Prints the compiled tag registry, for scripts that compare it with other
// readers' names:
//   table KIND NUMBER NAME LABEL    each tag of each kind's own table
//   named KIND NUMBER NAME          every number NamedTag names in a directory of the kind
//   geokey ID NAME                  each GeoKey
// KIND is the lister's name of the kind: Page, Exif, GPS, Interop.

#include <cstdio>
#include <string>

#include "tiff/facts/names/TagRegistry.h"

using namespace brellix;

int main() {
    const DirectoryKind kinds[] = {DirectoryKind::Page, DirectoryKind::Exif, DirectoryKind::Gps, DirectoryKind::Interop};
    std::string out;
    for (DirectoryKind kind : kinds) {
        for (const TagDefinition& tag : TagTable(kind))
            out += std::string("table ") + DirectoryKindName(kind) + ' ' + std::to_string(tag.number) + ' ' +
                   std::string(tag.name) + ' ' + std::string(tag.label) + '\n';
        for (uint32_t n = 0; n <= 0xFFFF; ++n)
            if (const TagDefinition* tag = NamedTag(kind, static_cast<uint16_t>(n)))
                out += std::string("named ") + DirectoryKindName(kind) + ' ' + std::to_string(n) + ' ' +
                       std::string(tag->name) + '\n';
    }
    for (const GeoKeyDefinition& key : GeoKeyTable())
        out += "geokey " + std::to_string(key.id) + ' ' + std::string(key.name) + '\n';
    return std::fwrite(out.data(), 1, out.size(), stdout) == out.size() ? 0 : 1;
}
