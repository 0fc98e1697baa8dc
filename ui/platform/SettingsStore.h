#pragma once
// The store of the program's settings (the external viewer, the docks shown),
// in place of the Windows registry: on Linux an INI file in the user's
// configuration folder, on Windows the registry itself. Failures are never reported; callers fall back.

#include <QString>
#include <memory>
#include <optional>

class QSettings;

namespace brellix::ui {

class SettingsStore {
public:
    // A key such as "\software\Orvane\brellix\viewer", from the store's root.
    explicit SettingsStore(const QString& key);
    ~SettingsStore();

    // Opens the key for reading and writing, creating it when missing; false when it can be neither.
    bool OpenKey();
    // The string value of the open key; nothing when missing or not text.
    std::optional<QString> ReadString(const QString& name);
    // Writes a string value into the open key; false when it could not be stored.
    bool WriteString(const QString& name, const QString& value);
    // Deletes the key with its values; false when it could not be deleted.
    bool DeleteKey();

    // The file behind the store on Linux: $XDG_CONFIG_HOME/brellix/brellix.ini
    // (or ~/.config/brellix/brellix.ini).
    static QString StoreFile();

private:
    QString group_;  // the key as a QSettings group
    std::unique_ptr<QSettings> settings_;
};

}  // namespace brellix::ui
