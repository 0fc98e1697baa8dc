#include "cli/CsvListing.h"

#include "cli/DumpListing.h"
#include "cli/Notes.h"
#include "cli/ValueText.h"
#include "tiff/facts/model/FileStructure.h"
#include "tiff/facts/names/TagRegistry.h"
#include "tiff/facts/read/EntryValues.h"
#include "tiff/facts/read/HeaderDiagnosis.h"
#include "tiff/facts/read/IfdReader.h"
#include "tiff/facts/read/PageChain.h"
#include "tiff/facts/read/Utf8.h"
#include "tiff/listing/DisplayText.h"
#include "tiff/listing/NumberText.h"

namespace brellix::cli {
namespace {

// Appends a field, quoted when it holds a comma, a quote or a line end, its quotes doubled.
void AppendField(std::string& out, std::string_view field) {
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += field;
        return;
    }
    out += '"';
    for (char c : field) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

// The directory's place from its page: "Page", then each step by its kind
// ("Page/Exif/Interop", "Page/GPS"), SubIFDs and other IFDs with their number
// among the pointer's offsets ("Page/SubIFD 2") and the IFDs chained after a
// SubIFD with how far ("Page/SubIFD 1+1").
std::string DirectoryName(const DirectoryPath& path) {
    std::string name = "Page";
    for (const DirectoryStep& step : path) {
        const DirectoryKind kind = KindOfPointer(step.tag);
        name += '/';
        name += DirectoryKindName(kind);
        if (kind == DirectoryKind::SubIfd || kind == DirectoryKind::Other || step.index > 0) {
            name += ' ';
            name += UnsignedChars(step.index + 1).View();
        }
        if (step.chain > 0) {
            name += '+';
            name += UnsignedChars(step.chain).View();
        }
    }
    return name;
}

// The values as text: an ASCII value's strings as they read (UTF-8 when they
// are, otherwise their Latin-1 characters; control codes as "\xNN", the NULs
// between strings too), any other as the table's values column writes them.
std::string ValueText(const EntryValueList& values, uint64_t count) {
    if (values.kind != ValueKind::Text) return ValuesColumnText(values, count);
    std::string text;
    for (std::size_t i = 0; i < values.strings.size(); ++i) {
        if (i > 0) text += "\\x00";
        const std::string& s = values.strings[i];
        if (IsWellFormedUtf8(s)) AppendNameBytes(text, s);
        else AppendCellDisplay(text, s);
    }
    if (values.truncated) text += kCutMark;
    return text;
}

class CsvWriter {
public:
    CsvWriter(const std::string& name, ByteSource& file, const DumpOptions& options, const FileChain& chain,
              OutputBuffer& out, std::string& notes)
        : o_(options), name_(name), file_(file), layout_(chain.header.layout), chain_(chain.chain), out_(out), notes_(notes) {
        AppendNameBytes(fileField_, name);  // the name's own bytes, as the other text outputs write it
        std::string quoted;
        AppendField(quoted, fileField_);
        fileField_ = quoted;
        if (o_.subIfds) model_ = ReadFileStructure(file, {}, ModelParts::Directories);
    }

    void Page(int page) {
        const uint64_t ifd = chain_.offsets[static_cast<std::size_t>(page - 1)];
        const bool complete = Directory(page, ifd, DirectoryKind::Page, "Page");
        if (!complete) notes_ += NoteLine(name_, "page " + std::to_string(page) + ": " + cut_);
        if (!model_) return;
        DirectoryPath path;
        if (const auto index = model_->IndexOf(ifd)) Directories(page, *index, path);
    }

private:
    // The directories directory `d` of the model lists, each once in the file, depth first.
    void Directories(int page, std::size_t d, DirectoryPath& path) {
        for (const DirectoryReach& reach : model_->Children(d)) {
            if (reach.state != DirectoryState::Listed) continue;
            path.push_back(reach.step);
            Directory(page, reach.step.offset, KindOfPointer(reach.step.tag), DirectoryName(path));
            Directories(page, static_cast<std::size_t>(reach.directory), path);
            path.pop_back();
        }
    }

    // The rows of one directory; false when its entries are not all in the file.
    bool Directory(int page, uint64_t ifd, DirectoryKind kind, const std::string& directory) {
        IfdReader reader(file_, layout_, ifd);
        reader.ForEach([&](const TiffEntry& entry, uint64_t position, uint64_t number) {
            if (o_.tags && !o_.tags->Includes(kind, entry.Tag)) return;
            ReadEntryValues(file_, layout_, entry, position, values_);
            std::string& row = out_.Text();
            row += fileField_;
            row += ',';
            row += UnsignedChars(static_cast<uint64_t>(page)).View();
            row += ',';
            AppendField(row, directory);
            row += ',';
            row += UnsignedChars(number).View();
            row += ',';
            row += PositionChars(position, o_.hex).View();
            row += ',';
            row += PositionChars(entry.Tag, o_.hex).View();
            row += ',';
            if (const TagDefinition* tag = NamedTag(kind, entry.Tag)) row += tag->name;
            row += ',';
            const std::string_view type = FieldTypeStandardName(entry.FieldType, layout_.IsBig());
            if (type.empty()) row += UnsignedChars(entry.FieldType).View();
            else row += type;
            row += ',';
            row += UnsignedChars(entry.Count).View();
            row += ',';
            row += PositionChars(values_.valuePosition, o_.hex).View();
            row += ',';
            AppendField(row, ValueText(values_, entry.Count));
            row += '\n';
            out_.Checkpoint();
        });
        if (reader.Complete()) return true;
        cut_ = CutShortText(reader);  // the table's and the window's words
        return false;
    }

    const DumpOptions& o_;
    const std::string& name_;
    ByteSource& file_;
    TiffLayout layout_;
    const PageChain& chain_;
    OutputBuffer& out_;
    std::string& notes_;
    std::string fileField_;
    std::string cut_;
    std::optional<FileStructure> model_;  // with --subifds: the directories of the whole file, each once
    EntryValueList values_;
};

}  // namespace

std::string CsvHeader() { return "file,page,directory,entry,position,tag,name,type,count,valuePosition,value\n"; }

std::optional<FileProblem> WriteCsvRows(const std::string& name, const std::shared_ptr<ByteSource>& source,
                                        const DumpOptions& options, OutputBuffer& out, std::string& notes) {
    const auto chain = ReadFileChain(*source);
    if (!chain) return NotTiff(*source);
    const int32_t pages = static_cast<int32_t>(chain->chain.offsets.size());
    if (const auto missing = NoSuchPage(options, name, pages)) return missing;
    CsvWriter writer(name, *source, options, *chain, out, notes);
    const int first = options.all ? 1 : options.page;
    const int last = options.all ? pages : options.page;
    for (int page = first; page <= last; ++page) writer.Page(page);
    return std::nullopt;
}

}  // namespace brellix::cli
