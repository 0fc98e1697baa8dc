#include "tiff/listing/ListingCapture.h"

namespace brellix {

ListingCapture::ListingCapture()
    : status{kStartStatusTexts[0], kStartStatusTexts[1], kStartStatusTexts[2]},
      previous{false, kPreviousGreyImage},
      next{false, kNextGreyImage} {}

}  // namespace brellix
