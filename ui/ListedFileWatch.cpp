#include "ui/ListedFileWatch.h"

#include <QFile>
#include <QFileSystemWatcher>
#include <sys/stat.h>

namespace brellix::ui {

std::optional<FileStamp> StampOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return FileStamp{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), static_cast<uint64_t>(st.st_size),
                     static_cast<int64_t>(st.st_mtim.tv_sec), static_cast<int64_t>(st.st_mtim.tv_nsec)};
}

ListedFileWatch::ListedFileWatch(std::function<void()> changed, QObject* parent)
    : QObject(parent), watcher_(new QFileSystemWatcher(this)), notify_(std::move(changed)) {
    connect(watcher_, &QFileSystemWatcher::fileChanged, this, [this] { Check(); });
}

void ListedFileWatch::Watch(const std::string& path) {
    Stop();
    path_ = path;
    stamp_ = StampOf(path);
    changed_ = false;
    // A file the system cannot watch (one of memory, in tests) is never reported.
    if (stamp_) watcher_->addPath(QFile::decodeName(QByteArray::fromStdString(path)));
}

void ListedFileWatch::Stop() {
    if (!watcher_->files().isEmpty()) watcher_->removePaths(watcher_->files());
    path_.clear();
    stamp_.reset();
    changed_ = false;
}

void ListedFileWatch::Check() {
    if (path_.empty() || changed_) return;
    const std::optional<FileStamp> now = StampOf(path_);
    // A file replaced by another of its name is no longer watched by the system: it is watched anew.
    if (now && watcher_->files().isEmpty()) watcher_->addPath(QFile::decodeName(QByteArray::fromStdString(path_)));
    if (now == stamp_) return;
    changed_ = true;
    notify_();
}

}  // namespace brellix::ui
