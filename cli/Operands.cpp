#include "cli/Operands.h"

#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace brellix::cli {
namespace {

std::string Joined(const std::string& folder, const std::string& name) {
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

FileProblem Unreadable(const std::string& reason) { return FileProblem{"unreadable", reason}; }

}  // namespace

Operands::Operands(const DumpOptions& options) : options_(options) {
    if (!options_.filesFrom.empty()) {
        list_ = options_.filesFrom == "-" ? stdin : std::fopen(options_.filesFrom.c_str(), "rb");
        if (!list_) listError_ = std::strerror(errno);
        listDone_ = false;
    }
    const bool oneFile = options_.operands.size() == 1 && options_.filesFrom.empty() &&
                         (options_.operands[0] == "-" || !options_.recursive ||
                          StatPath(options_.operands[0]).kind != PathKind::Folder);
    batch_ = !oneFile;
}

Operands::~Operands() {
    if (list_ && list_ != stdin) std::fclose(list_);
}

std::optional<uint64_t> Operands::Total() const {
    if (!folders_.empty() || !listDone_) return std::nullopt;
    if (!options_.recursive && options_.filesFrom.empty()) return options_.operands.size();
    if (nextOperand_ < options_.operands.size()) return std::nullopt;
    return given_;
}

bool Operands::NextListed(std::string& path) {
    if (listDone_) return false;
    if (!list_) {
        listDone_ = true;
        return false;
    }
    const int end = options_.nullSeparated ? '\0' : '\n';
    while (true) {
        path.clear();
        int c;
        while ((c = std::fgetc(list_)) != EOF && c != end) path.push_back(static_cast<char>(c));
        if (c == EOF && path.empty()) {
            listDone_ = true;
            return false;
        }
        if (!options_.nullSeparated && !path.empty() && path.back() == '\r') path.pop_back();
        if (!path.empty()) return true;
    }
}

bool Operands::OpenFolder(const std::string& path, const PathFacts& facts, WorkItem& item) {
    // A folder reached again through a link would be read for ever.
    for (const Folder& f : folders_) {
        if (f.device == facts.device && f.inode == facts.inode) {
            item.problem = Unreadable("a symbolic link loop: this folder is already being read");
            return true;
        }
    }
    DIR* dir = ::opendir(path.c_str());
    if (!dir) {
        item.problem = Unreadable(std::strerror(errno));
        return true;
    }
    Folder folder{path, facts.device, facts.inode, {}, 0};
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        // A folder's name sorts as its files' paths do: with the "/" that follows it.
        const PathFacts entry = StatPath(Joined(path, name), options_.followLinks);
        folder.entries.push_back(entry.kind == PathKind::Folder ? name + "/" : name);
    }
    ::closedir(dir);
    std::sort(folder.entries.begin(), folder.entries.end());
    folders_.push_back(std::move(folder));
    return false;
}

bool Operands::Consider(const std::string& path, bool found, WorkItem& item) {
    item = WorkItem{path, false, found, std::nullopt};
    if (path == "-" && !found) {
        item.standardInput = true;
        return true;
    }
    // Inside a folder, links are looked at themselves unless -L says to follow them.
    PathFacts facts = StatPath(path, !found || options_.followLinks);
    if (found && facts.symbolicLink) {
        const PathFacts target = StatPath(path, true);
        if (target.kind == PathKind::Folder) return false;  // a link to a folder is not followed
        if (target.kind == PathKind::Missing) {
            item.problem = Unreadable("a symbolic link to nothing: " + target.what);
            return true;
        }
        facts = target;
    }
    switch (facts.kind) {
        case PathKind::Regular: return true;
        case PathKind::Folder:
            if (!options_.recursive) {
                item.problem = FileProblem{"folder", "is a folder (use -r)"};
                return true;
            }
            return OpenFolder(path, facts, item);
        case PathKind::Other: item.problem = FileProblem{"not-regular", "is " + facts.what + ", not a regular file"}; return true;
        case PathKind::Missing:
            item.problem = found ? FileProblem{"vanished", "the file is gone: " + facts.what} : Unreadable(facts.what);
            return true;
        case PathKind::Unreadable: item.problem = Unreadable(facts.what); return true;
    }
    return true;
}

bool Operands::Next(WorkItem& item) {
    while (true) {
        if (!folders_.empty()) {
            Folder& top = folders_.back();
            currentFolder_ = top.path;
            if (top.next == top.entries.size()) {
                folders_.pop_back();
                continue;
            }
            std::string name = top.entries[top.next++];
            if (!name.empty() && name.back() == '/') name.pop_back();
            const std::string path = Joined(top.path, name);
            if (Consider(path, true, item)) {
                ++given_;
                return true;
            }
            continue;
        }
        std::string path;
        if (nextOperand_ < options_.operands.size()) {
            path = options_.operands[nextOperand_++];
        } else if (!NextListed(path)) {
            return false;
        }
        currentFolder_.clear();
        if (Consider(path, false, item)) {
            ++given_;
            return true;
        }
    }
}

}  // namespace brellix::cli
