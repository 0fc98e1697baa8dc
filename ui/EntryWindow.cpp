#include "ui/EntryWindow.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QXmlStreamReader>

#include "tiff/facts/read/FieldType.h"
#include "tiff/facts/names/ValueMeaning.h"
#include "tiff/listing/DisplayText.h"
#include "tiff/listing/EntryValueText.h"
#include "tiff/listing/NumberText.h"
#include "tiff/listing/TagLabels.h"
#include "ui/HexDump.h"
#include "tiff/facts/names/TagNumbers.h"

namespace brellix::ui {
namespace {

std::function<void(TformEntry&)>& Hook() {
    static std::function<void(TformEntry&)> hook;
    return hook;
}

QString Utf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QString Position(uint64_t position, bool hex) {
    const NumberChars chars = PositionChars(position, hex);
    return QString::fromLatin1(chars.chars, chars.length) + (hex ? QStringLiteral(" (hex)") : QString());
}

// Value i of the list as the entry window lists it: a rational also as a
// real, when its denominator is not 0.
QString ValueLine(const EntryValueList& v, std::size_t i) {
    std::string text;
    AppendValueText(text, v, i);
    const bool rational = v.kind == ValueKind::Rational || v.kind == ValueKind::SignedRational;
    if (rational) {
        const bool isSigned = v.kind == ValueKind::SignedRational;
        const double n = isSigned ? static_cast<double>(v.SignedNumber(2 * i)) : static_cast<double>(v.numbers[2 * i]);
        const double q = isSigned ? static_cast<double>(v.SignedNumber(2 * i + 1)) : static_cast<double>(v.numbers[2 * i + 1]);
        if (q != 0) {
            text += " = ";
            AppendRealText(text, n / q);
        }
    }
    return Utf8(text);
}

// A read-only pane of fixed-width text under the dialog's other panes.
QPlainTextEdit* AddTextPane(QWidget* owner, QVBoxLayout* layout, const QString& name, const QFont& font,
                            QPlainTextEdit::LineWrapMode wrap) {
    auto* pane = new QPlainTextEdit(owner);
    pane->setObjectName(name);
    pane->setReadOnly(true);
    pane->setFont(font);
    pane->setLineWrapMode(wrap);
    layout->addWidget(pane, 2);
    return pane;
}

}  // namespace

void TformEntry::SetShowHook(std::function<void(TformEntry&)> hook) { Hook() = std::move(hook); }

QString EntryFieldsText(const EntryDetails& d, const TiffLayout& layout, bool hex) {
    const TiffEntry& e = d.entry;
    const std::string type(layout.IsBig() ? BigTiffFieldTypeLabel(e.FieldType) : FieldTypeLabel(e.FieldType));
    // The tag's full name in its directory's kind: tag 1 is GPSLatitudeRef in a GPS IFD.
    const QString name = d.name.empty() ? QStringLiteral("a tag no table names") : Utf8(d.name);
    QString text;
    text += QStringLiteral("Entry %1 at %2\n").arg(d.number).arg(Position(d.position, hex));
    text += QStringLiteral("Tag %1 (%2): %3\n").arg(e.Tag).arg(QString::number(e.Tag, 16).toUpper()).arg(name);
    text += QStringLiteral("Type %1: %2\n").arg(e.FieldType).arg(QString::fromLatin1(type.data()));
    text += QStringLiteral("Count %1\n").arg(e.Count);
    text += d.valuesInside ? QStringLiteral("Values inside the entry, at %1").arg(Position(d.values.valuePosition, hex))
                           : QStringLiteral("Values at %1").arg(Position(d.values.valuePosition, hex));
    return text;
}

QString EntryValuesText(const EntryValueList& v, uint64_t count, uint16_t fieldType) {
    if (v.kind == ValueKind::None) return QStringLiteral("The values cannot be shown: ") + QString::fromLatin1(v.error ? v.error : "");
    // Bytes of no type of their own are shown as bytes, with their characters beside them.
    if (fieldType == kTypeUndefined) {
        QString text = HexDumpText(v.bytes, 0, false);
        if (v.truncated) text += QStringLiteral("\n… %1 bytes in all; the first 64 KiB of them are shown").arg(count);
        return text;
    }
    QStringList lines;
    for (std::size_t i = 0; i < ValueCount(v); ++i) lines << QStringLiteral("%1: %2").arg(i + 1).arg(ValueLine(v, i));
    if (v.truncated) lines << QStringLiteral("… %1 values in all; the first 64 KiB of them are shown").arg(count);
    return lines.join(QLatin1Char('\n'));
}

QString EntryWindowTitle(const QString& file, int32_t page, const QString& directory, const EntryDetails& d) {
    QString where = QStringLiteral("%1, page %2").arg(file).arg(page);
    if (!directory.isEmpty()) where += QStringLiteral(", ") + directory;
    const QString name = d.name.empty() ? QStringLiteral("tag %1").arg(d.entry.Tag) : Utf8(d.name);
    return QStringLiteral("Brellix entry: %1, entry %2 (%3)").arg(where).arg(d.number).arg(name);
}

TformEntry::TformEntry(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("formEntry"));
    setWindowTitle(QStringLiteral("Brellix entry"));
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(640, 480);
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    auto* layout = new QVBoxLayout(this);
    Fields = new QLabel(this);
    Fields->setObjectName(QStringLiteral("Fields"));
    Fields->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(Fields);
    layout->addWidget(new QLabel(QStringLiteral("Values"), this));
    Values = AddTextPane(this, layout, QStringLiteral("Values"), fixed, QPlainTextEdit::WidgetWidth);
    MeaningCaption = new QLabel(QStringLiteral("Meaning"), this);
    layout->addWidget(MeaningCaption);
    Meaning = AddTextPane(this, layout, QStringLiteral("Meaning"), fixed, QPlainTextEdit::NoWrap);
    layout->addWidget(new QLabel(QStringLiteral("Bytes (the entry, then its values)"), this));
    Bytes = AddTextPane(this, layout, QStringLiteral("Bytes"), fixed, QPlainTextEdit::NoWrap);
    directories_ = new QVBoxLayout;
    layout->addLayout(directories_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    CloseButton = new QPushButton(QStringLiteral("Close"), this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    CloseButton->setDefault(true);
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);
    buttons->addWidget(CloseButton);
    layout->addLayout(buttons);
}

QString MeaningText(const EntryDetails& d) {
    if (!d.meaning) return {};
    const QString text = Utf8(*d.meaning);
    return d.entry.Tag == tag::kXMP ? IndentedXml(text) : text;
}

QString IndentedXml(const QString& xml) {
    // Written out by hand from the reader's tokens: Qt's own writer renames
    // namespace prefixes and adds a declaration, and the packet must read as the file holds it.
    const auto escaped = [](QString text) {
        return text.replace(QLatin1Char('&'), QStringLiteral("&amp;")).replace(QLatin1Char('<'), QStringLiteral("&lt;"))
            .replace(QLatin1Char('>'), QStringLiteral("&gt;")).replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    };
    QXmlStreamReader reader(xml);
    reader.setNamespaceProcessing(false);
    QString out, text;
    int depth = 0;
    bool leaf = false;  // the element just opened holds no element yet
    const auto line = [&](int indent) {
        if (!out.isEmpty()) out += QLatin1Char('\n');
        out += QString(2 * indent, QLatin1Char(' '));
    };
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
            case QXmlStreamReader::StartElement: {
                line(depth++);
                out += QLatin1Char('<') + reader.qualifiedName().toString();
                for (const QXmlStreamAttribute& a : reader.attributes())
                    out += QLatin1Char(' ') + a.qualifiedName().toString() + QStringLiteral("=\"") + escaped(a.value().toString()) + QLatin1Char('"');
                out += QLatin1Char('>');
                leaf = true;
                text.clear();
                break;
            }
            case QXmlStreamReader::EndElement:
                --depth;
                if (!leaf) line(depth);
                out += escaped(text.trimmed()) + QStringLiteral("</") + reader.qualifiedName().toString() + QLatin1Char('>');
                text.clear();
                leaf = false;
                break;
            case QXmlStreamReader::Characters:
                if (!reader.isWhitespace()) text += reader.text();
                break;
            case QXmlStreamReader::ProcessingInstruction:
                line(depth);
                out += QStringLiteral("<?") + reader.processingInstructionTarget().toString() + QLatin1Char(' ') +
                       reader.processingInstructionData().toString() + QStringLiteral("?>");
                leaf = false;
                break;
            case QXmlStreamReader::Comment:
                line(depth);
                out += QStringLiteral("<!--") + reader.text().toString() + QStringLiteral("-->");
                leaf = false;
                break;
            default: break;
        }
    }
    // A packet that is no well-formed XML is shown as it stands.
    return reader.hasError() ? xml : out;
}

