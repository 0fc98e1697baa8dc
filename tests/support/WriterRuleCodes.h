#pragma once
// The codes whose faults the suite plants in other programs' files
// (tests/tiff/GeoExifEmbeddedRulesTest.cpp) rather than in files it builds.

#include <string_view>

namespace brellix::testing {

inline bool IsCheckedOnOtherWritersFiles(std::string_view code) {
    for (std::string_view c : {"geotiff-keys-header", "geotiff-keys-count", "geotiff-keys-unsorted", "geotiff-key-location",
                               "geotiff-key-count", "geotiff-ascii-pipe", "geotiff-pixel-scale", "geotiff-tiepoint-count",
                               "geotiff-transformation-count", "exif-version-bad", "gps-ref-bad", "gps-differential-bad",
                               "gps-coordinate-range", "icc-size-mismatch", "icc-profile-bad", "xmp-not-well-formed",
                               "xmp-root-bad", "iptc-record-bad", "dng-required-missing"})
        if (code == c) return true;
    return false;
}

}  // namespace brellix::testing
