#include "brellix/File.h"

#include "library/Internals.h"
#include "library/SameEnums.h"
#include "tiff/facts/names/GpsMeaning.h"
#include "tiff/facts/read/IfdValues.h"

namespace brellix::api {
namespace {

using detail::Access;
using detail::FileData;

const brellix::DirectoryReach& ReachOf(const FileData& file, uint32_t reach) { return file.structure.reaches[reach]; }

// The public names of the core's kinds and steps.
DirectoryKind PublicKind(brellix::DirectoryKind kind) { return detail::As<DirectoryKind>(kind); }

Step PublicStep(const brellix::DirectoryStep& step) {
    return Step{step.entryPosition, step.tag, step.index, step.offset, PublicKind(KindOfPointer(step.tag)), step.chain};
}

}  // namespace

const char* name(DirectoryKind kind) noexcept { return DirectoryKindName(detail::As<brellix::DirectoryKind>(kind)); }

Directory::Directory(std::shared_ptr<const FileData> file, uint32_t index) : file_(std::move(file)), index_(index) {}

DirectoryKind Directory::kind() const { return PublicKind(file_->Facts(index_).kind); }

uint64_t Directory::offset() const { return file_->Facts(index_).offset; }

int32_t Directory::page() const { return file_->Facts(index_).page; }

std::optional<Directory> Directory::parent() const {
    const int32_t parent = file_->Facts(index_).parent;
    if (parent < 0) return std::nullopt;
    return Directory(file_, static_cast<uint32_t>(parent));
}

std::optional<Step> Directory::step() const {
    const brellix::DirectoryFacts& d = file_->Facts(index_);
    if (d.parent < 0) return std::nullopt;
    return PublicStep(d.step);
}

std::vector<Step> Directory::path() const {
    std::vector<Step> path;
    for (const brellix::DirectoryStep& step : file_->structure.PathTo(index_)) path.push_back(PublicStep(step));
    return path;
}

std::vector<Reach> Directory::alsoReached() const {
    std::vector<Reach> reaches;
    for (const brellix::DirectoryReach* r : file_->structure.OtherReaches(index_)) {
        if (r->from < 0) continue;
        reaches.push_back(Reach{file_->Facts(static_cast<uint32_t>(r->from)).offset, r->field,
                                r->how == brellix::ReachKind::Next ? ReachKind::Next : ReachKind::Pointer});
    }
    return reaches;
}

std::optional<uint64_t> Directory::declaredCount() const {
    const brellix::DirectoryFacts& d = file_->Facts(index_);
    if (!d.countRead) return std::nullopt;
    return d.declaredCount;
}

bool Directory::complete() const {
    const brellix::DirectoryFacts& d = file_->Facts(index_);
    return d.countRead && d.availableCount == d.declaredCount;
}

std::size_t Directory::entryCount() const { return static_cast<std::size_t>(file_->Facts(index_).availableCount); }

Entry Directory::entry(std::size_t index) const {
    if (index >= entryCount())
        throw std::out_of_range("entry " + std::to_string(index) + " of " + std::to_string(entryCount()));
    return Access::Make<Entry>(file_, index_, static_cast<uint64_t>(index));
}

std::vector<Entry> Directory::entries() const {
    std::vector<Entry> entries;
    const std::size_t n = entryCount();
    entries.reserve(n);
    for (std::size_t k = 0; k < n; ++k) entries.push_back(Access::Make<Entry>(file_, index_, static_cast<uint64_t>(k)));
    return entries;
}

std::optional<uint64_t> Directory::nextOffset() const {
    const brellix::DirectoryFacts& d = file_->Facts(index_);
    if (!d.nextRead) return std::nullopt;
    return d.nextOffset;
}

std::vector<DirectoryPointer> Directory::pointers() const {
    std::vector<DirectoryPointer> pointers;
    const brellix::DirectoryFacts& d = file_->Facts(index_);
    for (uint32_t r = d.firstChild; r < d.firstChild + d.childCount; ++r) {
        // A SubIFD's next offset naming a later member of its own array: that member is listed as one of the array.
        if (ReachOf(*file_, r).state == brellix::DirectoryState::Member) continue;
        pointers.push_back(Access::Make<DirectoryPointer>(file_, r));
    }
    return pointers;
}

GpsPosition Directory::gps() const {
    const brellix::DirectoryFacts& d = file_->Facts(index_);
    if (d.kind != brellix::DirectoryKind::Gps) return {};
    std::lock_guard<std::mutex> hold(file_->source->lock);
    brellix::IfdValues values(*file_->source->bytes, file_->Layout(), d.offset);
    const meaning::GpsPosition position = meaning::ReadGpsPosition(values);
    return GpsPosition{position.latitude, position.longitude, position.altitude};
}

bool Directory::operator==(const Directory& other) const { return file_ == other.file_ && index_ == other.index_; }

DirectoryPointer::DirectoryPointer(std::shared_ptr<const FileData> file, uint32_t reach)
    : file_(std::move(file)), reach_(reach) {}

Step DirectoryPointer::step() const { return PublicStep(ReachOf(*file_, reach_).step); }

std::string_view DirectoryPointer::error() const { return brellix::DirectoryStateName(ReachOf(*file_, reach_).state); }

int32_t DirectoryPointer::listedOnPage() const {
    const brellix::DirectoryReach& r = ReachOf(*file_, reach_);
    return r.state == brellix::DirectoryState::Shared ? file_->structure.PageOf(r) : 0;
}

std::optional<Directory> DirectoryPointer::target() const {
    const brellix::DirectoryReach& r = ReachOf(*file_, reach_);
    if (r.directory < 0) return std::nullopt;
    return Access::Make<Directory>(file_, static_cast<uint32_t>(r.directory));
}

}  // namespace brellix::api
