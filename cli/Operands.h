#pragma once
// The files of a run, in order: the operands as given, the paths a list
// names, and with -r the files in folders, each folder's in the byte order of
// their paths. Folders are read one at a time, as the run reaches them, so
// that a run over an archive holds no list of all its files.

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/DumpOptions.h"
#include "cli/InputFile.h"

namespace brellix::cli {

// Why a file gives no listing; `code` is one of "not-tiff", "unreadable",
// "folder", "vanished", "not-regular", "no-such-page".
struct FileProblem {
    std::string code;
    std::string message;
};

struct WorkItem {
    std::string path;                    // as given, or as found in a folder
    bool standardInput = false;          // "-": a TIFF on standard input
    bool found = false;                  // found in a folder: a file gone since is one that vanished
    std::optional<FileProblem> problem;  // known before the file is opened
};

class Operands {
public:
    explicit Operands(const DumpOptions& options);
    ~Operands();

    // The next file of the run; false when there is none.
    bool Next(WorkItem& item);
    // How many files the run has, once that is known: at once when every
    // operand is a file, otherwise when the last folder and list have been read.
    std::optional<uint64_t> Total() const;
    // The folder whose files are being read, for the progress line.
    const std::string& CurrentFolder() const { return currentFolder_; }
    // Whether the list of paths could be opened, and why not.
    bool ListOpened() const { return options_.filesFrom.empty() || list_ != nullptr; }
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

    // Turns one path (an operand or a list's line) into a work item, or into
    // a folder to read; false when it became a folder.
    bool Consider(const std::string& path, bool found, WorkItem& item);
    bool OpenFolder(const std::string& path, const PathFacts& facts, WorkItem& item);
    bool NextListed(std::string& path);

    const DumpOptions& options_;
    std::size_t nextOperand_ = 0;
    std::vector<Folder> folders_;  // the folders being read, outermost first
    std::FILE* list_ = nullptr;
    bool listDone_ = true;
    bool batch_ = false;
    uint64_t given_ = 0;
    std::string currentFolder_;
    std::string listError_;
};

}  // namespace brellix::cli
