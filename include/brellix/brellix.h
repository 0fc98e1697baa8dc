#pragma once
// The Brellix library: the facts of TIFF and BigTIFF files (pages,
// directories, entries with their byte positions, values and meanings), the
// structure check's findings and the byte map, from C++.
//
//   brellix::api::File file = brellix::api::File::open("scan.tif");
//   for (const brellix::api::Directory& d : file.directories())
//       for (const brellix::api::Entry& e : d.entries())
//           std::cout << e.position() << ' ' << e.name().value_or("?") << '\n';
//
// Link with pkg-config's brellix or CMake's Brellix::brellix (C++20).

#include "brellix/ByteMap.h"
#include "brellix/Check.h"
#include "brellix/Error.h"
#include "brellix/File.h"
#include "brellix/Source.h"
#include "brellix/Values.h"
#include "brellix/Version.h"
