#include "cli/TagSelection.h"

#include <string>

#include "tiff/facts/names/TagRegistry.h"

namespace brellix::cli {
namespace {

constexpr DirectoryKind kAllKinds[] = {DirectoryKind::Page, DirectoryKind::SubIfd, DirectoryKind::Exif,
                                    DirectoryKind::Gps,  DirectoryKind::Interop, DirectoryKind::Other};

}  // namespace

Expected<std::shared_ptr<const TagSelection>> TagSelection::Parse(std::string_view list) {
    auto selection = std::make_shared<TagSelection>();
    bool any = false;
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        const std::string_view item = list.substr(0, comma);
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        if (item.empty()) continue;
        any = true;
        const bool digits = item.find_first_not_of("0123456789") == std::string_view::npos || item.rfind("0x", 0) == 0 ||
                            item.rfind("0X", 0) == 0;
        if (digits) {
            const auto number = TagNumberOf(item);
            if (!number) return Refusal{"--tags: '" + std::string(item) + "' is no tag number from 0 to 65535"};
            for (DirectoryKind kind : kAllKinds) selection->chosen_[static_cast<std::size_t>(kind)].set(*number);
            continue;
        }
        // The name in each kind, as that kind names the numbers of every table.
        bool named = false;
        for (DirectoryKind kind : kAllKinds) {
            for (DirectoryKind table : kAllKinds) {
                for (const TagDefinition& definition : TagTable(table)) {
                    const TagDefinition* tag = NamedTag(kind, definition.number);
                    if (!tag || !SameTagName(tag->name, item)) continue;
                    selection->chosen_[static_cast<std::size_t>(kind)].set(definition.number);
                    named = true;
                }
            }
        }
        if (!named) return Refusal{"--tags: no kind of directory has a tag named '" + std::string(item) + "'"};
    }
    if (!any) return Refusal{"--tags needs tag numbers or names, separated by commas"};
    return std::shared_ptr<const TagSelection>(std::move(selection));
}

}  // namespace brellix::cli
