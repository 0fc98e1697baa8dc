#pragma once
// The whole edit of a listed ASCII value, from the listed entry to the
// written bytes: plan, load the value from the file, ask the user, check the
// file again under its lock, write. The window only asks and shows.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "tiff/edit/AsciiEdit.h"
#include "tiff/facts/read/FileAccess.h"
#include "tiff/facts/read/TiffEntry.h"

namespace brellix {

// The editor dialog, as the edit sees it.
class AsciiEditDialog {
public:
    struct Answer {
        bool confirmed = false;  // "Update in file"
        bool modified = false;   // the user changed the text
        // The text as single-byte characters; nothing when it holds a
        // character that has none.
        std::optional<std::string> bytes;
    };
    virtual ~AsciiEditDialog() = default;
    // Shows the value (single-byte text) and lets the user change it.
    virtual Answer Ask(std::string_view value) = 0;
};

// Opens a file for the edit: for reading and writing, locked against other
// programs; throws std::runtime_error with a message for the user when it cannot.
class EditFileOpener {
public:
    virtual ~EditFileOpener() = default;
    virtual std::unique_ptr<EditTarget> OpenForEdit(const std::string& path) = 0;
};

struct EditResult {
    std::string message;     // to show, when not empty
    bool listAgain = false;  // list the page again afterwards
};

// What the listing showed of the value: its first bytes, and whether it went on.
struct ShownValue {
    std::string_view bytes;
    bool cut = false;
};

// Edits the value of the entry listed from `place`, whose value was shown as `shown`.
EditResult RunAsciiEdit(const ListedEntry& listed, ShownValue shown, const ListedPlace& place, const FileAccess& reader,
                        EditFileOpener& writer, AsciiEditDialog& dialog);

}  // namespace brellix
