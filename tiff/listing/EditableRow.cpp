#include "tiff/listing/EditableRow.h"

#include "tiff/listing/ListingView.h"

namespace brellix {

std::string NormalisedTypeCell(std::string_view type) {
    std::size_t begin = 0, end = type.size();
    while (begin < end && static_cast<unsigned char>(type[begin]) <= ' ') ++begin;
    while (end > begin && static_cast<unsigned char>(type[end - 1]) <= ' ') --end;
    std::string upper(type.substr(begin, end - begin));
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

bool IsAsciiRow(const ListingRow& row) {
    return row.SubItemCount() > kType && NormalisedTypeCell(row.SubItem(kType)) == "ASCII";
}

}  // namespace brellix
