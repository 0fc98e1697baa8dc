#include "ui/FileFactsReader.h"

#include <QCoreApplication>
#include <algorithm>
#include <QEvent>
#include <system_error>

#include "tiff/decode/DataCheck.h"
#include "tiff/decode/ImageDirectory.h"
#include "tiff/embedded/EmbeddedReaders.h"
#include "tiff/facts/check/StructureCheck.h"

namespace brellix::ui {
namespace {

// A read given up because a newer request, or the window's closing, asked it to stop.
class ReadStopped : public std::runtime_error {
public:
    ReadStopped() : std::runtime_error("read stopped") {}
};

// An opened file whose reads throw once a stop is asked for, so that a long
// read ends at its next read rather than at its end.
class StoppableSource final : public ByteSource {
public:
    StoppableSource(std::unique_ptr<ByteSource> file, std::shared_ptr<std::atomic<bool>> stop)
        : file_(std::move(file)), stop_(std::move(stop)) {}
    uint64_t Size() const override { return file_->Size(); }
    std::size_t ReadAt(uint64_t pos, void* out, std::size_t n) override {
        if (stop_->load(std::memory_order_relaxed)) throw ReadStopped();
        return file_->ReadAt(pos, out, n);
    }
    const uint8_t* Peek(uint64_t pos, std::size_t n) override {
        if (stop_->load(std::memory_order_relaxed)) throw ReadStopped();
        return file_->Peek(pos, n);
    }

private:
    std::unique_ptr<ByteSource> file_;
    std::shared_ptr<std::atomic<bool>> stop_;
};

}  // namespace

QString DataProgressText(const DataCheckProgress& p) {
    // The images done, and the share of the current one's strips or tiles.
    const double done = p.images == 0 ? 1
                                      : (double(p.image) + (p.blocks == 0 ? 0 : double(p.block) / double(p.blocks))) /
                                            double(p.images);
    return QStringLiteral("Data %1%").arg(std::min(100, static_cast<int>(done * 100)));
}

namespace {

// Decodes every strip and tile, adding what it finds to the facts and their counts.
void CheckImageDataOf(ByteSource& file, FileFacts& facts, const std::atomic<bool>* stop, const DataProgress& progress,
                      const CheckOptions& check) {
    DataCheckOptions options;
    options.stop = stop;
    if (progress)
        options.progress = [&progress](const DataCheckProgress& p) { progress(DataProgressText(p)); };
    std::vector<Finding> data = CheckImageData(file, ImageDirectoriesOf(facts.structure), options);
    ApplySeverities(check, data);  // a policy's severities, as the structure's findings have them
    for (const Finding& f : data) {
        facts.counts.Add(f.severity);
        if (f.ifd) facts.countsByDirectory[*f.ifd].Add(f.severity);
    }
    facts.findings.insert(facts.findings.end(), std::make_move_iterator(data.begin()), std::make_move_iterator(data.end()));
}

}  // namespace

FileFacts ReadFileFacts(ByteSource& file, const std::string& path, bool data, const std::atomic<bool>* stop,
                        const DataProgress& progress, const CheckOptions& check) {
    FileFacts facts;
    try {
        facts.path = path;
        auto structure = ReadFileStructure(file);
        facts.size = file.Size();
        // ICC profiles and XMP packets judged as brellix-dump judges them.
        CheckOptions options = check;
        if (!options.embedded) options.embedded = &LibraryEmbeddedReader();
        CheckResult check = RunCheck(file, options, structure ? &*structure : nullptr);
        facts.findings = std::move(check.findings);
        facts.counts = check.total;
        facts.countsByDirectory = std::move(check.byDirectory);
        if (!structure) {
            facts.notTiff = true;  // the header's finding, for the refused file's bytes
            return facts;
        }
        facts.structure = std::move(*structure);
        if (data) CheckImageDataOf(file, facts, stop, progress, options);
        facts.readable = true;
    } catch (const std::exception&) {
        // Gone, cut or refused while read, stopped, or out of memory: shown as nothing rather
        // than as another file. Nothing may leave the reader's thread, where it would end the program.
        facts.readable = false;
        facts.notTiff = false;
    }
    return facts;
}

FileFactsReader::FileFactsReader(const FileAccess& files, std::function<void(FileFacts)> done, QObject* parent)
    : QObject(parent), files_(files), done_(std::move(done)) {}

FileFactsReader::~FileFactsReader() { StopWorker(); }

void FileFactsReader::StopWorker() {
    if (stop_) stop_->store(true);
    if (worker_.joinable()) worker_.join();
}

void FileFactsReader::SetCheckOptions(CheckOptions options, std::shared_ptr<const Policy> policy) {
    if (policy) ApplyPolicy(*policy, options);
    options_ = std::move(options);
    policy_ = std::move(policy);
}

void FileFactsReader::Read(const std::string& path, bool data) {
    wanted_ = path;
    wantedData_ = data;
    ++requested_;
    if (reading_) stop_->store(true);  // its facts are of no use now; Finished starts this one
    else Start();
}

void FileFactsReader::Start() {
    if (worker_.joinable()) worker_.join();
    const uint64_t request = requested_;
    // Opened here, so that the file access is only ever used on this thread.
    std::unique_ptr<ByteSource> file;
    try {
        file = files_.OpenRead(wanted_);
    } catch (const std::exception&) {
        file.reset();  // gone or refused: handed over as unreadable, in order like any other
    }
    auto stop = std::make_shared<std::atomic<bool>>(false);
    try {
        worker_ = std::thread([this, file = std::move(file), stop, path = wanted_, data = wantedData_, options = options_,
                               policy = policy_, request]() mutable {
        FileFacts facts;
        facts.path = path;
        if (file) {
            StoppableSource source(std::move(file), stop);
            // Told on the window's thread, where the reader lives.
            const DataProgress progress = [this](const QString& text) {
                QMetaObject::invokeMethod(this, [this, text] { if (progress_) progress_(text); }, Qt::QueuedConnection);
            };
            facts = ReadFileFacts(source, path, data, stop.get(), progress, options);
        }
        // Handed over on the reader's thread; the reader waits for this thread before it goes.
        QMetaObject::invokeMethod(
            this, [this, facts = std::move(facts), request]() mutable { Finished(std::move(facts), request); },
            Qt::QueuedConnection);
        });
    } catch (const std::system_error&) {
        // No thread to be had: the docks show nothing rather than wait for ever.
        FileFacts none;
        none.path = wanted_;
        handed_ = request;
        done_(std::move(none));
        return;
    }
    stop_ = std::move(stop);
    reading_ = true;
}

void FileFactsReader::Finished(FileFacts facts, uint64_t request) {
    reading_ = false;
    if (request != requested_) {
        Start();  // a newer request came meanwhile
        return;
    }
    handed_ = request;
    if (progress_) progress_({});
    done_(std::move(facts));
}

void FileFactsReader::Wait() {
    while (Pending() && reading_) {
        if (worker_.joinable()) worker_.join();
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    }
}

}  // namespace brellix::ui
