#include "ui/ProfileChoice.h"

#include "ui/platform/SettingsStore.h"

namespace brellix::ui {
namespace {

// Where the choice is kept in the settings store.
const char* const kProblemsKey = "window/problems";
const char* const kProfileValue = "profile";

struct Item {
    Profile profile;
    const char* caption;
};
constexpr Item kItems[] = {
    {Profile::Readers, "Readers (libtiff, GDAL, ImageMagick)"},
    {Profile::Baseline, "Baseline TIFF 6.0"},
    {Profile::TiffEp, "TIFF/EP"},
    {Profile::Dng, "DNG"},
    {Profile::GeoTiff, "GeoTIFF"},
    {Profile::Cog, "Cloud-optimized GeoTIFF"},
    {Profile::Exif, "Exif"},
};

Profile Remembered() {
    SettingsStore store(QString::fromLatin1(kProblemsKey));
    if (!store.OpenKey()) return Profile::Readers;
    const auto name = store.ReadString(QString::fromLatin1(kProfileValue));
    const auto profile = name ? ProfileNamed(name->toStdString()) : std::nullopt;
    return profile.value_or(Profile::Readers);
}

void Remember(Profile profile) {
    SettingsStore store(QString::fromLatin1(kProblemsKey));
    if (store.OpenKey()) store.WriteString(QString::fromLatin1(kProfileValue), QString::fromLatin1(ProfileName(profile)));
}

}  // namespace

ProfileChoice::ProfileChoice(QWidget* parent) : QComboBox(parent) {
    setObjectName(QStringLiteral("ProfileChoice"));
    setToolTip(QStringLiteral("The rules the check applies besides those readers need"));
    for (const Item& item : kItems)
        addItem(QString::fromLatin1(item.caption), QString::fromLatin1(ProfileName(item.profile)));
    setCurrentIndex(std::max(0, findData(QString::fromLatin1(ProfileName(Remembered())))));
    connect(this, &QComboBox::activated, this, [this] {
        Remember(Chosen());
        emit ProfileChosen(Chosen());
    });
}

Profile ProfileChoice::Chosen() const {
    return ProfileNamed(currentData().toString().toStdString()).value_or(Profile::Readers);
}

}  // namespace brellix::ui
