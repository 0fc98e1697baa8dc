// The editor's decision on where and what to write: for entries of a real
// listing (and made-up entries) and any file, it must never write a byte
// outside the value of the ASCII entry the file holds at that place.
#include "tiff/edit/AsciiEdit.h"
#include "tiff/facts/read/EntryValue.h"
#include "tiff/facts/read/FieldType.h"
#include "tiff/facts/read/TiffEntry.h"
#include "fuzz/FuzzInput.h"
#include "tiff/listing/ListingCapture.h"
#include "tiff/listing/TiffDocument.h"

using namespace brellix;

namespace {

class CheckedTarget final : public EditTarget {
public:
    explicit CheckedTarget(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    uint64_t Size() const override { return bytes_.size(); }
    std::size_t ReadAt(uint64_t pos, void* out, std::size_t n) override { return ReadFromBytes(bytes_, pos, out, n); }
    void WriteAt(uint64_t pos, const void*, std::size_t n) override { writes.push_back({pos, n}); }
    struct Write {
        uint64_t pos;
        std::size_t n;
    };
    std::vector<Write> writes;

private:
    std::vector<uint8_t> bytes_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::FuzzInput in(data, size);
    const uint8_t choice = in.Take<uint8_t>();
    const bool hex = choice & 1;
    const bool madeUp = choice & 2;
    const uint16_t rowIndex = in.Take<uint16_t>();
    // A made-up listed entry, when chosen: the editor must hold to the file whatever it is told.
    // Its fields come before the file only then, so that the seeds (choice, row, file) stay files.
    ListedEntry invented;
    if (madeUp) {
        invented.position = in.Take<uint32_t>();
        invented.entry.Tag = in.Take<uint16_t>();
        invented.entry.FieldType = kTypeAscii;
        invented.entry.Count = in.Take<uint32_t>();
        invented.entry.ValueOffset = in.Take<uint32_t>();
    }
    const std::vector<uint8_t> file = in.Rest();

    fuzz::OneFile files(file);
    ListingCapture view;
    view.hexMode = hex;
    TiffDocument doc(view, files);
    doc.OpenTiffFile("/fuzz.tif");
    if (doc.PageCount() > 1) doc.ShowPage(1 + rowIndex % doc.PageCount());
    const ListingRow row = view.rows.empty() ? ListingRow("") : view.rows[rowIndex % view.rows.size()];
    if (!madeUp && !row.Entry()) return 0;
    const ListedEntry listed = madeUp ? invented : *row.Entry();

    const TiffLayout layout = doc.Listed().Layout;
    const auto plan = PlanAsciiEdit(listed, layout);
    if (!plan) return 0;
    BRELLIX_FUZZ_CHECK(plan->length + 1 == plan->count && plan->length >= 1 && plan->length <= kMaxEditBytes);
    CheckedTarget target(file);
    const ListedPlace place = doc.PlaceOfRows();
    const auto loaded = ReadListedValue(target, place, *plan);
    if (!loaded) return 0;
    const auto written = ApplyAsciiEdit(target, place, *plan, *loaded, "NEW TEXT");
    if (!written) {
        BRELLIX_FUZZ_CHECK(target.writes.empty());
        return 0;
    }
    // Exactly one write, of the value's bytes, inside the file, where the entry says the value is.
    BRELLIX_FUZZ_CHECK(target.writes.size() == 1);
    const auto w = target.writes[0];
    BRELLIX_FUZZ_CHECK(w.pos == plan->valuePosition && w.n == plan->length);
    BRELLIX_FUZZ_CHECK(w.pos + w.n <= file.size());
    const TiffEntry e = DecodeEntry(file.data() + plan->entryPosition, layout);
    BRELLIX_FUZZ_CHECK(e.FieldType == kTypeAscii && e.Tag == plan->tag && e.Count == plan->count);
    if (ValueFitsInEntry(e, layout)) {
        BRELLIX_FUZZ_CHECK(w.pos == plan->entryPosition + 4 + layout.OffsetSize());  // inside the entry's value field
    } else {
        BRELLIX_FUZZ_CHECK(w.pos == e.ValueOffset);
        BRELLIX_FUZZ_CHECK(w.pos >= layout.HeaderSize());  // never over the header
        // ...nor over the IFD the entry belongs to.
        const uint64_t ifdEnd = layout.NextFieldPosition(place.ifdOffset, layout.ReadCount(file.data() + place.ifdOffset)) +
                                layout.OffsetSize();
        BRELLIX_FUZZ_CHECK(w.pos + w.n <= place.ifdOffset || w.pos >= ifdEnd);
    }
    return 0;
}
