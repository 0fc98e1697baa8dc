// Opens a file's bytes and lists every page in both display modes, every
// directory its entries point to, and every entry's values.
#include "fuzz/FuzzInput.h"
#include "tiff/listing/ListingCapture.h"
#include "tiff/facts/model/FileStructure.h"
#include "tiff/facts/read/EntryValues.h"
#include "tiff/facts/read/IfdReader.h"
#include "tiff/facts/read/IfdValues.h"
#include "tiff/facts/names/ValueMeaning.h"
#include "tiff/listing/TiffDocument.h"

using namespace brellix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::OneFile files(std::vector<uint8_t>(data, data + size));
    ListingCapture view;
    TiffDocument doc(view, files);
    doc.OpenTiffFile("/fuzz.tif");
    BRELLIX_FUZZ_CHECK(doc.PageCount() >= 0 && doc.PageCount() <= kMaxChainPages);
    for (bool hex : {false, true}) {
        view.hexMode = hex;
        for (int page = 0; page <= doc.PageCount() + 1; ++page) {
            doc.ShowPage(page);
            if (doc.PageCount() == 0) continue;
            BRELLIX_FUZZ_CHECK(view.rows.size() >= 5);
            for (std::size_t r = kFirstTagRow; r < view.rows.size(); ++r) {
                const ListingRow& row = view.rows[r];
                BRELLIX_FUZZ_CHECK(row.SubItemCount() <= ListingRow::kMaxSubItems);
                // A tag row's value is never longer than the file could hold (the trailer has no caption).
                if (!row.Caption().empty() && row.SubItemCount() > kValue)
                    BRELLIX_FUZZ_CHECK(row.SubItem(kValue).size() <= size);
            }
        }
    }
    // The directories, listed like pages, and every entry's values within the bounds they promise.
    if (doc.PageCount() == 0) return 0;
    MemoryByteSource file(data, size);
    const TiffLayout layout = doc.Listed().Layout;
    EntryValueList values;
    const auto model = ReadFileStructure(file, {}, ModelParts::Directories);
    BRELLIX_FUZZ_CHECK(model.has_value());
    std::vector<int> listedUnder(static_cast<std::size_t>(doc.PageCount()) + 1);
    for (std::size_t d = 0; d < model->directories.size(); ++d) {
        const DirectoryFacts& f = model->directories[d];
        BRELLIX_FUZZ_CHECK(f.page >= 1 && f.page <= doc.PageCount());
        if (f.parent >= 0) {
            doc.ShowDirectory(f.page, model->PathTo(d));
            BRELLIX_FUZZ_CHECK(view.rows.size() >= 5 && ++listedUnder[static_cast<std::size_t>(f.page)] <= kMaxDirectoriesPerPage);
        }
        IfdValues others(file, layout, f.offset);
        model->ForEachEntry(file, d, [&](const TiffEntry& entry, uint64_t position, uint64_t) {
            ReadEntryValues(file, layout, entry, position, values);
            BRELLIX_FUZZ_CHECK(values.bytes.size() <= kMaxValueBytes);
            BRELLIX_FUZZ_CHECK((values.kind == ValueKind::None) == (values.error != nullptr));
            // Whatever the values, their meaning is bounded text.
            if (const auto meaning = ValueMeaning(layout, f.kind, entry, values, others))
                BRELLIX_FUZZ_CHECK(meaning->size() <= 64 * kMaxValueBytes);
        });
    }
    return 0;
}
