#include "tiff/facts/check/StructureCheck.h"

#include <algorithm>

#include "tiff/facts/check/rules/Rules.h"
#include "tiff/facts/model/FileStructure.h"
#include "tiff/facts/names/TagNumbers.h"
#include "tiff/facts/read/HeaderDiagnosis.h"

namespace brellix {
namespace {

Finding HeaderFinding(const HeaderDiagnosis& h) {
    switch (h.fault) {
        case HeaderFault::BigTiffFields:
            return MakeFinding("bigtiff-header-bad", Severity::Error, h.position, std::nullopt, std::nullopt, "not a BigTIFF file: " + h.reason,
                    "BigTIFF, header");
        case HeaderFault::FirstIfdZero:
            return MakeFinding("no-ifd", Severity::Error, h.position, std::nullopt, std::nullopt, "no image: " + h.reason, "TIFF 6.0, p. 14");
        case HeaderFault::FirstIfdOutside:
            return MakeFinding("ifd-beyond-eof", Severity::Error, h.position, std::nullopt, std::nullopt, "no image can be read: the " + h.reason,
                    "TIFF 6.0, p. 13");
        default:
            return MakeFinding("header-bad", Severity::Error, h.position, std::nullopt, std::nullopt, "not a TIFF file: " + h.reason,
                    "TIFF 6.0, p. 13");
    }
}

// Notes what directory `d` holds that a profile is about.
void NoteSubjects(check::Context& c, std::size_t d, const check::DirectoryTags& tags) {
    const auto note = [&](Profile p) { c.subject[static_cast<std::size_t>(p)] = true; };
    if (tags.Has(tag::kDNGVersion)) note(Profile::Dng);
    if (tags.Has(tag::kGeoKeyDirectoryTag) || tags.Has(tag::kModelPixelScaleTag) || tags.Has(tag::kModelTiepointTag) ||
        tags.Has(tag::kModelTransformationTag))
        note(Profile::GeoTiff);
    if (c.s.directories[d].kind == DirectoryKind::Exif) note(Profile::Exif);
}

// Whether a file meets profile `p`: it breaks none of its rules and, for a
// profile about one kind of file, it is of that kind (a plain page is no DNG).
bool Meets(const check::Context& c, Profile p) {
    const auto i = static_cast<std::size_t>(p);
    const bool aboutAnyFile = p != Profile::Dng && p != Profile::GeoTiff && p != Profile::Exif;
    return !c.broken[i] && (aboutAnyFile || c.subject[i]);
}

// Everything after the header, over a structure read from the file.
CheckResult CheckStructure(ByteSource& file, const FileStructure& structure, const CheckOptions& options) {
    check::Context c(file, structure, options);
    check::CheckChain(c);
    // Each directory is one of the model's once, however many pointers reach it.
    for (std::size_t d = 0; d < structure.directories.size(); ++d) {
        check::CheckDirectory(c, d);
        check::DirectoryTags tags;
        check::CheckEntries(c, d, tags);
        NoteSubjects(c, d, tags);
        check::CheckImage(c, d, tags);
        check::CheckExifDirectory(c, d, tags);
        check::CheckExifValues(c, d, tags);
        check::CheckGeoTiff(c, d, tags);
        check::CheckEmbeddedData(c, d, tags);
        check::CheckDng(c, d, tags);
        check::CheckTiffEp(c, d, tags);
        check::CheckPolicy(c, d, tags);
    }
    check::CheckOverlaps(c);
    check::CheckCogLayout(c);
    check::CheckPolicyFile(c);
    CheckResult result;
    result.findings = c.sink.Take();
    result.total = c.total;
    result.byDirectory = std::move(c.byDirectory);
    const bool readable = !c.broken[static_cast<std::size_t>(Profile::Readers)];
    for (Profile p : AllProfiles())
        if (readable && Meets(c, p)) result.meets.push_back(p);
    if (options.policy && readable && !c.broken[static_cast<std::size_t>(Profile::Policy)])
        result.meets.push_back(Profile::Policy);
    return result;
}

CheckResult HeaderResult(const HeaderDiagnosis& h) {
    CheckResult result;
    result.findings.push_back(HeaderFinding(h));
    result.total.Add(Severity::Error);
    return result;
}

}  // namespace

CheckResult RunCheck(ByteSource& file, const CheckOptions& options, const FileStructure* structure) {
    const HeaderDiagnosis header = DiagnoseHeader(file);
    if (header.fault != HeaderFault::None) return HeaderResult(header);
    if (structure) return CheckStructure(file, *structure, options);
    const auto read = ReadFileStructure(file);
    if (!read) return HeaderResult({HeaderFault::Short, "the header cannot be read", 0});
    return CheckStructure(file, *read, options);
}

void ApplySeverities(const CheckOptions& options, std::vector<Finding>& findings) {
    std::erase_if(findings, [&](Finding& f) {
        const auto set = options.overrides.find(std::string_view(f.code));
        if (set == options.overrides.end()) return false;
        if (set->second) f.severity = *set->second;
        return !set->second.has_value();
    });
}

std::vector<Finding> CheckFile(ByteSource& file) { return RunCheck(file, {}).findings; }

std::vector<Finding> CheckFile(ByteSource& file, const FileStructure& structure) {
    return RunCheck(file, {}, &structure).findings;
}

}  // namespace brellix
