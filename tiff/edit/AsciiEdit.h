#pragma once
// Overwriting the text of an ASCII entry in place. The plan is made from the
// listed entry; before a byte is written the file is checked as it is now: it
// must still be the TIFF file that was listed, with the same page at the same
// place, the same entry and the same value bytes, so that nothing but the
// value's own bytes is ever written, and only over what the user saw.

#include <cstdint>
#include <string>
#include <string_view>

#include "tiff/facts/read/ByteSource.h"
#include "tiff/facts/model/ListedPlace.h"
#include "tiff/facts/read/Expected.h"
#include "tiff/facts/read/TiffEntry.h"
#include "tiff/facts/read/TiffLayout.h"

namespace brellix {

inline constexpr const char* kOnlyAsciiMessage = "Only ASCII values could be edited.";
inline constexpr const char* kEditWrittenMessage = "Edited value written to file; File will now be reloaded;";
inline constexpr const char* kNothingToWriteMessage =
    "This ASCII value holds no characters, so there is nothing to write.";
inline constexpr const char* kOutsideFileMessage =
    "The value does not lie within the file as it is now; nothing was written.";
inline constexpr const char* kFileChangedMessage =
    "The file has changed since it was listed; nothing was written. The page will now be listed again.";
inline constexpr const char* kNotSingleByteMessage =
    "The new text holds characters that have no single-byte form; nothing was written.";
inline constexpr const char* kTooLongMessage =
    "This value is longer than 1 MiB and cannot be edited here; nothing was written.";
inline constexpr const char* kOverStructureMessage =
    "The value lies over the file's header or one of its directories; nothing was written.";

// The longest value the editor loads and writes.
inline constexpr uint64_t kMaxEditBytes = 1024 * 1024;

// Where and how much an edit of a listed ASCII entry writes.
struct AsciiEditPlan {
    uint64_t entryPosition = 0;  // the entry's first byte
    uint16_t tag = 0;
    uint64_t count = 0;          // the value's bytes with its NUL
    uint64_t valuePosition = 0;  // where the value's bytes are: in the entry, or at its offset
    uint64_t length = 0;         // bytes to write: count - 1
};

// The plan for the entry as it was listed from a file of the given layout:
// refused for an entry that is not ASCII, holds no characters or is longer
// than kMaxEditBytes.
Expected<AsciiEditPlan> PlanAsciiEdit(const ListedEntry& listed, const TiffLayout& layout);

// The capital of a character as the editor holds typed text: a single-byte
// (Latin-1) letter becomes its single-byte capital; a character whose capital
// has no single-byte form (such as ß, ÿ and µ) stays as it is, so that case
// never changes a text's length.
uint32_t SingleByteCapital(uint32_t code);

// The new value: the text padded with spaces or cut to `length` bytes.
std::string FittedValue(std::string_view text, uint64_t length);

// The file being edited, opened for reading and writing with no sharing.
class EditTarget : public ByteSource {
public:
    // Writes exactly n bytes and puts them on disk; throws std::runtime_error
    // with a message for the user when it cannot (the value may then be partly written).
    virtual void WriteAt(uint64_t pos, const void* data, std::size_t n) = 0;
};

// Checks that the file is still the listed one at the plan's place (see the
// top of this file) and returns the value's bytes. A file that has changed is
// refused with listAgain set; values outside the file or over its header or
// IFDs are refused as well.
Expected<std::string> ReadListedValue(ByteSource& file, const ListedPlace& place, const AsciiEditPlan& plan);

struct EditWritten {};

// Checks the file under its lock as ReadListedValue does, requires the value
// to be exactly `loadedValue` (what the user was shown), then writes the new
// text padded or cut to the value's length. Nothing is allocated for the value
// before it is known to lie in the file.
Expected<EditWritten> ApplyAsciiEdit(EditTarget& file, const ListedPlace& place, const AsciiEditPlan& plan,
                                     std::string_view loadedValue, std::string_view newText);

}  // namespace brellix
