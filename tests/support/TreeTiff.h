#pragma once
// A file whose page points to directories of every kind the lister follows.

#include "tests/support/TiffBytes.h"

namespace brellix::testing {

// Page 1 at 8 points to two SubIFDs (at 70 and 88), an Exif IFD (106) that
// points to an Interoperability IFD (136), and a GPS IFD (154).
struct Tree {
    static constexpr uint32_t kSubIfds = 62, kSub1 = 70, kSub2 = 88, kExif = 106, kInterop = 136, kGps = 154;
    static constexpr uint32_t kSubText = 172, kDate = 184;
    Bytes bytes;
    explicit Tree(bool big = false) {
        bytes = Header(big, 8);
        bytes.resize(204);
        PutIfd(bytes, 8, {{256, 3, 1, big ? 64u << 16 : 64u}, {330, 4, 2, kSubIfds}, {34665, 4, 1, kExif}, {34853, 4, 1, kGps}},
               0, big);
        build::Store32(bytes, kSubIfds, kSub1, big);
        build::Store32(bytes, kSubIfds + 4, kSub2, big);
        PutIfd(bytes, kSub1, {{256, 3, 1, big ? 32u << 16 : 32u}}, 0, big);
        PutIfd(bytes, kSub2, {{305, 2, 11, kSubText}}, 0, big);
        PutIfd(bytes, kExif, {{36867, 2, 20, kDate}, {40965, 4, 1, kInterop}}, 0, big);
        PutIfd(bytes, kInterop, {{1, 2, 4, 0}}, 0, big);
        PutText(bytes, kInterop + 2 + 8, std::string("R98") + '\0');
        PutIfd(bytes, kGps, {{0, 1, 4, 0}}, 0, big);
        bytes[kGps + 2 + 8] = 2;
        bytes[kGps + 2 + 9] = 3;
        PutText(bytes, kSubText, std::string("SECOND IFD") + '\0');
        PutText(bytes, kDate, std::string("2026:01:02 03:04:05") + '\0');
    }
};

}  // namespace brellix::testing
