#pragma once
// One row of the list: a caption under "Nr" and up to seven sub-items. The
// cells are stored back to back in one text, so that a page of 65,535 rows
// costs one allocation a row.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "tiff/facts/read/FieldType.h"
#include "tiff/facts/read/TiffEntry.h"

namespace brellix {

class ListingRow {
public:
    static constexpr int kMaxSubItems = 7;

    ListingRow() = default;
    explicit ListingRow(std::string_view caption)
        : text_(caption), ends_{static_cast<uint32_t>(caption.size())} {}
    ListingRow(std::string_view caption, std::initializer_list<std::string_view> subItems);

    std::string_view Caption() const { return std::string_view(text_).substr(0, ends_[0]); }
    int SubItemCount() const { return subItems_; }
    std::string_view SubItem(int k) const {
        const uint32_t begin = ends_[static_cast<std::size_t>(k)];
        return std::string_view(text_.data() + begin, ends_[static_cast<std::size_t>(k) + 1] - begin);
    }
    // The sub-item, or the empty text when the row has no such sub-item.
    std::string_view SubItemOrEmpty(int k) const { return k >= 0 && k < subItems_ ? SubItem(k) : std::string_view(); }

    // Appends a sub-item; a row takes at most kMaxSubItems (further ones are dropped).
    void AddSubItem(std::string_view text) {
        if (subItems_ >= kMaxSubItems) return;
        text_.append(text);
        ++subItems_;
        ends_[subItems_] = static_cast<uint32_t>(text_.size());
    }
    // Empties the row for reuse, keeping its storage.
    void Reset(std::string_view caption);

    // The entry a tag row lists, as it was read: the facts behind the cells,
    // for commands that act on the entry. Null for every other row.
    const ListedEntry* Entry() const { return hasEntry_ ? &entry_ : nullptr; }
    // A tag row of an ASCII entry: the rows the editor takes.
    bool ListsAscii() const { return hasEntry_ && entry_.entry.FieldType == kTypeAscii; }
    void SetEntry(const TiffEntry& entry, uint64_t position) {
        entry_ = ListedEntry{entry, position};
        hasEntry_ = true;
    }

    // The "Value" sub-item is a path in the system's encoding rather than
    // single-byte text (the "Filename" row).
    bool ValueIsPath() const { return (flags_ & kPathFlag) != 0; }
    void MarkValueAsPath() { flags_ |= kPathFlag; }
    // The "Value" sub-item holds only the first part of a longer value.
    bool ValueCut() const { return (flags_ & kCutFlag) != 0; }
    void MarkValueCut() { flags_ |= kCutFlag; }

    // Rows are equal when they show the same cells.
    bool operator==(const ListingRow& other) const {
        return subItems_ == other.subItems_ && flags_ == other.flags_ && ends_ == other.ends_ && text_ == other.text_;
    }

private:
    std::string text_;
    // ends_[0]: end of the caption; ends_[k + 1]: end of sub-item k.
    std::array<uint32_t, kMaxSubItems + 1> ends_{};
    uint8_t subItems_ = 0;
    static constexpr uint8_t kPathFlag = 1, kCutFlag = 2;
    uint8_t flags_ = 0;
    bool hasEntry_ = false;
    ListedEntry entry_;
};

}  // namespace brellix
