#pragma once
// Seeds for the data check's fuzz target: small images in each compression
// libtiff writes, in strips and tiles, contiguous and planar, written by
// libtiff's own encoders.

#include <filesystem>

namespace brellix::fuzz {

// Writes the seeds into `dir`, which exists.
void WriteDataSeeds(const std::filesystem::path& dir);

}  // namespace brellix::fuzz
