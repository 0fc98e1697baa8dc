#include "cli/DumpListing.h"

#include <cstdio>
#include <exception>

#include "cli/InputFile.h"
#include "cli/JsonListingView.h"
#include "cli/Notes.h"
#include "cli/TableListingView.h"
#include "tiff/facts/model/FileStructure.h"
#include "tiff/facts/read/FileByteSource.h"
#include "tiff/facts/read/HeaderDiagnosis.h"

namespace brellix::cli {
namespace {

std::string PagesText(int32_t pages) { return std::to_string(pages) + (pages == 1 ? " page" : " pages"); }

}  // namespace

std::optional<FileProblem> NoSuchPage(const DumpOptions& o, const std::string& name, int32_t pages) {
    if (o.all || o.page <= pages) return std::nullopt;
    return FileProblem{"no-such-page",
                       "page " + std::to_string(o.page) + " does not exist: " + name + " has " + PagesText(pages)};
}

namespace {

// The directories of the whole file, each once, for --subifds: read once a file.
std::optional<FileStructure> ReadDirectories(const DumpOptions& o, ByteSource& file) {
    if (!o.subIfds) return std::nullopt;
    return ReadFileStructure(file, {}, ModelParts::Directories);
}

// The index of the page's directory in the model.
std::size_t PageDirectory(const FileStructure& model, uint64_t ifd) { return model.IndexOf(ifd).value_or(0); }

// The other pointers that reach a listed directory, where they are.
std::vector<OtherReach> OtherReachesOf(const FileStructure& model, int32_t directory) {
    std::vector<OtherReach> others;
    for (const DirectoryReach* r : model.OtherReaches(static_cast<std::size_t>(directory)))
        if (r->from >= 0) others.push_back({model.directories[static_cast<std::size_t>(r->from)].offset, r->field, r->how});
    return others;
}

// ", also the next of SubIFD 1 at 1020": what the table's title says of the other pointers to a directory.
std::string OtherReachesText(const FileStructure& model, int32_t directory) {
    std::string text;
    for (const DirectoryReach* r : model.OtherReaches(static_cast<std::size_t>(directory))) {
        if (r->from < 0) continue;
        const DirectoryFacts& holder = model.directories[static_cast<std::size_t>(r->from)];
        const std::string name = holder.parent < 0 ? "page " + std::to_string(holder.page) : DirectoryName(holder.step);
        text += r->how == ReachKind::Next ? ", also the next of " : ", also reached from ";
        text += name + " at " + std::to_string(holder.offset);
    }
    return text;
}

class JsonLister {
public:
    JsonLister(const DumpOptions& options, const std::string& name, const std::shared_ptr<ByteSource>& source,
               OutputBuffer& out, bool lineEnd)
        : o_(options), name_(name), files_(name, source), out_(out), view_(out, options.hex) {
        view_.Attach(document_);
        view_.EndLine(lineEnd);
        view_.OnlyTags(options.tags.get());
    }

    std::optional<FileProblem> Run() {
        const int first = o_.all ? 1 : o_.page;
        if (first == 1) view_.ExpectPage(1);  // the opening lists page 1
        if (document_.OpenTiffFile(name_) != OpenOutcome::Listed) return NotTiff(document_.Refusal());
        if (const auto missing = NoSuchPage(o_, name_, document_.PageCount())) return missing;
        ByteSource& file = files_.Source();
        model_ = ReadDirectories(o_, file);
        const TiffLayout& layout = document_.Listed().Layout;
        const int last = o_.all ? document_.PageCount() : o_.page;
        for (int page = first; page <= last; ++page) {
            if (page != 1) {
                view_.ExpectPage(page);
                document_.ShowPage(page);
            }
            const uint64_t ifd = document_.PageOffset(page);
            if (o_.values) view_.WriteEntries(file, layout, ifd, DirectoryKind::Page);
            if (model_) {
                DirectoryPath path;
                Directories(page, PageDirectory(*model_, ifd), path);
            }
            view_.EndObject();
            if (!out_.Checkpoint()) return std::nullopt;
        }
        view_.EndDocument();
        return std::nullopt;
    }

private:
    // `, "subIfds": [...]` for directory `d` of the model, each directory listed in turn.
    void Directories(int page, std::size_t d, DirectoryPath& path) {
        view_.BeginSubIfds();
        for (const DirectoryReach& reach : model_->Children(d)) {
            if (reach.state == DirectoryState::Member) continue;  // listed as a member of its SubIFDs array
            if (reach.state != DirectoryState::Listed) {
                view_.WriteUnlistedDirectory(reach, model_->PageOf(reach));
                continue;
            }
            path.push_back(reach.step);
            view_.ExpectDirectory(reach.step, OtherReachesOf(*model_, reach.directory));
            document_.ShowDirectory(page, path);
            if (o_.values)
                view_.WriteEntries(files_.Source(), document_.Listed().Layout, reach.step.offset, KindOfPointer(reach.step.tag));
            if (KindOfPointer(reach.step.tag) == DirectoryKind::Gps)
                view_.WriteGpsPosition(files_.Source(), document_.Listed().Layout, reach.step.offset);
            Directories(page, static_cast<std::size_t>(reach.directory), path);
            view_.EndObject();
            path.pop_back();
        }
        view_.EndSubIfds();
    }

