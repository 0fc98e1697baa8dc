#include "brellix/Version.h"

namespace brellix::api {

const char* version() noexcept { return BRELLIX_VERSION; }

}  // namespace brellix::api
