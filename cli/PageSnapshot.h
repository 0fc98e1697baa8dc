#pragma once
// What one listed page showed.

#include <array>
#include <string>
#include <vector>

#include "tiff/ListingCapture.h"

namespace brellix::cli {

struct PageSnapshot {
    int page = 0;
    std::array<std::string, 3> status;
    ButtonState previous;
    ButtonState next;
    std::vector<ListingRow> rows;
};

// Takes the page's state off the capture; its rows move into the snapshot.
inline PageSnapshot TakeSnapshot(int page, ListingCapture& capture) {
    return PageSnapshot{page, capture.status, capture.previous, capture.next, std::move(capture.rows)};
}

}  // namespace brellix::cli