    const DumpOptions& o_;
    const std::string& name_;
    OpenedFile files_;
    OutputBuffer& out_;
    JsonListingView view_;
    TiffDocument document_{view_, files_};
    std::optional<FileStructure> model_;
};

class TableLister {
public:
    TableLister(const DumpOptions& options, const std::string& name, const std::shared_ptr<ByteSource>& source,
                OutputBuffer& out, std::string& notes)
        : o_(options), name_(name), files_(name, source), out_(out), notes_(notes), view_(out, options.hex) {
        view_.OnlyTags(options.tags.get());
    }

    std::optional<FileProblem> Run() {
        const int first = o_.all ? 1 : o_.page;
        // The opening lists page 1, which makes its table when it is listed first.
        const bool listedByOpening = first == 1;
        if (listedByOpening) view_.Begin("", true);
        if (o_.values) view_.ShowValues(files_.Source(), document_);
        if (document_.OpenTiffFile(name_) != OpenOutcome::Listed) return NotTiff(document_.Refusal());
        if (const auto missing = NoSuchPage(o_, name_, document_.PageCount())) return missing;
        model_ = ReadDirectories(o_, files_.Source());
        const int last = o_.all ? document_.PageCount() : o_.page;
        bool firstTable = true;
        for (int page = first; page <= last; ++page) {
            if (page != 1 || !listedByOpening) {
                view_.Begin("", firstTable);
                document_.ShowPage(page);
            }
            if (view_.AnotherListing()) document_.ShowPage(page);
            firstTable = false;
            NoteWhenCut(page);
            if (model_) {
                DirectoryPath path;
                Directories(page, PageDirectory(*model_, document_.PageOffset(page)), path);
            }
            if (!out_.Checkpoint()) return std::nullopt;
        }
        return std::nullopt;
    }

private:
    // A page whose entries are not all in the file: one line on standard error.
    void NoteWhenCut(int page) {
        if (view_.Complete()) return;
        notes_ += NoteLine(name_, "page " + std::to_string(page) + ": " + view_.Status()[2]);
    }

    // Each directory that directory `d` of the model points to, as a table of its own under a title.
    void Directories(int page, std::size_t d, DirectoryPath& path) {
        for (const DirectoryReach& reach : model_->Children(d)) {
            if (reach.state == DirectoryState::Member) continue;  // listed as a member of its SubIFDs array
            path.push_back(reach.step);
            std::string title = "Page " + std::to_string(page) + ", " + DirectoryPathText(path) + " (tag " +
                                std::to_string(reach.step.tag) + ")";
            if (reach.state != DirectoryState::Listed) {
                title += std::string(": ") + DirectoryStateName(reach.state);
                if (reach.state == DirectoryState::Shared)
                    title += ", listed under page " + std::to_string(model_->PageOf(reach));
                out_.Text() += '\n' + title + '\n';
                path.pop_back();
                continue;
            }
            view_.Begin(title + OtherReachesText(*model_, reach.directory), false, KindOfPointer(reach.step.tag));
            document_.ShowDirectory(page, path);
            if (view_.AnotherListing()) document_.ShowDirectory(page, path);
            Directories(page, static_cast<std::size_t>(reach.directory), path);
            path.pop_back();
        }
    }

    const DumpOptions& o_;
    const std::string& name_;
    OpenedFile files_;
    OutputBuffer& out_;
    std::string& notes_;
    TableListingView view_;
    TiffDocument document_{view_, files_};
    std::optional<FileStructure> model_;
};

}  // namespace

int Fail(const std::string& message) {
    std::fputs(NoteLine(message).c_str(), stderr);
    return kExitUsage;
}

FileProblem NotTiff(const HeaderDiagnosis& why) { return FileProblem{RefusalCode(why), RefusalText(why)}; }

FileProblem NotTiff(ByteSource& file) { return NotTiff(DiagnoseHeader(file)); }

std::optional<FileProblem> ListFile(const std::string& name, const std::shared_ptr<ByteSource>& source,
                                    const DumpOptions& options, OutputBuffer& out, std::string& notes, bool inJsonArray) {
    if (options.AnyJson()) return JsonLister(options, name, source, out, !inJsonArray).Run();
    return TableLister(options, name, source, out, notes).Run();
}

std::optional<int> OpenForListing(TiffDocument& document, const DumpOptions& o) {
    const std::string& file = o.operands.front();
    try {
        if (document.OpenTiffFile(file) != OpenOutcome::Listed) {
            std::fputs(NoteLine(file, NotTiff(document.Refusal()).message).c_str(), stderr);
            return kExitRejected;
        }
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    if (const auto missing = NoSuchPage(o, file, document.PageCount())) return Fail(missing->message);
    return std::nullopt;
}

}  // namespace brellix::cli
