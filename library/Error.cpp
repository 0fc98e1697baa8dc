#include "brellix/Error.h"

namespace brellix::api {

const char* name(ErrorCode code) noexcept {
    switch (code) {
        case ErrorCode::NotTiff: return "not-tiff";
        case ErrorCode::CutShort: return "cut-short";
        case ErrorCode::Unreadable: return "unreadable";
        case ErrorCode::NotFound: return "not-found";
        case ErrorCode::Changed: return "changed";
        case ErrorCode::Folder: return "folder";
        case ErrorCode::NotRegular: return "not-regular";
    }
    return "unreadable";
}

Error::Error(ErrorCode code, const std::string& message) : std::runtime_error(message), code_(code) {}

Error::~Error() = default;

}  // namespace brellix::api
