#include "cli/Operands.h"

#include <dirent.h>
#include <fnmatch.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace brellix::cli {
namespace {

std::string Joined(const std::string& folder, const std::string& name) {
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

FileProblem Unreadable(const std::string& reason) { return FileProblem{"unreadable", reason}; }

bool AnyMatches(const std::vector<std::string>& globs, const std::string& name) {
    return std::any_of(globs.begin(), globs.end(), [&](const std::string& g) { return ::fnmatch(g.c_str(), name.c_str(), 0) == 0; });
}

}  // namespace

Operands::Operands(const DumpOptions& options) : options_(options) {
    for (const std::string& name : options_.filesFrom) {
        auto list = PathList::Open(name, options_.nullSeparated);
        if (!list) {
            listName_ = name;
            listError_ = list.Message();
            lists_.clear();
            break;
        }
        lists_.push_back(List{*list, 0, false});
    }
    const bool oneFile = options_.operands.size() == 1 && options_.filesFrom.empty() &&
                         (options_.operands[0] == "-" || !options_.recursive ||
                          StatPath(options_.operands[0]).kind != PathKind::Folder);
    batch_ = !oneFile;
}

std::optional<uint64_t> Operands::Total() const {
    if (!folders_.empty()) return std::nullopt;
    if (options_.recursive) {
        // Folders may lie ahead: known once everything has been read.
        if (nextOperand_ < options_.operands.size()) return std::nullopt;
        for (const List& list : lists_)
            if (!list.done) return std::nullopt;
        return given_;
    }
    uint64_t total = options_.operands.size();
    for (const List& list : lists_) {
        if (list.done) total += list.given;
        else if (list.paths->Count()) total += *list.paths->Count();
        else return std::nullopt;
    }
    return total;
}

bool Operands::NextListed(std::string& path, WorkItem& item, bool& stopped) {
    stopped = false;
    while (nextList_ < lists_.size()) {
        List& list = lists_[nextList_];
        if (auto next = list.paths->Next()) {
            ++list.given;
            path = std::move(*next);
            return true;
        }
        list.done = true;
        ++nextList_;
        if (!list.paths->Error().empty()) {
            // Said in its place in the run; the next list is read on.
            item = WorkItem{list.paths->Name(), false, false, FileProblem{"list", list.paths->Error()}, true};
            stopped = true;
            return false;
        }
    }
    return false;
}

bool Operands::Chosen(const std::string& path) const {
    if (options_.include.empty() && options_.exclude.empty()) return true;
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!options_.include.empty() && !AnyMatches(options_.include, name)) return false;
    return !AnyMatches(options_.exclude, name);
}

bool Operands::OpenFolder(const std::string& path, const PathFacts& facts, WorkItem& item) {
    // A folder reached again through a link would be read for ever, or twice.
    for (const Folder& f : folders_) {
        if (f.device == facts.device && f.inode == facts.inode) {
            item.problem = Unreadable("a symbolic link loop: this folder is already being read");
            return true;
        }
    }
    if (options_.followLinks) {
        const auto [read, first] = foldersRead_.try_emplace({facts.device, facts.inode}, path);
        if (!first) {
            item.problem = Unreadable("the same folder as " + read->second + ", read already: a link leads to it");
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

// A path found in a folder: links are looked at themselves, and followed to
// folders only with -L; one that leads nowhere is named the same either way.
bool Operands::ConsiderFound(const std::string& path, WorkItem& item, PathFacts& facts) {
    facts = StatPath(path, false);
    if (facts.kind == PathKind::Missing) {
        item.problem = FileProblem{"vanished", "the file is gone: " + facts.what};
        return Chosen(path);
    }
    if (facts.symbolicLink) {
        const PathFacts target = StatPath(path, true);
        if (target.kind == PathKind::Missing) {
            item.problem = FileProblem{"not-found", "a symbolic link to nothing: " + target.what};
            return Chosen(path);
        }
        if (target.kind == PathKind::Folder && !options_.followLinks) return false;
        facts = target;
    }
    return facts.kind == PathKind::Folder || Chosen(path);
}

bool Operands::Consider(const std::string& path, bool found, WorkItem& item) {
    item = WorkItem{path, false, found, std::nullopt};
    if (path == "-" && !found) {
        item.standardInput = true;
        return true;
    }
    PathFacts facts;
    if (found) {
        if (!ConsiderFound(path, item, facts)) return false;
        if (item.problem) return true;
    } else {
        facts = StatPath(path, true);
        if (facts.kind == PathKind::Missing) {
            const bool link = StatPath(path, false).symbolicLink;
            item.problem = FileProblem{"not-found", link ? "a symbolic link to nothing: " + facts.what : facts.what};
            return true;
        }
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
        } else {
            bool stopped = false;
            if (!NextListed(path, item, stopped)) return stopped;
        }
        currentFolder_.clear();
        if (Consider(path, false, item)) {
            ++given_;
            return true;
        }
    }
}

}  // namespace brellix::cli
