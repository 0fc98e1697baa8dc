#pragma once
// A list of paths that --files-from names: a file, a pipe or standard input,
// one path a line or each ending in NUL. A list is read as the run needs its
// paths; one held in a regular file is counted first, so that the progress
// line knows the total.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "tiff/facts/read/Expected.h"

namespace brellix::cli {

class PathList {
public:
    // Opens the list ("-": standard input); a folder, or a list that cannot
    // be opened, is refused with the reason.
    static Expected<std::shared_ptr<PathList>> Open(const std::string& name, bool nullSeparated);
    ~PathList();
    PathList(const PathList&) = delete;
    PathList& operator=(const PathList&) = delete;

    // The next path, skipping empty lines; nothing at the list's end or when
    // it cannot be read on, which Error() then says.
    std::optional<std::string> Next();
    // Why the list stopped before its end: a read error, or a NUL byte in a
    // list of lines (a list find -print0 writes, read without -0).
    const std::string& Error() const { return error_; }
    const std::string& Name() const { return name_; }
    // How many paths the list holds, when it is a regular file.
    std::optional<uint64_t> Count() const { return count_; }

private:
    PathList(std::string name, int fd, bool ownsFd, bool nullSeparated);
    bool Fill();  // reads more into the buffer; false at the end or on an error
    void CountAhead();

    std::string name_;
    int fd_;
    bool ownsFd_;
    bool nullSeparated_;
    std::string buffer_;
    std::size_t at_ = 0;
    bool ended_ = false;
    uint64_t line_ = 0;
    std::string error_;
    std::optional<uint64_t> count_;
};

}  // namespace brellix::cli
