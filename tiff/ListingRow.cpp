#include "tiff/ListingRow.h"

namespace brellix {

ListingRow::ListingRow(std::string_view caption, std::initializer_list<std::string_view> subItems) : ListingRow(caption) {
    for (std::string_view s : subItems) AddSubItem(s);
}

std::string_view ListingRow::SubItem(int k) const {
    const uint32_t begin = ends_[static_cast<std::size_t>(k)];
    const uint32_t end = ends_[static_cast<std::size_t>(k) + 1];
    return std::string_view(text_).substr(begin, end - begin);
}

void ListingRow::Reset(std::string_view caption) {
    text_.assign(caption);
    ends_[0] = static_cast<uint32_t>(caption.size());
    subItems_ = 0;
    flags_ = 0;
}

void ListingRow::AddSubItem(std::string_view text) {
    if (subItems_ >= kMaxSubItems) return;
    text_.append(text);
    ++subItems_;
    ends_[subItems_] = static_cast<uint32_t>(text_.size());
}

}  // namespace brellix
