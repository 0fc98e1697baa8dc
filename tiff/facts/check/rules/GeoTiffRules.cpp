// The structure check of a page's georeference: the GeoKey directory (its
// header, its keys in order, where each key's value lies), the pixel scale,
// the tiepoints and the transformation matrix.
//
// GDAL drops the georeference, or the keys, where a key or the matrix cannot
// be read as written: those faults are errors under the geotiff profile and
// warnings without it. Faults GDAL reads through are warnings either way.
#include <cmath>

#include "tiff/facts/check/rules/Rules.h"
#include "tiff/facts/names/TagNumbers.h"
#include "tiff/facts/names/TagRegistry.h"
#include "tiff/facts/read/FieldType.h"
#include "tiff/facts/read/HeaderDiagnosis.h"

namespace brellix::check {
namespace {

constexpr const char* kKeysRule = "GeoTIFF 1.1, GeoKeyDirectoryTag";
constexpr uint64_t kHeaderValues = 4;  // version, revision, minor revision, number of keys
constexpr uint64_t kKeyValues = 4;     // id, location, count, value or offset

// "key 3072 (ProjectedCSTypeGeoKey)".
std::string KeyName(uint16_t id) {
    const GeoKeyDefinition* key = FindGeoKey(id);
    return "key " + std::to_string(id) + (key ? " (" + std::string(key->name) + ")" : "");
}

// "a NUL", "'x'".
std::string CharacterName(uint8_t ch) {
    if (ch == 0) return "a NUL";
    std::string name = "'";
    name += static_cast<char>(ch);
    name += '\'';
    return name;
}

// One GeoKey as the directory records it.
struct GeoKey {
    uint16_t id, location, count, offset;
    uint64_t index;  // of the key among the directory's keys, from 0
};

class GeoKeyCheck {
public:
    GeoKeyCheck(Context& c, std::size_t d, const DirectoryTags& tags, const TagSlot& keys)
        : c_(c), d_(d), tags_(tags), keys_(keys) {}
    void Run();

private:
    bool ReadHeader();
    void CheckKey(const GeoKey& key, uint16_t previous);
    // Whether the key's values lie inside the values of the tag at its location; reports them when not.
    void CheckPlace(const GeoKey& key);
    void CheckAsciiPiece(const GeoKey& key, const TagSlot& ascii);
    uint64_t KeyPosition(const GeoKey& key, uint64_t field = 0) const {
        return ValuePosition(c_, keys_, kHeaderValues + kKeyValues * key.index + field);
    }
    template <typename Message>
    void Report(uint64_t item, const char* code, Severity severity, uint64_t pos, Message&& message, const char* more) {
        c_.Report(d_, Phase::Image, (keys_.number << 20) + item, code, severity, pos, keys_.entry.Tag,
                  std::forward<Message>(message), kKeysRule, more);
    }

