// The structure check of the Exif, GPS and Interoperability directories and
// of the entries that point to them.
#include "tiff/facts/check/rules/Rules.h"
#include "tiff/facts/model/Directories.h"
#include "tiff/facts/read/HeaderDiagnosis.h"
#include "tiff/facts/names/TagNumbers.h"

namespace brellix::check {
namespace {

constexpr const char* kPointerRule = "Exif 2.32, 4.6.3";

// An offset of 0 among the SubIFDs names no directory: readers pass over it.
void CheckSubIfdOffsets(Context& c, std::size_t d, const TiffEntry& e, uint64_t position, uint64_t number) {
    const std::vector<uint64_t> offsets = DirectoryOffsets(c.file, c.layout, e, position);
    for (std::size_t k = 0; k < offsets.size(); ++k) {
        if (offsets[k] != 0) continue;
        c.Report(d, Phase::Entries, number, "subifd-offset-zero", Severity::Warning, position, e.Tag,
                 EntryName(number, e.Tag) + ": offset " + std::to_string(k) + " of its " +
                     std::to_string(offsets.size()) + " is 0, which names no directory",
                 "TIFF/EP, SubIFDs (tag 330)", "SubIFD offsets of 0");
        return;
    }
}

}  // namespace

void CheckPointerEntry(Context& c, std::size_t d, const TiffEntry& e, uint64_t position, uint64_t number) {
    if (e.Tag == tag::kSubIFDs && PointsToDirectories(e, c.layout)) CheckSubIfdOffsets(c, d, e, position, number);
    if (!IsExifKind(KindOfPointer(e.Tag))) return;
    const std::string name = EntryName(number, e.Tag);
    const std::string target = DirectoryName(e.Tag, 0, 1);
    // LONG as Exif has it, IFD as TIFF/EP has it, and their 64-bit forms in BigTIFF.
    if (!IsOffsetType(e.FieldType, c.layout)) {
        c.Report(d, Phase::Entries, number, "exif-pointer-wrong-type", Severity::Error, position, e.Tag,
                 name + ", the " + target + " pointer, is of type " + TypeName(e.FieldType) +
                     ", not LONG; the directory is not followed",
                 kPointerRule, "directory pointers of the wrong type");
    } else if (e.Count != 1) {
        c.Report(d, Phase::Entries, number, "exif-pointer-wrong-type", e.Count == 0 ? Severity::Error : Severity::Warning,
                 position, e.Tag,
                 name + ", the " + target + " pointer, holds " + std::to_string(e.Count) +
                     " offsets; it holds exactly one",
                 kPointerRule, "directory pointers of the wrong type");
    }
}

void CheckExifDirectory(Context& c, std::size_t d, const DirectoryTags& tags) {
    const DirectoryFacts& f = c.s.directories[d];
    if (!f.countRead || f.declaredCount == 0) return;
    if (f.kind == DirectoryKind::Exif && !tags.Has(36864))
        c.Report(d, Phase::Image, 0, "exif-required-missing", Severity::Warning, f.offset, 36864,
                 "the Exif IFD at " + GroupedNumber(f.offset) + " has no ExifVersion (tag 36864), which Exif requires",
                 "Exif 2.32, 4.6.5 A", "required Exif tags missing");
    if (f.kind == DirectoryKind::Gps && !tags.Has(0))
        c.Report(d, Phase::Image, 0, "exif-required-missing", Severity::Warning, f.offset, 0,
                 "the GPS IFD at " + GroupedNumber(f.offset) +
                     " has no GPSVersionID (tag 0), which Exif requires wherever a GPS IFD is recorded",
                 "Exif 2.32, 4.6.6 A", "required Exif tags missing");
}

}  // namespace brellix::check
