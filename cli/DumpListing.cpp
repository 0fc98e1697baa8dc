#include "cli/DumpListing.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>

#include "cli/JsonListingView.h"
#include "cli/TableListingView.h"
#include "tiff/facts/DirectoryTree.h"
#include "tiff/listing/TiffDocument.h"

namespace brellix::cli {
namespace {

int WriteFailure(const OutputBuffer& out) {
    return Fail(std::string("cannot write the listing: ") + std::strerror(out.Error()));
}

}  // namespace

std::optional<int> OpenForListing(TiffDocument& document, const std::vector<std::string>& messages,
                                  const DumpOptions& o) {
    try {
        document.OpenTiffFile(o.file);
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    if (!messages.empty()) {
        std::fprintf(stderr, "brellix-dump: %s: %s\n", o.file.c_str(), messages.front().c_str());
        return kExitRejected;
    }
    if (!o.all && o.page > document.PageCount())
        return Fail("page " + std::to_string(o.page) + " does not exist: " + o.file + " has " +
                    std::to_string(document.PageCount()) + (document.PageCount() == 1 ? " page" : " pages"));
    return std::nullopt;
}

namespace {

// The file read again for the values and the directories, which the rows do not hold.
std::unique_ptr<ByteSource> OpenForValues(const TiffDocument& document) {
    return DiskFiles().OpenRead(document.Listed().FileName);
}

int Unreadable(const DumpOptions& o) { return Fail(o.file + ": the file can no longer be read"); }

class JsonLister {
public:
    JsonLister(const DumpOptions& options, OutputBuffer& out) : o_(options), out_(out), view_(out, options.hex) {
        view_.Attach(document_);
    }

    int Run() {
        const int first = o_.all ? 1 : o_.page;
        if (first == 1) view_.ExpectPage(1);  // the opening lists page 1
        if (const auto status = OpenForListing(document_, view_.messages, o_)) return *status;
        if (o_.values || o_.subIfds) file_ = OpenForValues(document_);
        const int last = o_.all ? document_.PageCount() : o_.page;
        for (int page = first; page <= last; ++page) {
            if (page != 1) {
                view_.ExpectPage(page);
                document_.ShowPage(page);
            }
            if (!view_.Listed()) return Unreadable(o_);
            const uint64_t ifd = document_.PageOffset(page);
            if (o_.values) view_.WriteEntries(*file_, document_.Listed().Layout, ifd);
            if (o_.subIfds) {
                DirectoryTree tree(*file_, document_.Listed().Layout, document_.Listed().Chain);
                DirectoryPath path;
                if (!Directories(tree, page, ifd, path)) return Unreadable(o_);
            }
            view_.EndObject();
            if (!out_.Checkpoint()) return WriteFailure(out_);
        }
        view_.EndDocument();
        return out_.Flush() ? kExitListed : WriteFailure(out_);
    }

private:
    // `, "subIfds": [...]` for the IFD at `ifd`, each directory listed in turn.
    bool Directories(DirectoryTree& tree, int page, uint64_t ifd, DirectoryPath& path) {
        view_.BeginSubIfds();
        for (const DirectoryNode& node : tree.Children(ifd)) {
            if (node.state != DirectoryState::Listed) {
                view_.WriteUnlistedDirectory(node);
                continue;
            }
            path.push_back(node.step);
            view_.ExpectDirectory(node.step);
            document_.ShowDirectory(page, path);
            if (!view_.Listed()) return false;
            if (o_.values) view_.WriteEntries(*file_, document_.Listed().Layout, node.step.offset);
            if (!Directories(tree, page, node.step.offset, path)) return false;
            view_.EndObject();
            path.pop_back();
        }
        view_.EndSubIfds();
        return true;
    }

    const DumpOptions& o_;
    OutputBuffer& out_;
    JsonListingView view_;
    TiffDocument document_{view_};
    std::unique_ptr<ByteSource> file_;
};

class TableLister {
public:
    TableLister(const DumpOptions& options, OutputBuffer& out) : o_(options), out_(out), view_(out, options.hex) {}

    int Run() {
        const int first = o_.all ? 1 : o_.page;
        if (first == 1) view_.Measure();  // the opening's listing of page 1 measures its columns
        if (const auto status = OpenForListing(document_, view_.messages, o_)) return *status;
        if (o_.values || o_.subIfds) file_ = OpenForValues(document_);
        if (o_.values) view_.ShowValues(*file_, document_.Listed().Layout);
        const int last = o_.all ? document_.PageCount() : o_.page;
        bool firstTable = true;
        for (int page = first; page <= last; ++page) {
            if (page != 1) {
                view_.Measure();
                document_.ShowPage(page);
            }
            if (!view_.Listed()) return Unreadable(o_);
            view_.Write("", firstTable);
            document_.ShowPage(page);
            if (!view_.Listed()) return Unreadable(o_);
            firstTable = false;
            WarnWhenCut(page);
            if (o_.subIfds) {
                DirectoryTree tree(*file_, document_.Listed().Layout, document_.Listed().Chain);
                DirectoryPath path;
                if (!Directories(tree, page, document_.PageOffset(page), path))
                    return Unreadable(o_);
            }
            if (!out_.Checkpoint()) return WriteFailure(out_);
        }
        return out_.Flush() ? kExitListed : WriteFailure(out_);
    }

private:
    // A page whose entries are not all in the file: one line on standard error.
    void WarnWhenCut(int page) {
        if (view_.Complete()) return;
        std::fprintf(stderr, "brellix-dump: %s: page %d: %s\n", o_.file.c_str(), page, view_.Status()[2].c_str());
    }

    // Each directory the IFD at `ifd` points to, as a table of its own under a title.
    bool Directories(DirectoryTree& tree, int page, uint64_t ifd, DirectoryPath& path) {
        for (const DirectoryNode& node : tree.Children(ifd)) {
            path.push_back(node.step);
            const std::string title = "Page " + std::to_string(page) + ", " + DirectoryPathText(path) + " (tag " +
                                      std::to_string(node.step.tag) + ")";
            if (node.state != DirectoryState::Listed) {
                out_.Text() += '\n' + title + ": " + DirectoryStateName(node.state) + '\n';
                path.pop_back();
                continue;
            }
            view_.Measure();
            document_.ShowDirectory(page, path);
            view_.Write(title, false);
            document_.ShowDirectory(page, path);
            if (!view_.Listed()) return false;
            if (!Directories(tree, page, node.step.offset, path)) return false;
            path.pop_back();
        }
        return true;
    }

    const DumpOptions& o_;
    OutputBuffer& out_;
    TableListingView view_;
    TiffDocument document_{view_};
    std::unique_ptr<ByteSource> file_;
};

}  // namespace

int Fail(const std::string& message) {
    std::fprintf(stderr, "brellix-dump: %s\n", message.c_str());
    return kExitUsage;
}

int ListDocument(const DumpOptions& options) {
    OutputBuffer out(stdout);
    try {
        if (options.json) return JsonLister(options, out).Run();
        return TableLister(options, out).Run();
    } catch (const std::exception& e) {
        return Fail(options.file + ": " + e.what());  // the file could not be read again for its values
    }
}

}  // namespace brellix::cli