    Context& c_;
    std::size_t d_;
    const DirectoryTags& tags_;
    const TagSlot& keys_;
    std::vector<uint64_t> values_;
    uint64_t keyCount_ = 0;  // the keys that lie in the directory's values
};

bool GeoKeyCheck::ReadHeader() {
    const uint64_t count = keys_.entry.Count;
    const std::string name = EntryName(keys_.number, keys_.entry.Tag);
    if (count < kHeaderValues) {
        Report(0, "geotiff-keys-header", Severity::Error, keys_.position,
               name + ": the GeoKey directory holds " + std::to_string(count) +
                   " values, fewer than its header's 4; GDAL ignores the GeoTIFF tags",
               "GeoKey directories cut short");
        return false;
    }
    if (!ReadUnsigned(c_, keys_, 0, kHeaderValues, values_)) return false;
    const uint64_t version = values_[0], revision = values_[1], minor = values_[2], declared = values_[3];
    if (version != 1)
        Report(0, "geotiff-keys-header", Severity::Error, ValuePosition(c_, keys_, 0),
               name + ": the GeoKey directory's version is " + std::to_string(version) +
                   ", not 1; GDAL ignores the GeoTIFF tags",
               "GeoKey directory headers");
    if (revision != 1 || minor > 1)
        Report(1, "geotiff-keys-header", Severity::Warning, ValuePosition(c_, keys_, revision != 1 ? 1 : 2),
               name + ": the GeoKey directory's revision is " + std::to_string(revision) + "." + std::to_string(minor) +
                   ", neither 1.0 nor 1.1",
               "GeoKey directory headers");
    // Values past the keys may hold the keys' own SHORT values (location 34735).
    const uint64_t room = (count - kHeaderValues) / kKeyValues;
    keyCount_ = std::min(declared, room);
    if (declared > room)
        Report(2, "geotiff-keys-count", Severity::Error, ValuePosition(c_, keys_, 3),
               name + ": the GeoKey directory declares " + GroupedNumber(declared) + " keys, which take " +
                   GroupedNumber(kHeaderValues + kKeyValues * declared) + " values; it holds " + GroupedNumber(count) +
                   ", so GDAL reads past its keys and ignores the GeoTIFF tags",
               "GeoKey directories shorter than their keys");
    return version == 1 && ReadUnsigned(c_, keys_, kHeaderValues, kKeyValues * keyCount_, values_);
}

// "values 7 to 9", "character 22": the span of a key's values in its tag, from 0.
std::string SpanName(uint64_t offset, uint64_t count, const char* unit) {
    if (count == 1) return std::string(unit) + " " + std::to_string(offset);
    return std::string(unit) + "s " + std::to_string(offset) + " to " + std::to_string(offset + count - 1);
}

void GeoKeyCheck::CheckPlace(const GeoKey& key) {
    const std::string name = EntryName(keys_.number, keys_.entry.Tag) + ": " + KeyName(key.id);
    const uint64_t item = 16 + 4 * key.index;
    const uint64_t end = uint64_t{key.offset} + key.count;
    const auto outside = [&](const char* tagName, const TagSlot* holder, const char* unit) {
        Report(item + 1, "geotiff-key-count", Severity::Error, KeyPosition(key, 2),
               [&] {
                   const std::string held = holder ? ", which holds " + GroupedNumber(holder->entry.Count)
                                                   : ", which the directory does not have";
                   return name + " takes " + SpanName(key.offset, key.count, unit) + " of " + tagName + held +
                          "; GDAL ignores the GeoTIFF tags";
               },
               "GeoKeys whose values lie outside their tag");
    };
    switch (key.location) {
        case 0:
            if (key.count != 1)
                Report(item + 1, "geotiff-key-count", Severity::Error, KeyPosition(key, 2),
                       name + " has its value in the directory and a count of " + std::to_string(key.count) +
                           "; such a key holds exactly one value, and GDAL ignores the GeoTIFF tags",
                       "GeoKeys whose values lie outside their tag");
            return;
        case tag::kGeoKeyDirectoryTag:
            if (end > keys_.entry.Count) outside("the GeoKey directory", &keys_, "value");
            return;
        case tag::kGeoDoubleParamsTag: {
            const TagSlot* doubles = tags_.Find(tag::kGeoDoubleParamsTag);
            if (!doubles || end > doubles->entry.Count) outside("GeoDoubleParams (tag 34736)", doubles, "value");
            return;
        }
        case tag::kGeoAsciiParamsTag: {
            const TagSlot* ascii = tags_.Find(tag::kGeoAsciiParamsTag);
            if (!ascii || key.offset >= ascii->entry.Count) {
                outside("GeoAsciiParams (tag 34737)", ascii, "character");
            } else if (end > ascii->entry.Count) {
                // GDAL keeps what lies inside and says it truncates the text.
                Report(item + 1, "geotiff-key-count", Severity::Warning, KeyPosition(key, 2),
                       [&] {
                           return name + " takes " + SpanName(key.offset, key.count, "character") +
                                  " of GeoAsciiParams (tag 34737), which holds " + GroupedNumber(ascii->entry.Count) +
                                  "; readers cut the text short";
                       },
                       "GeoKeys whose values lie outside their tag");
            } else if (key.count > 0 && ascii->entry.FieldType == kTypeAscii) {
                CheckAsciiPiece(key, *ascii);
            }
            return;
        }
        default:
            Report(item + 1, "geotiff-key-location", Severity::Error, KeyPosition(key, 1),
                   name + " has its value in tag " + std::to_string(key.location) +
                       ", which is none of 0, GeoKeyDirectory (34735), GeoDoubleParams (34736) and GeoAsciiParams "
                       "(34737); GDAL ignores the GeoTIFF tags",
                   "GeoKeys of unknown locations");
    }
}

// Each key's text in GeoAsciiParams ends in "|", which readers take off.
void GeoKeyCheck::CheckAsciiPiece(const GeoKey& key, const TagSlot& ascii) {
    ReadEntryValues(c_.file, c_.layout, ascii.entry, ascii.position, c_.values);
    const uint64_t last = uint64_t{key.offset} + key.count - 1;
    if (c_.values.kind != ValueKind::Text || last >= c_.values.bytes.size()) return;
    const uint8_t end = c_.values.bytes[last];
    if (end == '|') return;
    c_.Report(d_, Phase::Image, (keys_.number << 20) + 17 + 4 * key.index, "geotiff-ascii-pipe", Severity::Warning,
              c_.values.valuePosition + last, tag::kGeoAsciiParamsTag,
              [&] {
                  return EntryName(ascii.number, ascii.entry.Tag) + ": the text of " + KeyName(key.id) + " (" +
                         SpanName(key.offset, key.count, "character") + ") ends in " + CharacterName(end) +
                         ", not '|'";
              },
              "GeoTIFF 1.1, GeoAsciiParamsTag", "GeoKey texts without their '|'");
}

void GeoKeyCheck::CheckKey(const GeoKey& key, uint16_t previous) {
    if (key.index > 0 && key.id <= previous)
        Report(16 + 4 * key.index, "geotiff-keys-unsorted", Severity::Warning, KeyPosition(key),
               [&] {
                   return EntryName(keys_.number, keys_.entry.Tag) + ": " + KeyName(key.id) +
                          (key.id == previous ? " repeats the key before it" : " follows key " + std::to_string(previous)) +
                          "; keys ascend, each once";
               },
               "GeoKeys out of order");
    CheckPlace(key);
}

void GeoKeyCheck::Run() {
    // Another type is a tag-wrong-type finding: its values mean little.
    if (keys_.entry.FieldType != kTypeShort || !ReadHeader()) return;
    uint16_t previous = 0;
    for (uint64_t k = 0; k < keyCount_; ++k) {
        const uint64_t* v = &values_[kKeyValues * k];
        const GeoKey key{static_cast<uint16_t>(v[0]), static_cast<uint16_t>(v[1]), static_cast<uint16_t>(v[2]),
                         static_cast<uint16_t>(v[3]), k};
        CheckKey(key, previous);
        previous = key.id;
    }
}

// The doubles of an entry of type DOUBLE, into c.values; false for another type.
bool ReadDoubles(Context& c, const TagSlot& slot) {
    if (slot.entry.FieldType != kTypeDouble) return false;
    ReadEntryValues(c.file, c.layout, slot.entry, slot.position, c.values);
    return c.values.kind == ValueKind::Real;
}

// Its X and Y scales: neither 0 nor beyond the numbers (Z is 0 for images without heights).
void CheckPixelScale(Context& c, std::size_t d, const TagSlot& scale) {
    const std::string name = EntryName(scale.number, scale.entry.Tag);
    const auto report = [&](uint64_t pos, Severity severity, const std::string& what) {
        c.Report(d, Phase::Image, scale.number << 20, "geotiff-pixel-scale", severity, pos, scale.entry.Tag,
                 name + ": ModelPixelScale " + what, "GeoTIFF 1.1, ModelPixelScaleTag", "pixel scales");
    };
    if (scale.entry.Count < 2) {
        report(scale.position, Severity::Error,
               "holds " + std::to_string(scale.entry.Count) + " value" + (scale.entry.Count == 1 ? "" : "s") +
                   ", without the Y scale; GDAL drops the georeference");
        return;
    }
    if (scale.entry.Count != 3)
        report(scale.position, Severity::Warning,
               "holds " + GroupedNumber(scale.entry.Count) + " values; it holds 3, the X, Y and Z scales");
    if (!ReadDoubles(c, scale) || c.values.numbers.size() < 2) return;
    for (std::size_t axis = 0; axis < 2; ++axis) {
        const double s = c.values.Real(axis);
        if (s != 0 && std::isfinite(s)) continue;
        const std::string which = axis == 0 ? "X" : "Y";
        report(c.values.valuePosition + 8 * axis, Severity::Error,
               s == 0 ? "gives " + which + " a scale of 0, so pixels have no size on the ground; GDAL drops the georeference"
                      : "gives " + which + " a scale of " + (std::isnan(s) ? "NaN" : "infinity") +
                            ", so GDAL's origin and pixel size are not numbers");
        return;
    }
}

void CheckTiepoints(Context& c, std::size_t d, const TagSlot& tiepoints) {
    const uint64_t n = tiepoints.entry.Count;
    if (n % 6 == 0 && n > 0) return;
    // GDAL reads the first tiepoint's six values and drops the georeference with fewer.
    c.Report(d, Phase::Image, tiepoints.number << 20, "geotiff-tiepoint-count", n < 6 ? Severity::Error : Severity::Warning,
             tiepoints.position, tiepoints.entry.Tag,
             EntryName(tiepoints.number, tiepoints.entry.Tag) + ": ModelTiepoint holds " + GroupedNumber(n) +
                 " values, not a multiple of 6 (I, J, K, X, Y, Z for each tiepoint)" +
                 (n < 6 ? "; GDAL drops the georeference" : ""),
             "GeoTIFF 1.1, ModelTiepointTag", "tiepoint counts");
}

void CheckTransformation(Context& c, std::size_t d, const TagSlot& matrix) {
    if (matrix.entry.Count == 16) return;
    c.Report(d, Phase::Image, matrix.number << 20, "geotiff-transformation-count", Severity::Error, matrix.position,
             matrix.entry.Tag,
             EntryName(matrix.number, matrix.entry.Tag) + ": ModelTransformation holds " +
                 GroupedNumber(matrix.entry.Count) + " values, not the 16 of a 4 x 4 matrix; GDAL drops the georeference",
             "GeoTIFF 1.1, ModelTransformationTag", "transformation counts");
}

}  // namespace

bool HasGeoTiffCountRule(DirectoryKind kind, uint16_t tag) {
    if (IsExifKind(kind)) return false;
    return tag == tag::kModelPixelScaleTag || tag == tag::kModelTiepointTag || tag == tag::kModelTransformationTag ||
           tag == tag::kGeoKeyDirectoryTag;
}

void CheckGeoTiff(Context& c, std::size_t d, const DirectoryTags& tags) {
    const DirectoryKind kind = c.s.directories[d].kind;
    if (IsExifKind(kind)) return;
    RuleScope scope(c, Profile::GeoTiff, Severity::Warning);
    if (const TagSlot* keys = tags.Find(tag::kGeoKeyDirectoryTag)) GeoKeyCheck(c, d, tags, *keys).Run();
    if (const TagSlot* scale = tags.Find(tag::kModelPixelScaleTag)) CheckPixelScale(c, d, *scale);
    if (const TagSlot* tiepoints = tags.Find(tag::kModelTiepointTag)) CheckTiepoints(c, d, *tiepoints);
    if (const TagSlot* matrix = tags.Find(tag::kModelTransformationTag)) CheckTransformation(c, d, *matrix);
}

}  // namespace brellix::check
