// Opens a file's bytes and lists every page in both display modes.
#include "fuzz/FuzzInput.h"
#include "tiff/ListingCapture.h"
#include "tiff/TiffDocument.h"

using namespace brellix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::OneFile files(std::vector<uint8_t>(data, data + size));
    ListingCapture view;
    TiffDocument doc(view, files);
    doc.OpenTiffFile("/fuzz.tif");
    BRELLIX_FUZZ_CHECK(doc.PageCount() >= 0 && doc.PageCount() <= TiffDocument::kMaxPages);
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
    return 0;
}
