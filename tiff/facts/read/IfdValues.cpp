#include "tiff/facts/read/IfdValues.h"

#include "tiff/facts/read/IfdReader.h"

namespace brellix {

const EntryValueList* IfdValues::ValuesOf(uint16_t tag) {
    if (const auto at = read_.find(tag); at != read_.end()) return &at->second;
    if (!entries_) {
        entries_.emplace();
        IfdReader reader(file_, layout_, ifd_);
        reader.ForEach([&](const TiffEntry& entry, uint64_t position, uint64_t) {
            entries_->emplace(entry.Tag, ListedEntry{entry, position});  // the first of a tag stays
        });
    }
    const auto entry = entries_->find(tag);
    if (entry == entries_->end()) return nullptr;
    EntryValueList& values = read_[tag];
    ReadEntryValues(file_, layout_, entry->second.entry, entry->second.position, values);
    return &values;
}

}  // namespace brellix
