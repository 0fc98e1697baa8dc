// Reads a file through the library's public API, as a program outside the
// project would, and holds it to its promises: a file opens or is refused
// with not-tiff or cut-short; every entry lies where its directory says;
// values are there or say why not; every text is UTF-8 (the Python module
// hands it on as it is); findings lie in the file; the map covers it exactly.
#include "brellix/brellix.h"
#include "fuzz/FuzzInput.h"
#include "tiff/facts/read/Utf8.h"

namespace api = brellix::api;

namespace {

void CheckEntries(const api::File& file, const api::Directory& d) {
    const uint64_t entrySize = file.format() == api::Format::BigTiff ? 20 : 12;
    const uint64_t countSize = file.format() == api::Format::BigTiff ? 8 : 2;
    BRELLIX_FUZZ_CHECK(!d.declaredCount() || d.entryCount() <= *d.declaredCount());
    for (std::size_t k = 0; k < d.entryCount(); ++k) {
        const api::Entry e = d.entry(k);
        BRELLIX_FUZZ_CHECK(e.number() == k + 1 && e.parent() == d);
        BRELLIX_FUZZ_CHECK(e.position() == d.offset() + countSize + k * entrySize);
        BRELLIX_FUZZ_CHECK(e.position() + entrySize <= file.size());
        const api::ValueList v = e.values();
        BRELLIX_FUZZ_CHECK((v.kind() == api::ValueKind::None) == !v.error().empty());
        BRELLIX_FUZZ_CHECK(v.position() == e.valuePosition());
        BRELLIX_FUZZ_CHECK(v.bytes().size() <= api::kMaxValueBytes);
        if (const auto text = e.text()) BRELLIX_FUZZ_CHECK(brellix::IsWellFormedUtf8(*text));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const api::Source source = api::Source::fromBytes(data, size);
    const api::CheckResult checked = api::check(source);
    BRELLIX_FUZZ_CHECK(checked.errors() + checked.warnings() + checked.infos() >= checked.size());
    for (const api::Finding& f : checked.findings()) {
        BRELLIX_FUZZ_CHECK(brellix::IsWellFormedUtf8(f.message()));
        BRELLIX_FUZZ_CHECK(f.position() <= size);
    }
    std::optional<api::File> opened;
    try {
        opened = api::File::open(source);
    } catch (const api::Error& e) {
        BRELLIX_FUZZ_CHECK(e.code() == api::ErrorCode::NotTiff || e.code() == api::ErrorCode::CutShort);
        BRELLIX_FUZZ_CHECK(checked.errors() >= 1);
        return 0;
    }
    const api::File& file = *opened;
    BRELLIX_FUZZ_CHECK(file.pageCount() == file.pageOffsets().size() && file.pageCount() >= 1);
    for (const api::Directory& d : file.directories()) {
        CheckEntries(file, d);
        for (const api::DirectoryPointer& p : d.pointers()) {
            const auto target = p.target();
            if (p.error().empty()) BRELLIX_FUZZ_CHECK(target && target->offset() == p.step().offset && target->parent() == d);
        }
        if (d.kind() != api::DirectoryKind::Page) BRELLIX_FUZZ_CHECK(d.parent() && d.path().back() == *d.step());
    }
    const api::ByteMap map = file.map();
    uint64_t covered = 0;
    for (std::size_t i = 0; i < map.rangeCount(); ++i) {
        const api::ByteRange r = map.range(i);
        BRELLIX_FUZZ_CHECK(r.start() <= covered && r.start() < r.end() && r.end() <= size);
        BRELLIX_FUZZ_CHECK((r.kind() == api::RangeKind::Unused) == (r.claims() == 0));
        covered = std::max(covered, r.end());
    }
    BRELLIX_FUZZ_CHECK(covered == size);
    BRELLIX_FUZZ_CHECK(file.check().size() == checked.size());
    return 0;
}
