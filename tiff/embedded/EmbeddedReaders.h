#pragma once
// The embedded-data reader the programs hand the structure check: ICC
// profiles read by Little CMS, XMP packets by expat.

#include "tiff/facts/check/EmbeddedData.h"

namespace brellix {

// One for the whole program; safe to use from several threads at once.
const EmbeddedDataReader& LibraryEmbeddedReader();

}  // namespace brellix
