#pragma once
// Reads what the docks show of a whole file (its directories, the map of its
// bytes, the structure check's findings and, when asked, the data check's
// findings of every strip and tile decoded) away from the window's thread,
// so that a long chain or a large page never holds up the list. The file is
// opened on the window's thread and only read on the worker's; one file is
// read at a time; a newer request stops the read under way, and only the
// facts of the latest request are handed over, on the window's thread.

#include <QObject>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tiff/decode/DataCheck.h"
#include "tiff/facts/map/ByteMap.h"
#include "tiff/facts/read/ByteSource.h"
#include "tiff/facts/read/FileAccess.h"
#include "tiff/facts/model/FileStructure.h"
#include "tiff/facts/check/CheckOptions.h"
#include "tiff/facts/check/Policy.h"
#include "tiff/facts/check/Finding.h"

namespace brellix::ui {

struct FileFacts {
    std::string path;
    bool readable = false;  // false: the file cannot be read as TIFF now
    bool notTiff = false;   // read, and refused as TIFF: only its size and the header's finding
    uint64_t size = 0;
    FileStructure structure;  // its ranges are the map of the file's bytes
    std::vector<Finding> findings;  // as the check lists them, the data check's after the structure's
    // Every finding the check made, listed or summed up, and by directory offset.
    FindingCounts counts;
    std::unordered_map<uint64_t, FindingCounts> countsByDirectory;
};

// How far the data check has come, for the status bar.
using DataProgress = std::function<void(const QString& text)>;
// "Data 37%": how much of the file's image data is checked, over every image.
QString DataProgressText(const DataCheckProgress& progress);

// The facts of an opened file, its check under the options; nothing readable
// when its bytes cannot be read (a read error, or a stop asked for through the
// source). With `data`, every strip and tile is decoded too, `stop` polled
// between them and `progress` told now and then.
FileFacts ReadFileFacts(ByteSource& file, const std::string& path, bool data = false,
                        const std::atomic<bool>* stop = nullptr, const DataProgress& progress = {},
                        const CheckOptions& check = {});

class FileFactsReader : public QObject {
    Q_OBJECT

public:
    // `files` opens the files, on the window's thread; `done` receives each latest request's facts.
    FileFactsReader(const FileAccess& files, std::function<void(FileFacts)> done, QObject* parent = nullptr);
    ~FileFactsReader() override;  // stops the read under way and waits for its thread

    // Reads the file's facts; with `data`, decodes every strip and tile as well.
    void Read(const std::string& path, bool data = false);
    // Told, on the window's thread, how far a data check has come; an empty text when it is done.
    void SetProgress(DataProgress progress) { progress_ = std::move(progress); }
    // What the check of the files read from now on applies: the options, and the policy, when given,
    // applied over them (each read under way keeps the policy it began with).
    void SetCheckOptions(CheckOptions options, std::shared_ptr<const Policy> policy = nullptr);
    // A request whose facts have not been handed over yet.
    bool Pending() const { return handed_ != requested_; }
    // Hands over the latest request's facts before it returns.
    void Wait();

private:
    void Start();
    void Finished(FileFacts facts, uint64_t request);
    void StopWorker();

    const FileAccess& files_;
    std::function<void(FileFacts)> done_;
    std::thread worker_;
    std::shared_ptr<std::atomic<bool>> stop_;  // the read under way's
    bool reading_ = false;
    CheckOptions options_;
    std::shared_ptr<const Policy> policy_;
    std::string wanted_;      // the path of the latest request
    bool wantedData_ = false;  // and whether it decodes the image data
    DataProgress progress_;
    uint64_t requested_ = 0;  // the number of the latest request
    uint64_t handed_ = 0;     // the number of the request last handed over
};

}  // namespace brellix::ui
