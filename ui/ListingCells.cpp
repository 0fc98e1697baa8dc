#include "ui/ListingCells.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QPalette>
#include <QProxyStyle>
#include <QToolTip>

namespace brellix::ui {
namespace {

// The application's style with cell margins of 2 pixels instead of 3.
class NarrowCellStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        if (metric == PM_FocusFrameHMargin) return 1;  // the text margin is this plus one
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// One style for every list, living as long as the application.
QStyle* CellStyle() {
    static QStyle* style = [] {
        auto* s = new NarrowCellStyle;
        s->setParent(qApp);
        return s;
    }();
    return style;
}

int TextMargin(const QWidget* view) {
    const QStyle* style = view ? view->style() : QApplication::style();
    return style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
}

}  // namespace

void UseWhiteSheet(QWidget* view) {
    QPalette palette = view->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    view->setPalette(palette);
}

QFont ListingFont() {
    QFont font(QStringLiteral("Liberation Sans Narrow"), 8);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

ListingDelegate* ListingDelegate::Install(QAbstractItemView* view) {
    view->setStyle(CellStyle());
    auto* delegate = new ListingDelegate(view);
    view->setItemDelegate(delegate);
    return delegate;
}

bool ListingDelegate::Elided(const QStyleOptionViewItem& option, const QModelIndex& index) {
    const QString text = index.data(Qt::DisplayRole).toString();
    const int room = option.rect.width() - 2 * TextMargin(option.widget);
    return option.fontMetrics.horizontalAdvance(text) > room;
}

bool ListingDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                const QModelIndex& index) {
    if (event->type() == QEvent::ToolTip && index.isValid()) {
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        if (Elided(cell, index)) {
            QToolTip::showText(event->globalPos(), index.data(Qt::DisplayRole).toString(), view, option.rect);
            return true;
        }
    }
    // Other cells show the list's own hint.
    return false;
}

}  // namespace brellix::ui
