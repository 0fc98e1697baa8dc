#pragma once
// Overwriting the text of an ASCII entry in place. The plan is read from the
// listed row; before a byte is written the entry is read again from the file
// and the value's bytes must lie inside it, so that nothing but the value's
// own bytes is ever written.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "tiff/ListingRow.h"

namespace brellix {

inline constexpr const char* kOnlyAsciiMessage = "Only ASCII values could be edited.";
inline constexpr const char* kEditWrittenMessage = "Edited value written to file; File will now be reloaded;";
inline constexpr const char* kNothingToWriteMessage =
    "This ASCII value holds no characters, so there is nothing to write.";
inline constexpr const char* kBadPositionMessage =
    "The position of this value cannot be written to; nothing was written.";
inline constexpr const char* kOutsideFileMessage =
    "The value does not lie within the file as it is now; nothing was written.";
inline constexpr const char* kFileChangedMessage =
    "The file has changed since it was listed; nothing was written. The page will now be listed again.";
inline constexpr const char* kNotSingleByteMessage =
    "The new text holds characters that have no single-byte form; nothing was written.";

// The "Type" cell trimmed of blanks and control characters and upper-cased.
std::string NormalisedTypeCell(std::string_view type);

// True when the row is an ASCII tag row, by its "Type" cell.
bool IsAsciiRow(const ListingRow& row);

// Where and how much an edit of a listed ASCII row writes.
struct AsciiEditPlan {
    uint32_t entryPosition = 0;  // "Tag Pos": the 12-byte entry
    uint16_t tag = 0;            // "Tag nr"
    uint32_t count = 0;          // "Length": the value's bytes with its NUL
    uint32_t valuePosition = 0;  // "Value Pos": where the value's bytes are
    uint32_t length = 0;         // bytes to write: count - 1
};

// Reads the plan back from the row's cells, written in the given display mode.
// Returns the message to show when the row cannot be edited.
std::variant<AsciiEditPlan, std::string> PlanAsciiEdit(const ListingRow& row, bool hexMode);

// The new value: the text padded with spaces or cut to `length` bytes.
std::string FittedValue(std::string_view text, uint32_t length);

// The file being edited, opened for reading and writing with no sharing.
class EditTarget {
public:
    virtual ~EditTarget() = default;
    virtual uint64_t Size() = 0;
    // Reads exactly n bytes; false when the file cannot supply them.
    virtual bool ReadAt(uint64_t pos, void* out, std::size_t n) = 0;
    // Writes exactly n bytes and puts them on disk; throws std::runtime_error on failure.
    virtual void WriteAt(uint64_t pos, const void* data, std::size_t n) = 0;
};

enum class EditOutcome { Written, FileChanged, OutsideFile };

// Checks that the entry at the plan's position is still the listed ASCII
// entry and that the value lies inside the file, then writes the new text,
// padded with spaces or cut to plan.length bytes, at the value's position.
// Nothing is allocated for the value before it is known to lie in the file.
EditOutcome ApplyAsciiEdit(EditTarget& file, bool bigEndian, const AsciiEditPlan& plan, std::string_view text);

}  // namespace brellix
