#include "tiff/listing/ListingRow.h"

namespace brellix {

ListingRow::ListingRow(std::string_view caption, std::initializer_list<std::string_view> subItems) : ListingRow(caption) {
    for (std::string_view s : subItems) AddSubItem(s);
}

void ListingRow::Reset(std::string_view caption) {
    text_.assign(caption);
    ends_ = {static_cast<uint32_t>(caption.size())};
    subItems_ = 0;
    flags_ = 0;
    hasEntry_ = false;
}

}  // namespace brellix
