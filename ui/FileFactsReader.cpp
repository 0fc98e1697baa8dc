#include "ui/FileFactsReader.h"

#include <QCoreApplication>
#include <QEvent>

#include "tiff/facts/StructureCheck.h"

namespace brellix::ui {

FileFacts ReadFileFacts(const FileAccess& files, const std::string& path) {
    FileFacts facts;
    facts.path = path;
    try {
        const auto file = files.OpenRead(path);
        auto structure = ReadFileStructure(*file);
        if (!structure) return facts;
        facts.size = file->Size();
        facts.ranges = MapFile(*file, *structure);
        facts.findings = CheckFile(*file);
        facts.structure = std::move(*structure);
        facts.readable = true;
    } catch (const std::exception&) {
        facts.readable = false;  // gone, locked or cut while read: shown as nothing rather than as another file
    }
    return facts;
}

FileFactsReader::FileFactsReader(const FileAccess& files, std::function<void(FileFacts)> done, QObject* parent)
    : QObject(parent), files_(files), done_(std::move(done)) {}

FileFactsReader::~FileFactsReader() {
    if (worker_.joinable()) worker_.join();
}

void FileFactsReader::Read(const std::string& path) {
    wanted_ = path;
    ++requested_;
    if (!reading_) Start();
}

void FileFactsReader::Start() {
    if (worker_.joinable()) worker_.join();
    reading_ = true;
    const uint64_t request = requested_;
    worker_ = std::thread([this, path = wanted_, request] {
        FileFacts facts = ReadFileFacts(files_, path);
        // Handed over on the reader's thread; the reader waits for this thread before it goes.
        QMetaObject::invokeMethod(
            this, [this, facts = std::move(facts), request]() mutable { Finished(std::move(facts), request); },
            Qt::QueuedConnection);
    });
}

void FileFactsReader::Finished(FileFacts facts, uint64_t request) {
    reading_ = false;
    if (request != requested_) {
        Start();  // a newer request came meanwhile: these facts are of no use
        return;
    }
    handed_ = request;
    done_(std::move(facts));
}

void FileFactsReader::Wait() {
    while (Pending()) {
        if (worker_.joinable()) worker_.join();
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    }
}

}  // namespace brellix::ui