void TformEntry::ShowEntry(const EntryDetails& d, const TiffLayout& layout, bool hex, const QString& title) {
    setWindowTitle(title);
    Fields->setText(EntryFieldsText(d, layout, hex));
    Values->setPlainText(EntryValuesText(d.values, d.entry.Count, d.entry.FieldType));
    const QString meaning = MeaningText(d);
    Meaning->setPlainText(meaning);
    Meaning->setVisible(!meaning.isEmpty());
    MeaningCaption->setVisible(!meaning.isEmpty());
    QString bytes = HexDumpText(d.entryBytes, d.position, hex);
    if (!d.valuesInside && !d.values.bytes.empty()) bytes += QStringLiteral("\n\n") + HexDumpText(d.values.bytes, d.values.valuePosition, hex);
    Bytes->setPlainText(bytes);
    ShowDirectoryButtons(d.directories, hex);
    show();
    raise();
    activateWindow();
    if (Hook()) {
        Hook()(*this);
        close();
    }
}

void TformEntry::ShowDirectoryButtons(const std::vector<DirectoryStep>& directories, bool hex) {
    qDeleteAll(DirectoryButtons);
    DirectoryButtons.clear();
    for (const DirectoryStep& step : directories) {
        const std::string name = DirectoryName(step);
        auto* button = new QPushButton(QStringLiteral("List the %1 at %2").arg(QString::fromStdString(name)).arg(Position(step.offset, hex)), this);
        connect(button, &QPushButton::clicked, this, [this, step] { emit DirectoryChosen(step); });
        directories_->addWidget(button);
        DirectoryButtons.push_back(button);
    }
}

}  // namespace brellix::ui
