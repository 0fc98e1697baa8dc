#pragma once
// The sets of rules a file can be checked against. Every rule belongs to one:
// `readers` holds what the common readers (libtiff, GDAL, ImageMagick,
// tifffile) need, and always applies; the others are the rules of a standard
// or layout on top of it, applied when asked for.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace brellix {

enum class Profile : uint8_t {
    Readers,   // what the common readers need to read every page and tile
    Baseline,  // TIFF 6.0 baseline: the required fields of each image kind, baseline compressions and depths
    TiffEp,    // TIFF/EP (ISO 12234-2)
    Dng,       // DNG 1.7's required tags
    GeoTiff,   // GeoTIFF 1.1's keys
    Cog,       // the cloud-optimized GeoTIFF layout GDAL's validator checks
    Exif,      // Exif 3.0's mandatory tags
    Policy,    // the rules of a policy file: an archive's own, applied when one is given
};

// The number of sets of rules, Policy among them.
inline constexpr std::size_t kProfileCount = 8;

// "readers", "baseline", "tiff-ep", "dng", "geotiff", "cog", "exif"; "policy".
std::string_view ProfileName(Profile profile);
// A profile that can be asked for by its name (not "policy", which a policy file brings).
std::optional<Profile> ProfileNamed(std::string_view name);
// Every profile that can be asked for, readers first.
std::span<const Profile> AllProfiles();

}  // namespace brellix
