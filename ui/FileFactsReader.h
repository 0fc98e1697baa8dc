#pragma once
// Reads what the docks show of a whole file (its directories, the map of its
// bytes and the structure check's findings) away from the window's thread,
// so that a long chain or a large page never holds up the list. One file is
// read at a time; a file asked for meanwhile is read next, and only the facts
// of the latest request are handed over, on the window's thread.

#include <QObject>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tiff/facts/ByteMap.h"
#include "tiff/facts/FileAccess.h"
#include "tiff/facts/FileStructure.h"
#include "tiff/facts/Finding.h"

namespace brellix::ui {

struct FileFacts {
    std::string path;
    bool readable = false;  // false: the file cannot be read as TIFF now
    uint64_t size = 0;
    FileStructure structure;
    std::vector<ByteRange> ranges;
    std::vector<Finding> findings;
};

// Reads the facts of `path` through `files`; never throws.
FileFacts ReadFileFacts(const FileAccess& files, const std::string& path);

class FileFactsReader : public QObject {
    Q_OBJECT

public:
    // `files` must outlive the reader; `done` receives each latest request's facts.
    FileFactsReader(const FileAccess& files, std::function<void(FileFacts)> done, QObject* parent = nullptr);
    ~FileFactsReader() override;  // waits for a read under way

    void Read(const std::string& path);
    // A request whose facts have not been handed over yet.
    bool Pending() const { return handed_ != requested_; }
    // Hands over the latest request's facts before it returns.
    void Wait();

private:
    void Start();
    void Finished(FileFacts facts, uint64_t request);

    const FileAccess& files_;
    std::function<void(FileFacts)> done_;
    std::thread worker_;
    bool reading_ = false;
    std::string wanted_;      // the path of the latest request
    uint64_t requested_ = 0;  // the number of the latest request
    uint64_t handed_ = 0;     // the number of the request last handed over
};

}  // namespace brellix::ui
