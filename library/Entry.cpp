#include "brellix/File.h"

#include "library/Internals.h"
#include "library/SameEnums.h"
#include "tiff/facts/names/TagRegistry.h"
#include "tiff/facts/names/ValueMeaning.h"
#include "tiff/facts/read/EntryValue.h"
#include "tiff/facts/read/IfdValues.h"

namespace brellix::api {
namespace {

using detail::FileData;

// Entry `index` of directory `d`, from the model's copy of its entries or,
// past the model's bound on kept entries, from the file.
brellix::TiffEntry ReadEntry(const FileData& file, uint32_t d, uint64_t index) {
    const brellix::DirectoryFacts& facts = file.Facts(d);
    const brellix::TiffLayout& layout = file.Layout();
    if (facts.keptEntries == facts.availableCount)
        return DecodeEntry(file.structure.entryStore.data() + facts.entryBytes + index * layout.EntrySize(), layout);
    uint8_t raw[20] = {};
    std::lock_guard<std::mutex> hold(file.source->lock);
    file.source->bytes->ReadAt(layout.EntryPosition(facts.offset, index), raw, layout.EntrySize());
    return DecodeEntry(raw, layout);
}

const detail::ValueData& DataOf(const std::shared_ptr<const detail::ValueData>& data) { return *data; }

}  // namespace

const char* name(ValueKind kind) noexcept {
    switch (kind) {
        case ValueKind::Unsigned: return "unsigned";
        case ValueKind::Signed: return "signed";
        case ValueKind::Rational: return "rational";
        case ValueKind::SignedRational: return "signed rational";
        case ValueKind::Real: return "real";
        case ValueKind::Text: return "text";
        case ValueKind::None: return "none";
    }
    return "none";
}

Entry::Entry(std::shared_ptr<const FileData> file, uint32_t directory, uint64_t index)
    : file_(std::move(file)), directory_(directory), index_(index) {}

uint64_t Entry::number() const { return index_ + 1; }

uint64_t Entry::position() const { return file_->Layout().EntryPosition(file_->Facts(directory_).offset, index_); }

uint16_t Entry::tag() const { return ReadEntry(*file_, directory_, index_).Tag; }

std::optional<std::string_view> Entry::name() const {
    const brellix::TagDefinition* tag = brellix::NamedTag(file_->Facts(directory_).kind, this->tag());
    if (!tag) return std::nullopt;
    return tag->name;
}

uint16_t Entry::type() const { return ReadEntry(*file_, directory_, index_).FieldType; }

std::optional<std::string_view> Entry::typeName() const {
    const std::string_view standard = brellix::FieldTypeStandardName(type(), file_->Layout().IsBig());
    if (standard.empty()) return std::nullopt;
    return standard;
}

uint64_t Entry::count() const { return ReadEntry(*file_, directory_, index_).Count; }

uint64_t Entry::valuePosition() const {
    const brellix::TiffEntry e = ReadEntry(*file_, directory_, index_);
    return ValuePosition(e, position(), file_->Layout());
}

ValueList Entry::values() const {
    auto data = std::make_shared<detail::ValueData>();
    const brellix::TiffEntry e = ReadEntry(*file_, directory_, index_);
    std::lock_guard<std::mutex> hold(file_->source->lock);
    ReadEntryValues(*file_->source->bytes, file_->Layout(), e, position(), data->values);
    return detail::Access::Make<ValueList>(std::move(data));
}

std::optional<std::string> Entry::text() const {
    const brellix::TiffEntry e = ReadEntry(*file_, directory_, index_);
    const brellix::DirectoryFacts& d = file_->Facts(directory_);
    std::lock_guard<std::mutex> hold(file_->source->lock);
    brellix::EntryValueList values;
    ReadEntryValues(*file_->source->bytes, file_->Layout(), e, position(), values);
    brellix::IfdValues others(*file_->source->bytes, file_->Layout(), d.offset);
    return ValueMeaning(file_->Layout(), d.kind, e, values, others);
}

Directory Entry::parent() const { return detail::Access::Make<Directory>(file_, directory_); }

bool Entry::operator==(const Entry& other) const {
    return file_ == other.file_ && directory_ == other.directory_ && index_ == other.index_;
}

ValueList::ValueList(std::shared_ptr<const detail::ValueData> data) : data_(std::move(data)) {}

ValueKind ValueList::kind() const { return detail::As<ValueKind>(DataOf(data_).values.kind); }

std::size_t ValueList::size() const {
    const brellix::EntryValueList& v = DataOf(data_).values;
    switch (v.kind) {
        case brellix::ValueKind::Text: return v.strings.size();
        case brellix::ValueKind::Rational:
        case brellix::ValueKind::SignedRational: return v.numbers.size() / 2;
        case brellix::ValueKind::None: return 0;
        default: return v.numbers.size();
    }
}

uint64_t ValueList::unsignedAt(std::size_t i) const { return DataOf(data_).values.numbers.at(i); }

int64_t ValueList::signedAt(std::size_t i) const { return static_cast<int64_t>(DataOf(data_).values.numbers.at(i)); }

Rational ValueList::rationalAt(std::size_t i) const {
    const brellix::EntryValueList& v = DataOf(data_).values;
    // Both kinds are held as 64-bit numbers: unsigned 32-bit ones, or signed ones sign-extended.
    return Rational{static_cast<int64_t>(v.numbers.at(2 * i)), static_cast<int64_t>(v.numbers.at(2 * i + 1))};
}

double ValueList::realAt(std::size_t i) const {
    const brellix::EntryValueList& v = DataOf(data_).values;
    (void)v.numbers.at(i);
    return v.Real(i);
}

std::string_view ValueList::stringAt(std::size_t i) const { return DataOf(data_).values.strings.at(i); }

std::span<const uint64_t> ValueList::numbers() const { return DataOf(data_).values.numbers; }

std::span<const uint8_t> ValueList::bytes() const { return DataOf(data_).values.bytes; }

uint64_t ValueList::position() const { return DataOf(data_).values.valuePosition; }

bool ValueList::truncated() const { return DataOf(data_).values.truncated; }

std::string_view ValueList::error() const {
    const char* error = DataOf(data_).values.error;
    return error ? error : "";
}

}  // namespace brellix::api
