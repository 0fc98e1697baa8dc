#include "tiff/listing/ListingCapture.h"

namespace brellix {

ListingCapture::ListingCapture()
    : status{kStartStatusTexts[0], kStartStatusTexts[1], kStartStatusTexts[2]} {}

}  // namespace brellix
