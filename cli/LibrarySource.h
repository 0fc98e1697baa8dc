#pragma once
// A file the lister has open, handed to the library as any program hands it
// its own bytes: through a reader (brellix/Source.h), which also tells the
// library when the file was cut short while it was read.

#include <string>

#include "brellix/Source.h"
#include "tiff/facts/read/ByteSource.h"

namespace brellix::cli {

// `source` must outlive the library's objects made from it.
api::Source LibrarySource(ByteSource& source, const std::string& name);

}  // namespace brellix::cli
