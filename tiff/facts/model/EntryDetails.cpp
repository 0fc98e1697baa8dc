#include "tiff/facts/model/EntryDetails.h"

#include "tiff/facts/read/EntryValue.h"
#include "tiff/facts/read/IfdReader.h"
#include "tiff/facts/read/IfdValues.h"
#include "tiff/facts/names/TagRegistry.h"
#include "tiff/facts/names/ValueMeaning.h"

namespace brellix {

Expected<EntryDetails> ReadEntryDetails(const FileAccess& files, const ListedPlace& place, uint64_t entryPosition) {
    const Refusal gone{kEntryGoneMessage, true};
    std::unique_ptr<ByteSource> file;
    try {
        file = files.OpenRead(place.fileName);
    } catch (const std::runtime_error& e) {
        return Refusal{e.what()};
    }
    const TiffLayout& layout = place.layout;
    // Still the page (and the directory) that was listed, holding an entry there.
    const auto now = FindListedPlace(*file, place);
    if (!now || !IsEntryOf(*file, layout, now->ifd, entryPosition)) return gone;

    EntryDetails d;
    d.number = (entryPosition - layout.EntryPosition(now->ifd, 0)) / layout.EntrySize() + 1;
    d.position = entryPosition;
    d.entryBytes.resize(layout.EntrySize());
    if (file->ReadAt(entryPosition, d.entryBytes.data(), d.entryBytes.size()) != d.entryBytes.size()) return gone;
    d.entry = DecodeEntry(d.entryBytes.data(), layout);
    d.valuesInside = ValueFitsInEntry(d.entry, layout);
    ReadEntryValues(*file, layout, d.entry, entryPosition, d.values);
    d.kind = place.path.empty() ? DirectoryKind::Page : KindOfPointer(place.path.back().tag);
    if (const TagDefinition* tag = NamedTag(d.kind, d.entry.Tag)) d.name = tag->name;
    IfdValues others(*file, layout, now->ifd);
    d.meaning = ValueMeaning(layout, d.kind, d.entry, d.values, others);
    const auto offsets = DirectoryOffsets(*file, layout, d.entry, entryPosition);
    for (uint64_t index = 0; index < offsets.size(); ++index)
        if (offsets[index] != 0) d.directories.push_back({entryPosition, d.entry.Tag, index, offsets.size(), offsets[index]});
    return d;
}

}  // namespace brellix
