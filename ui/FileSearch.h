#pragma once
// The search of a whole file: every entry of every page and of every
// directory under it, by the texts the list shows for it (its tag number in
// the display mode, its label, its value) and by the tag's full name.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tiff/facts/model/DirectoryKind.h"
#include "tiff/facts/model/FileStructure.h"
#include "tiff/facts/read/ByteSource.h"

namespace brellix::ui {

// Which of an entry's texts held what was looked for.
enum class SearchField : uint8_t { TagNumber, Name, Label, Value };

// "tag number", "name", "label", "value".
const char* SearchFieldName(SearchField field);

struct SearchHit {
    int32_t page = 0;
    uint64_t ifd = 0;  // the directory's offset
    DirectoryKind kind = DirectoryKind::Page;
    std::size_t directory = 0;  // its index in the structure
    uint64_t entryNumber = 0;   // from 1
    uint64_t entryPosition = 0;
    uint16_t tag = 0;
    SearchField field = SearchField::Value;
    std::string text;  // the text that holds it, as the list shows it (UTF-8)
};

// The entries whose texts hold `text` (ASCII letters in either case), in the
// order of the structure's directories, each entry once (its first field
// that holds it), at most `maxHits` of them. Tag numbers are written in
// hexadecimal when `hex`, as the list writes them.
std::vector<SearchHit> SearchFile(ByteSource& file, const FileStructure& structure, std::string_view text, bool hex,
                                  std::size_t maxHits);

}  // namespace brellix::ui
