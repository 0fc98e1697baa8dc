#include "ui/FileSearch.h"

#include <algorithm>

#include "tiff/facts/names/TagRegistry.h"
#include "tiff/listing/DisplayText.h"
#include "tiff/listing/NumberText.h"
#include "tiff/listing/TagLabels.h"
#include "tiff/listing/TagRow.h"
#include "tiff/listing/TiffDocument.h"

namespace brellix::ui {
namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool Holds(std::string_view text, std::string_view needle) {
    return std::search(text.begin(), text.end(), needle.begin(), needle.end(),
                       [](char a, char b) { return Lower(a) == b; }) != text.end();
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// The value's text as the list shows it.
std::string ValueText(const TagRowCells& cells) {
    std::string text;
    switch (cells.valueForm) {
        case TagRowCells::Form::Text: AppendCellDisplay(text, cells.text); break;
        case TagRowCells::Form::Signed32: text = std::string(DecimalChars(static_cast<uint32_t>(cells.value)).View()); break;
        case TagRowCells::Form::Unsigned: text = std::string(UnsignedChars(cells.value).View()); break;
    }
    return text;
}

}  // namespace

const char* SearchFieldName(SearchField field) {
    switch (field) {
        case SearchField::TagNumber: return "tag number";
        case SearchField::Name: return "name";
        case SearchField::Label: return "label";
        case SearchField::Value: return "value";
    }
    return "";
}

std::vector<SearchHit> SearchFile(ByteSource& file, const FileStructure& structure, std::string_view text, bool hex,
                                  std::size_t maxHits) {
    std::vector<SearchHit> hits;
    if (text.empty()) return hits;
    std::string needle(text);
    for (char& c : needle) c = Lower(c);
    const TiffLayout& layout = structure.header.layout;
    std::string scratch;
    for (std::size_t d = 0; d < structure.directories.size() && hits.size() < maxHits; ++d) {
        const DirectoryFacts& directory = structure.directories[d];
        if (!directory.countRead) continue;
        const TagRowSource source{file, layout, structure.size, scratch, directory.kind};
        structure.ForEachEntry(file, d, [&](const TiffEntry& entry, uint64_t position, uint64_t number) {
            if (hits.size() >= maxHits) return;
            const TagRowCells cells = ReadTagRowCells(source, entry, position, number, kMaxCellBytes);
            const TagDefinition* named = NamedTag(directory.kind, entry.Tag);
            const std::pair<SearchField, std::string> fields[] = {
                {SearchField::TagNumber, std::string(ModeChars(entry.Tag, hex).View())},
                {SearchField::Name, named ? std::string(named->name) : std::string()},
                {SearchField::Label, std::string(Trimmed(cells.label))},
                {SearchField::Value, ValueText(cells)},
            };
            for (const auto& [field, shown] : fields) {
                if (!Holds(shown, needle)) continue;
                hits.push_back({directory.page, directory.offset, directory.kind, d, number, position, entry.Tag, field, shown});
                return;
            }
        });
    }
    return hits;
}

}  // namespace brellix::ui
