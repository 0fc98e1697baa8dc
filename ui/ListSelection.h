#pragma once
// The list's selection, current row and scroll position, taken before its
// rows are listed again and given back after, so that listing the same rows
// in another display mode leaves the user where they were.

#include <cstddef>
#include <utility>
#include <vector>

class QTreeView;

namespace brellix::ui {

struct ListSelection {
    std::size_t rowCount = 0;
    std::vector<std::pair<int, int>> selected;  // first and last row of each run of selected rows
    int current = -1;
    int vertical = 0;  // the scroll bars' values
    int horizontal = 0;
};

ListSelection TakeListSelection(const QTreeView& view);

// Gives the selection back when the list holds as many rows as it did; a
// list of other rows is left with none.
void RestoreListSelection(QTreeView& view, const ListSelection& selection);

}  // namespace brellix::ui
