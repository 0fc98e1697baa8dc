#include "ui/ListSelection.h"

#include <QItemSelectionModel>
#include <QScrollBar>
#include <QTreeView>

namespace brellix::ui {

ListSelection TakeListSelection(const QTreeView& view) {
    ListSelection taken;
    taken.rowCount = static_cast<std::size_t>(view.model()->rowCount());
    for (const QItemSelectionRange& range : view.selectionModel()->selection())
        taken.selected.emplace_back(range.top(), range.bottom());
    taken.current = view.currentIndex().row();
    taken.vertical = view.verticalScrollBar()->value();
    taken.horizontal = view.horizontalScrollBar()->value();
    return taken;
}

void RestoreListSelection(QTreeView& view, const ListSelection& selection) {
    const QAbstractItemModel& model = *view.model();
    if (static_cast<std::size_t>(model.rowCount()) != selection.rowCount) return;
    const int lastColumn = model.columnCount() - 1;
    QItemSelection rows;
    for (const auto& [first, last] : selection.selected) rows.select(model.index(first, 0), model.index(last, lastColumn));
    QItemSelectionModel& selected = *view.selectionModel();
    if (selection.current >= 0) selected.setCurrentIndex(model.index(selection.current, 0), QItemSelectionModel::NoUpdate);
    selected.select(rows, QItemSelectionModel::ClearAndSelect);
    // The scroll bars' ranges follow the new rows only once they are laid out.
    view.doItemsLayout();
    view.verticalScrollBar()->setValue(selection.vertical);
    view.horizontalScrollBar()->setValue(selection.horizontal);
}

}  // namespace brellix::ui
