#pragma once
// Watches the listed file on disk. When another program rewrites, cuts,
// replaces or removes it, the window is told once, so that it can stop
// showing facts of content that is no longer there and offer to read it
// again. The window's own writes (an edit) are not reported: the file is
// looked at again after them, and only a file that differs from what was
// last looked at counts as changed.

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <string>

class QFileSystemWatcher;

namespace brellix::ui {

// What tells one content of a file from another without reading it.
struct FileStamp {
    uint64_t device = 0, inode = 0, size = 0;
    int64_t seconds = 0, nanoseconds = 0;  // of the last change
    bool operator==(const FileStamp&) const = default;
};

// The stamp of the file at `path`, or nothing when there is none.
std::optional<FileStamp> StampOf(const std::string& path);

class ListedFileWatch : public QObject {
    Q_OBJECT

public:
    // `changed` is called once when the watched file is no longer as it was looked at.
    ListedFileWatch(std::function<void()> changed, QObject* parent = nullptr);

    // Watches `path` from now, as it is now (after an open, an edit or a read again).
    void Watch(const std::string& path);
    void Stop();
    // The watched file has changed since it was looked at.
    bool Changed() const { return changed_; }

    // Looks at the file now, as a notice from the system does.
    void Check();

private:
    QFileSystemWatcher* watcher_ = nullptr;
    std::function<void()> notify_;
    std::string path_;
    std::optional<FileStamp> stamp_;
    bool changed_ = false;
};

}  // namespace brellix::ui
