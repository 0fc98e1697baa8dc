#include "tiff/edit/AsciiEditRun.h"

#include <stdexcept>


namespace brellix {
namespace {

EditResult Refused(const Refusal& refusal) { return EditResult{refusal.message, refusal.listAgain}; }

// The listing showed the value, or its first part when the value is cut.
bool Shows(ShownValue shown, std::string_view value) {
    if (shown.cut) return shown.bytes.size() < value.size() && value.substr(0, shown.bytes.size()) == shown.bytes;
    return shown.bytes == value;
}

}  // namespace

EditResult RunAsciiEdit(const ListedEntry& listed, ShownValue shown, const ListedPlace& place, const FileAccess& reader,
                        EditFileOpener& writer, AsciiEditDialog& dialog) {
    const auto plan = PlanAsciiEdit(listed, place.layout);
    if (!plan) return Refused(plan.Failure());

    // The user edits the value as the file holds it now, which must be what the row shows.
    std::string loaded;
    try {
        const auto file = reader.OpenRead(place.fileName);
        const auto value = ReadListedValue(*file, place, *plan);
        if (!value) return Refused(value.Failure());
        loaded = *value;
    } catch (const std::runtime_error& e) {
        return EditResult{std::string(e.what()) + ". Nothing was written."};
    }
    if (!Shows(shown, loaded)) return Refused(Refusal{kFileChangedMessage, true});

    const AsciiEditDialog::Answer answer = dialog.Ask(loaded);
    if (!answer.confirmed || !answer.modified) return {};
    if (!answer.bytes) return EditResult{kNotSingleByteMessage};

    std::unique_ptr<EditTarget> file;
    try {
        file = writer.OpenForEdit(place.fileName);
    } catch (const std::runtime_error& e) {
        return EditResult{std::string(e.what()) + ". Nothing was written."};
    }
    try {
        const auto written = ApplyAsciiEdit(*file, place, *plan, loaded, *answer.bytes);
        if (!written) return Refused(written.Failure());
    } catch (const std::runtime_error& e) {
        return EditResult{e.what(), true};  // what reached the disk is listed
    }
    return EditResult{kEditWrittenMessage, true};
}

}  // namespace brellix
