#pragma once
// Why a file gives no facts: the error codes of brellix-dump's JSON error
// objects, carried by the one exception the library throws for them.

#include <cstdint>
#include <stdexcept>
#include <string>

#include "brellix/Export.h"

namespace brellix::api {

enum class ErrorCode : uint8_t {
    NotTiff,     // "not-tiff": the bytes are no TIFF or BigTIFF file
    CutShort,    // "cut-short": a sound TIFF header whose first IFD lies beyond the end
    Unreadable,  // "unreadable": the file cannot be read (no permission, a read error)
    NotFound,    // "not-found": no file has that name
    Changed,     // "changed": the file shrank while it was read
    Folder,      // "folder": the path names a folder
    NotRegular,  // "not-regular": the path names a FIFO, a device or a socket, which is never opened for reading
};

// The code as the JSON writes it: "not-tiff", "cut-short", "unreadable", "not-found", "changed",
// "folder", "not-regular".
BRELLIX_API const char* name(ErrorCode code) noexcept;

// Thrown when a file cannot be opened, read, checked or mapped as asked.
// what() is the message brellix-dump gives in the same case ("not a TIFF
// file: bytes 0-1 are 'PK', not 'II' or 'MM'"), naming the file where the
// system's reason does not ("scan.tif: No such file or directory").
class BRELLIX_API Error : public std::runtime_error {
public:
    Error(ErrorCode code, const std::string& message);
    ~Error() override;

    ErrorCode code() const noexcept { return code_; }

private:
    ErrorCode code_;
};

}  // namespace brellix::api
