#pragma once
// How the list draws its cells: in a narrow sans of the metrics its column
// widths were made for, with narrow margins, so that entry numbers of five
// digits, positions of ten digits and the status texts show whole at those
// widths; a cell cut short shows its whole text as its tooltip.

#include <QFont>
#include <QStyledItemDelegate>

class QAbstractItemView;
class QWidget;

namespace brellix::ui {

// The font of the list and the status panels: Liberation Sans Narrow 8 pt.
QFont ListingFont();

// Black text on a white sheet on any desktop, as the list is drawn; a dark
// desktop's light text would not show on the list's colours.
void UseWhiteSheet(QWidget* view);

class ListingDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    // Gives the view the delegate and its narrow cell margins.
    static ListingDelegate* Install(QAbstractItemView* view);

    // True when the cell's text is wider than the room the cell gives it.
    static bool Elided(const QStyleOptionViewItem& option, const QModelIndex& index);

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

private:
    using QStyledItemDelegate::QStyledItemDelegate;
};

}  // namespace brellix::ui
