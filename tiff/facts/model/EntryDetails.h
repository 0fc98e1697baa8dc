#pragma once
// Everything about one listed entry, read from the file for a closer look:
// its fields, its bytes, every value decoded, and the directories it points to.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tiff/facts/model/ListedPlace.h"
#include "tiff/facts/model/Directories.h"
#include "tiff/facts/model/DirectoryKind.h"
#include "tiff/facts/read/EntryValues.h"
#include "tiff/facts/read/Expected.h"
#include "tiff/facts/read/FileAccess.h"
#include "tiff/facts/read/TiffEntry.h"

namespace brellix {

inline constexpr const char* kEntryGoneMessage =
    "This entry is no longer where it was listed; the file has changed. The page will now be listed again.";

struct EntryDetails {
    uint64_t number = 0;    // from 1, within its IFD
    uint64_t position = 0;  // of the entry's first byte
    TiffEntry entry;
    std::vector<uint8_t> entryBytes;  // the entry as stored: 12 bytes, 20 in BigTIFF
    EntryValueList values;            // its values, and their bytes and position
    bool valuesInside = false;        // the values live in the entry's own value field
    // One step on from the listed IFD for each directory the entry points to.
    std::vector<DirectoryStep> directories;
    DirectoryKind kind = DirectoryKind::Page;  // of the IFD the entry is in
    std::string name;                          // the tag's full name in that kind; empty when none knows it
    std::optional<std::string> meaning;        // what the values mean (see ValueMeaning)
};

// Reads the entry at `entryPosition` of the IFD the rows were listed from
// (`place`), after checking that the file still holds that IFD there.
Expected<EntryDetails> ReadEntryDetails(const FileAccess& files, const ListedPlace& place, uint64_t entryPosition);

}  // namespace brellix
