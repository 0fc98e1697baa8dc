// The least a Qt program does to show a listing's rows, the yardstick the
// window's start is timed against: it reads a file of rows (one a line, the
// cells between tabs) at start, holds them in a table model of 8 columns and
// shows them in a QTableView, in a main window of the listing window's title,
// size and list font. Its columns and rows are as wide and as high as the
// list's, without row numbers, so that it paints as many cells.
//   minimal-table-view [--lines] ROWS [TITLE]
// By default each row's cells are made into texts as the file is read; with
// --lines the lines are kept as read and a cell is made when it is shown.
// It uses none of the project's code.
#include <QAbstractTableModel>
#include <QApplication>
#include <QFile>
#include <QFont>
#include <QHeaderView>
#include <QMainWindow>
#include <QStringList>
#include <QTableView>
#include <cstdio>
#include <memory>

namespace {

constexpr int kColumns = 8;
constexpr const char* kCaptions[kColumns] = {"Nr", "Tag Pos", "Tag nr", "Taginfo", "Value", "Type", "Length", "Value Pos"};
constexpr int kWidths[kColumns] = {30, 60, 60, 150, 205, 100, 50, 60};
constexpr int kRowHeight = 13;  // the list's rows, in its 8-point font

// A cell of a row made into texts as the file is read, and of a line kept as read.
QString Cell(const QStringList& row, int column) { return column < row.size() ? row[column] : QString(); }

QString Cell(const QByteArray& line, int column) {
    const QList<QByteArray> cells = line.split('\t');
    return column < cells.size() ? QString::fromUtf8(cells[column]) : QString();
}

// The rows as a table of 8 columns.
template <typename Row>
class Rows : public QAbstractTableModel {
public:
    explicit Rows(QList<Row> rows) : rows_(std::move(rows)) {}

    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : kColumns; }

    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole) return {};
        return Cell(rows_[index.row()], index.column());
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole) return QString::fromLatin1(kCaptions[section]);
        return {};
    }

private:
    QList<Row> rows_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    const bool keepLines = !arguments.isEmpty() && arguments.front() == QStringLiteral("--lines");
    if (keepLines) arguments.removeFirst();
    if (arguments.isEmpty()) {
        std::fprintf(stderr, "usage: minimal-table-view [--lines] ROWS [TITLE]\n");
        return 2;
    }
    QFile file(arguments[0]);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "minimal-table-view: cannot read %s\n", qPrintable(arguments[0]));
        return 1;
    }
    QList<QByteArray> lines;
    QList<QStringList> rows;
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        if (line.endsWith('\n')) line.chop(1);
        if (keepLines) lines.append(line);
        else rows.append(QString::fromUtf8(line).split(QLatin1Char('\t')));
    }
    std::unique_ptr<QAbstractTableModel> model;
    if (keepLines) model = std::make_unique<Rows<QByteArray>>(std::move(lines));
    else model = std::make_unique<Rows<QStringList>>(std::move(rows));

    QMainWindow window;
    window.setWindowTitle(arguments.size() > 1 ? arguments[1] : QStringLiteral("Brellix       "));
    auto* view = new QTableView(&window);
    view->setFont(QFont(QStringLiteral("Liberation Sans Narrow"), 8));
    view->setModel(model.get());
    for (int c = 0; c < kColumns; ++c) view->horizontalHeader()->resizeSection(c, kWidths[c]);
    view->verticalHeader()->hide();
    view->verticalHeader()->setMinimumSectionSize(kRowHeight);
    view->verticalHeader()->setDefaultSectionSize(kRowHeight);
    window.setCentralWidget(view);
    window.resize(729, 514);
    window.show();
    return app.exec();
}
