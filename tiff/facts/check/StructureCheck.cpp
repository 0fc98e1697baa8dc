#include "tiff/facts/check/StructureCheck.h"

#include <algorithm>

#include "tiff/facts/check/CheckContext.h"
#include "tiff/facts/model/FileStructure.h"
#include "tiff/facts/read/HeaderDiagnosis.h"

namespace brellix {
namespace {

Finding HeaderFinding(const HeaderDiagnosis& h) {
    switch (h.fault) {
        case HeaderFault::BigTiffFields:
            return {"bigtiff-header-bad", Severity::Error, h.position, {}, {}, "not a BigTIFF file: " + h.reason,
                    "BigTIFF, header"};
        case HeaderFault::FirstIfdZero:
            return {"no-ifd", Severity::Error, h.position, {}, {}, "no image: " + h.reason, "TIFF 6.0, p. 14"};
        case HeaderFault::FirstIfdOutside:
            return {"ifd-beyond-eof", Severity::Error, h.position, {}, {}, "no image can be read: the " + h.reason,
                    "TIFF 6.0, p. 13"};
        default:
            return {"header-bad", Severity::Error, h.position, {}, {}, "not a TIFF file: " + h.reason,
                    "TIFF 6.0, p. 13"};
    }
}

// Everything after the header, over a structure read from the file.
std::vector<Finding> CheckStructure(ByteSource& file, const FileStructure& structure) {
    check::Context c(file, structure);
    check::CheckChain(c);
    // Each directory is one of the model's once, however many pointers reach it.
    for (std::size_t d = 0; d < structure.directories.size(); ++d) {
        check::CheckDirectory(c, d);
        check::DirectoryTags tags;
        check::CheckEntries(c, d, tags);
        check::CheckImage(c, d, tags);
        check::CheckExifDirectory(c, d, tags);
    }
    check::CheckOverlaps(c);
    return c.sink.Take();
}

}  // namespace

std::vector<Finding> CheckFile(ByteSource& file) {
    const HeaderDiagnosis header = DiagnoseHeader(file);
    if (header.fault != HeaderFault::None) return {HeaderFinding(header)};
    const auto structure = ReadFileStructure(file);
    if (!structure) return {HeaderFinding({HeaderFault::Short, "the header cannot be read", 0})};
    return CheckStructure(file, *structure);
}

std::vector<Finding> CheckFile(ByteSource& file, const FileStructure& structure) {
    const HeaderDiagnosis header = DiagnoseHeader(file);
    if (header.fault != HeaderFault::None) return {HeaderFinding(header)};
    return CheckStructure(file, structure);
}

}  // namespace brellix
