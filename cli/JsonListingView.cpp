#include "cli/JsonListingView.h"

#include <charconv>

#include "cli/CellText.h"
#include "cli/ValueText.h"
#include "tiff/facts/model/DirectoryKind.h"
#include "tiff/facts/read/IfdReader.h"
#include "tiff/facts/read/IfdValues.h"
#include "tiff/facts/names/GpsMeaning.h"
#include "tiff/facts/names/TagRegistry.h"
#include "tiff/facts/names/ValueMeaning.h"
#include "tiff/listing/DisplayText.h"
#include "tiff/listing/NumberText.h"

namespace brellix::cli {
namespace {

// The picture the window's toolbar shows on a page button, by the numbers of
// its image list (a disabled button has a grey one): the JSON's "image".
int ButtonPicture(PageButton button, bool enabled) {
    if (button == PageButton::Next) return enabled ? 12 : 14;
    return enabled ? 11 : 13;
}

void AppendButton(std::string& out, PageButton button, bool enabled) {
    out += button == PageButton::Next ? "\"next\": {\"enabled\": " : "\"previous\": {\"enabled\": ";
    out += enabled ? "true" : "false";
    out += ", \"image\": ";
    AppendJsonNumber(out, static_cast<uint64_t>(ButtonPicture(button, enabled)));
    out += '}';
}

void AppendStep(std::string& out, const DirectoryStep& step) {
    out += "{\"tag\": ";
    AppendJsonNumber(out, step.tag);
    out += ", \"index\": ";
    AppendJsonNumber(out, step.index);
    out += ", \"offset\": ";
    AppendJsonNumber(out, step.offset);
    out += ", \"kind\": \"";
    out += DirectoryKindName(KindOfPointer(step.tag));
    out += '"';
    if (step.chain > 0) {
        out += ", \"chain\": ";
        AppendJsonNumber(out, step.chain);
    }
}

// `, "alsoReached": [{"ifd": ..., "position": ..., "by": "next"}]` when there are any.
void AppendOtherReaches(std::string& out, const std::vector<OtherReach>& reaches) {
    if (reaches.empty()) return;
    out += ", \"alsoReached\": [";
    for (std::size_t i = 0; i < reaches.size(); ++i) {
        out += i == 0 ? "{\"ifd\": " : ", {\"ifd\": ";
        AppendJsonNumber(out, reaches[i].ifd);
        out += ", \"position\": ";
        AppendJsonNumber(out, reaches[i].position);
        out += reaches[i].how == ReachKind::Next ? ", \"by\": \"next\"}" : ", \"by\": \"pointer\"}";
    }
    out += ']';
}

}  // namespace

void JsonListingView::ExpectPage(int page) {
    expecting_ = Expecting::Page;
    page_ = page;
}

void JsonListingView::ExpectDirectory(const DirectoryStep& step, std::vector<OtherReach> alsoReached) {
    expecting_ = Expecting::Directory;
    step_ = step;
    alsoReached_ = std::move(alsoReached);
}

void AppendJsonFileHead(std::string& out, std::string_view path) {
    out += "{\"schemaVersion\": ";
    AppendJsonNumber(out, kJsonSchemaVersion);
    out += ", ";
    AppendJsonFileName(out, path);
}

void JsonListingView::WriteDocumentStart() {
    if (started_) return;
    started_ = true;
    std::string& out = out_.Text();
    const ListedDocument& listed = document_->Listed();
    AppendJsonFileHead(out, document_->FileName());
    out += ", \"format\": \"";
    out += FormatName(listed.Layout.format);
    out += "\", \"byteOrder\": ";
    AppendJsonString(out, document_->ByteOrderText());
    out += ", \"pageCount\": ";
    AppendJsonNumber(out, static_cast<uint64_t>(document_->PageCount()));
    out += ", \"pageOffsets\": [";
    for (std::size_t k = 0; k < document_->PageOffsets().size(); ++k) {
        if (k > 0) out += ", ";
        AppendJsonNumber(out, document_->PageOffsets()[k]);
    }
    out += "], \"chainEnd\": \"";
    out += ChainEndName(listed.Chain.end);
    out += "\", \"pages\": [";
    firstInArray_.assign(1, true);
}

void JsonListingView::Separate() {
    if (!firstInArray_.back()) out_.Text() += ", ";
    firstInArray_.back() = false;
}

void JsonListingView::BeginRows(const ListingFacts& facts) {
    if (expecting_ == Expecting::Nothing) return;
    WriteDocumentStart();
    Separate();
    std::string& out = out_.Text();
    if (expecting_ == Expecting::Page) {
        out += "{\"page\": ";
        AppendJsonNumber(out, static_cast<uint64_t>(page_));
        out += ", \"offset\": ";
        AppendJsonNumber(out, document_->PageOffset(page_));
        out += ", \"kind\": \"Page\", \"status\": [";
        for (std::size_t k = 0; k < status_.size(); ++k) {
            if (k > 0) out += ", ";
            if (k == 0) AppendJsonPath(out, status_[k]);  // the first names the file
            else AppendJsonString(out, status_[k]);
        }
        out += "], ";
        AppendButton(out, PageButton::Previous, previous_);
        out += ", ";
        AppendButton(out, PageButton::Next, next_);
    } else {
        AppendStep(out, step_);
        AppendOtherReaches(out, alsoReached_);
    }
    out += facts.complete ? ", \"complete\": true" : ", \"complete\": false";
    out += ", \"rows\": [";
    firstRow_ = true;
}

void JsonListingView::AddRow(const ListingRow& row) {
    if (expecting_ == Expecting::Nothing) return;
    std::string& out = scratch_;
    out.clear();
    if (!firstRow_) out += ", ";
    firstRow_ = false;
    out += '[';
    AppendJsonCell(out, row, 0);
    for (int k = 0; k < row.SubItemCount(); ++k) {
        out += ", ";
        AppendJsonCell(out, row, k + 1);
    }
    out += ']';
    out_.Put(out);
    out_.Checkpoint();
}

namespace {

// A number cell: the number's text as a JSON string.
char* WriteNumberCell(char* p, uint64_t value, std::size_t width, bool hex) {
    *p++ = '"';
    p = WritePosition(p, value, hex, width);
    *p++ = '"';
    return p;
}

char* Comma(char* p) {
    p[0] = ',';
    p[1] = ' ';
    return p + 2;
}

}  // namespace

void JsonListingView::AddTagCells(const TagRowCells& cells, const TiffEntry& entry, uint64_t) {
    if (expecting_ == Expecting::Nothing) return;
    if (tags_ && !tags_->Includes(ListedKind(), entry.Tag)) return;
    // Number, position, tag, value, count and value position: at most 20 digits and two quotes each.
    constexpr std::size_t kNumbers = 6 * (20 + 2), kMarks = 2 + 2 + 7 * 2 + kCutMark.size();
    char* const start = out_.Room(kNumbers + kMarks + JsonStringBound(cells.label.size()) +
                                  JsonStringBound(cells.text.size()) + JsonStringBound(cells.type.size()));
    char* p = start;
    if (!firstRow_) p = Comma(p);
    firstRow_ = false;
    *p++ = '[';
    p = WriteNumberCell(p, cells.number, DecimalWidth(cells.number), false);
    p = WriteNumberCell(Comma(p), cells.position, PositionWidth(cells.position, hex_), hex_);
    p = WriteNumberCell(Comma(p), cells.tag, PositionWidth(cells.tag, hex_), hex_);
    p = WriteJsonString(Comma(p), cells.label);
    p = Comma(p);
    switch (cells.valueForm) {
        case TagRowCells::Form::Text:
            p = WriteJsonString(p, cells.text, true);
            if (cells.cut) p = std::copy(kCutMark.begin(), kCutMark.end(), p);
            *p++ = '"';
            break;
        case TagRowCells::Form::Signed32: {
            const auto bits = static_cast<uint32_t>(cells.value);
            *p++ = '"';
            p = WriteSigned32(p, bits, Signed32Width(bits));
            *p++ = '"';
            break;
        }
        case TagRowCells::Form::Unsigned: p = WriteNumberCell(p, cells.value, DecimalWidth(cells.value), false); break;
    }
    if (!cells.endsAfterValue) {
        p = WriteJsonString(Comma(p), cells.type);
        p = Comma(p);
        if (cells.countSigned) {
            const auto bits = static_cast<uint32_t>(cells.count);
            *p++ = '"';
            p = WriteSigned32(p, bits, Signed32Width(bits));
            *p++ = '"';
        } else {
            p = WriteNumberCell(p, cells.count, DecimalWidth(cells.count), false);
        }
        p = WriteNumberCell(Comma(p), cells.valuePosition, PositionWidth(cells.valuePosition, hex_), hex_);
    }
    *p++ = ']';
    out_.Commit(p);
    out_.Checkpoint();
}

void JsonListingView::EndRows() {
    if (expecting_ == Expecting::Nothing) return;
    out_.Put("]");
    expecting_ = Expecting::Nothing;
}

void JsonListingView::WriteEntries(ByteSource& file, const TiffLayout& layout, uint64_t ifd, DirectoryKind kind) {
    std::string& out = out_.Text();
    out += ", \"entries\": [";
    IfdReader reader(file, layout, ifd);
    IfdValues others(file, layout, ifd);
    bool first = true;
    reader.ForEach([&](const TiffEntry& entry, uint64_t position, uint64_t number) {
        if (tags_ && !tags_->Includes(kind, entry.Tag)) return;
        if (!first) out += ", ";
        first = false;
        ReadEntryValues(file, layout, entry, position, values_);
        out += "{\"number\": ";
        AppendJsonNumber(out, number);
        out += ", \"position\": ";
        AppendJsonNumber(out, position);
        out += ", \"tag\": ";
        AppendJsonNumber(out, entry.Tag);
        out += ", \"name\": ";
        if (const TagDefinition* tag = NamedTag(kind, entry.Tag)) AppendJsonString(out, tag->name);
        else out += "null";
        out += ", \"type\": ";
        AppendJsonNumber(out, entry.FieldType);
        out += ", \"typeName\": ";
        const std::string_view typeName = FieldTypeStandardName(entry.FieldType, layout.IsBig());
        if (typeName.empty()) out += "null";
        else AppendJsonString(out, typeName);
        out += ", \"count\": ";
        AppendJsonNumber(out, entry.Count);
        out += ", \"valuePosition\": ";
        AppendJsonNumber(out, values_.valuePosition);
        out += ", ";
        AppendJsonValues(out, values_);
        if (const auto text = ValueMeaning(layout, kind, entry, values_, others)) {
            out += ", \"text\": ";
            AppendJsonUtf8(out, *text);
        }
        out += '}';
        out_.Checkpoint();
    });
    out += ']';
}

void JsonListingView::WriteGpsPosition(ByteSource& file, const TiffLayout& layout, uint64_t ifd) {
    IfdValues gps(file, layout, ifd);
    const meaning::GpsPosition position = meaning::ReadGpsPosition(gps);
    std::string& out = out_.Text();
    const auto append = [&](const char* key, const std::optional<double>& value) {
        out += key;
        if (!value) {
            out += "null";
            return;
        }
        char buf[32];
        out.append(buf, std::to_chars(buf, buf + sizeof buf, *value).ptr);
    };
    append(", \"latitude\": ", position.latitude);
    append(", \"longitude\": ", position.longitude);
    append(", \"altitude\": ", position.altitude);
}

void JsonListingView::BeginSubIfds() {
    out_.Text() += ", \"subIfds\": [";
    firstInArray_.push_back(true);
}

void JsonListingView::WriteUnlistedDirectory(const DirectoryReach& reach, int32_t listedOnPage) {
    Separate();
    std::string& out = out_.Text();
    AppendStep(out, reach.step);
    out += ", \"error\": \"";
    out += DirectoryStateName(reach.state);
    out += '"';
    if (reach.state == DirectoryState::Shared) {
        out += ", \"listedOnPage\": ";
        AppendJsonNumber(out, static_cast<uint64_t>(listedOnPage));
    }
    out += '}';
}

void JsonListingView::EndSubIfds() {
    out_.Text() += ']';
    firstInArray_.pop_back();
}

void JsonListingView::EndObject() { out_.Text() += '}'; }

void JsonListingView::EndDocument() {
    WriteDocumentStart();
    out_.Text() += "]}";
    if (lineEnd_) out_.Text() += '\n';
}

}  // namespace brellix::cli
