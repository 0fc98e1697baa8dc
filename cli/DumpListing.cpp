#include "cli/DumpListing.h"

#include <cstdio>
#include <exception>

#include "cli/InputFile.h"
#include "cli/JsonListingView.h"
#include "cli/Notes.h"
#include "cli/TableListingView.h"
#include "tiff/facts/model/DirectoryTree.h"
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
        const TiffLayout& layout = document_.Listed().Layout;
        const int last = o_.all ? document_.PageCount() : o_.page;
        for (int page = first; page <= last; ++page) {
            if (page != 1) {
                view_.ExpectPage(page);
                document_.ShowPage(page);
            }
            const uint64_t ifd = document_.PageOffset(page);
            if (o_.values) view_.WriteEntries(file, layout, ifd, DirectoryKind::Page);
            if (o_.subIfds) {
                DirectoryTree tree(file, layout, document_.Listed().Chain);
                DirectoryPath path;
                Directories(tree, page, ifd, path);
            }
            view_.EndObject();
            if (!out_.Checkpoint()) return std::nullopt;
        }
        view_.EndDocument();
        return std::nullopt;
    }

private:
    // `, "subIfds": [...]` for the IFD at `ifd`, each directory listed in turn.
    void Directories(DirectoryTree& tree, int page, uint64_t ifd, DirectoryPath& path) {
        view_.BeginSubIfds();
        for (const DirectoryNode& node : tree.Children(ifd)) {
            if (node.state != DirectoryState::Listed) {
                view_.WriteUnlistedDirectory(node);
                continue;
            }
            path.push_back(node.step);
            view_.ExpectDirectory(node.step);
            document_.ShowDirectory(page, path);
            if (o_.values)
                view_.WriteEntries(files_.Source(), document_.Listed().Layout, node.step.offset, KindOfPointer(node.step.tag));
            if (KindOfPointer(node.step.tag) == DirectoryKind::Gps)
                view_.WriteGpsPosition(files_.Source(), document_.Listed().Layout, node.step.offset);
            Directories(tree, page, node.step.offset, path);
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
            if (o_.subIfds) {
                DirectoryTree tree(files_.Source(), document_.Listed().Layout, document_.Listed().Chain);
                DirectoryPath path;
                Directories(tree, page, document_.PageOffset(page), path);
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

    // Each directory the IFD at `ifd` points to, as a table of its own under a title.
    void Directories(DirectoryTree& tree, int page, uint64_t ifd, DirectoryPath& path) {
        for (const DirectoryNode& node : tree.Children(ifd)) {
            path.push_back(node.step);
            const std::string title = "Page " + std::to_string(page) + ", " + DirectoryPathText(path) + " (tag " +
                                      std::to_string(node.step.tag) + ")";
            if (node.state != DirectoryState::Listed) {
                out_.Text() += '\n' + title + ": " + DirectoryStateName(node.state) + '\n';
                path.pop_back();
                continue;
            }
            view_.Begin(title, false, KindOfPointer(node.step.tag));
            document_.ShowDirectory(page, path);
            if (view_.AnotherListing()) document_.ShowDirectory(page, path);
            Directories(tree, page, node.step.offset, path);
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
};

}  // namespace

int Fail(const std::string& message) {
    std::fputs(NoteLine(message).c_str(), stderr);
    return kExitUsage;
}

FileProblem NotTiff(const HeaderDiagnosis& why) {
    // A sound header whose first IFD lies beyond the end: the rest of the file is missing.
    if (why.fault == HeaderFault::FirstIfdOutside) return FileProblem{"cut-short", "a TIFF file cut short: " + why.reason};
    return FileProblem{"not-tiff", "not a TIFF file: " + (why.reason.empty() ? std::string("its header cannot be read") : why.reason)};
}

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
