#include "tiff/facts/check/Profile.h"

#include <array>

namespace brellix {
namespace {

constexpr std::array<Profile, 7> kProfiles = {Profile::Readers, Profile::Baseline, Profile::TiffEp, Profile::Dng,
                                              Profile::GeoTiff, Profile::Cog,      Profile::Exif};

}  // namespace

std::string_view ProfileName(Profile profile) {
    switch (profile) {
        case Profile::Readers: return "readers";
        case Profile::Baseline: return "baseline";
        case Profile::TiffEp: return "tiff-ep";
        case Profile::Dng: return "dng";
        case Profile::GeoTiff: return "geotiff";
        case Profile::Cog: return "cog";
        case Profile::Exif: return "exif";
        case Profile::Policy: return "policy";
    }
    return "readers";
}

std::optional<Profile> ProfileNamed(std::string_view name) {
    for (Profile p : kProfiles)
        if (ProfileName(p) == name) return p;
    return std::nullopt;
}

std::span<const Profile> AllProfiles() { return kProfiles; }

}  // namespace brellix
