#pragma once
// The files of a run, in order: the operands as given, the paths the lists
// name, and with -r the files in folders, each folder's in the byte order of
// their paths. Folders are read one at a time, as the run reaches them, so
// that a run over an archive holds no list of all its files.

#include <sys/types.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/DumpOptions.h"
#include "cli/InputFile.h"
#include "cli/PathList.h"

namespace brellix::cli {

// Why a file gives no listing; `code` is one of "not-tiff", "cut-short",
// "unreadable", "not-found", "folder", "vanished", "not-regular",
// "no-such-page", "changed".
struct FileProblem {
    std::string code;
    std::string message;
};

struct WorkItem {
    std::string path;                    // as given, or as found in a folder
    bool standardInput = false;          // "-": a TIFF on standard input
    bool found = false;                  // found in a folder: a file gone since is one that vanished
    std::optional<FileProblem> problem;  // known before the file is opened
    bool listStopped = false;            // no file: the list `path` could not be read on, for `problem`
};

class Operands {
public:
    explicit Operands(const DumpOptions& options);

    // The next file of the run; false when there is none.
    bool Next(WorkItem& item);
    // How many files the run has, once that is known: at once when every
    // operand is a file and every list a regular file, otherwise when the
    // last folder and list have been read.
    std::optional<uint64_t> Total() const;
    // The folder whose files are being read, for the progress line.
    const std::string& CurrentFolder() const { return currentFolder_; }
    // Whether every list of paths could be opened, and why not: the list's
    // name and the reason.
    bool ListsOpened() const { return listError_.empty(); }
    const std::string& ListName() const { return listName_; }
    const std::string& ListError() const { return listError_; }
    // True when the run is more than one given file: several operands, a
    // list, or a folder read with -r.
    bool IsBatch() const { return batch_; }

private:
    struct Folder {
        std::string path;
        dev_t device;
        ino_t inode;
        std::vector<std::string> entries;  // sorted, each with "/" after a folder's name
        std::size_t next = 0;
    };
    struct List {
        std::shared_ptr<PathList> paths;
        uint64_t given = 0;  // the paths taken from it so far
        bool done = false;
    };

    // Turns one path (an operand or a list's line) into a work item, or into
    // a folder to read; false when it became a folder or is passed over.
    bool Consider(const std::string& path, bool found, WorkItem& item);
    bool ConsiderFound(const std::string& path, WorkItem& item, PathFacts& facts);
    bool OpenFolder(const std::string& path, const PathFacts& facts, WorkItem& item);
    bool Chosen(const std::string& path) const;
    // The next path of the lists; false at their end, or with `item` when a list stopped early.
    bool NextListed(std::string& path, WorkItem& item, bool& stopped);

    const DumpOptions& options_;
    std::size_t nextOperand_ = 0;
    std::vector<Folder> folders_;  // the folders being read, outermost first
    std::vector<List> lists_;
    std::size_t nextList_ = 0;
    // With -L: every folder read in the run, so that one reached again is not read twice.
    std::map<std::pair<dev_t, ino_t>, std::string> foldersRead_;
    bool batch_ = false;
    uint64_t given_ = 0;
    std::string currentFolder_;
    std::string listName_;
    std::string listError_;
};

}  // namespace brellix::cli
