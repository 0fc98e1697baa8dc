#include "ui/platform/SettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace brellix::ui {
namespace {

std::unique_ptr<QSettings> OpenStore() {
#ifdef Q_OS_WIN
    return std::make_unique<QSettings>(QStringLiteral("HKEY_LOCAL_MACHINE"), QSettings::NativeFormat);
#else
    return std::make_unique<QSettings>(SettingsStore::StoreFile(), QSettings::IniFormat);
#endif
}

}  // namespace

SettingsStore::SettingsStore(const QString& key) {
    QString group = key;
    group.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (group.startsWith(QLatin1Char('/'))) group.remove(0, 1);
    group_ = group;
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::StoreFile() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base)) base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/brellix/brellix.ini");
}

bool SettingsStore::OpenKey() {
    settings_ = OpenStore();
    if (settings_->status() != QSettings::NoError) {
        settings_.reset();
        return false;
    }
#ifndef Q_OS_WIN
    // The key exists as soon as its file can be made; an INI file keeps no empty groups.
    const QFileInfo file(StoreFile());
    if (!file.exists() && !QDir().mkpath(file.absolutePath())) {
        settings_.reset();
        return false;
    }
    if (file.exists() && !file.isFile()) {
        settings_.reset();
        return false;
    }
#endif
    return true;
}

std::optional<QString> SettingsStore::ReadString(const QString& name) {
    if (!settings_) return std::nullopt;
    const QVariant value = settings_->value(group_ + QLatin1Char('/') + name);
    if (value.typeId() != QMetaType::QString) return std::nullopt;  // missing, a list or bytes
    return value.toString();
}

bool SettingsStore::WriteString(const QString& name, const QString& value) {
    if (!settings_) return false;
    settings_->setValue(group_ + QLatin1Char('/') + name, value);
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}

bool SettingsStore::DeleteKey() {
    auto settings = OpenStore();
    if (settings->status() != QSettings::NoError) return false;
    settings->remove(group_);
    settings->sync();
    return settings->status() == QSettings::NoError;
}

}  // namespace brellix::ui
