#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include "desktop/ini_text.h"
#include "desktop/settings_store.h"

namespace klavion::desktop {

namespace {

QString SettingsFile(const std::string& appName)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/" +
           QString::fromStdString(appName) + ".conf";
}

// The file's bytes; nullopt when it exists but cannot be read.
std::optional<std::string> ReadAll(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return std::string();
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes.toStdString();
}

}  // namespace

std::string IniSettingsStore::GetSetting(const std::string& appName, const std::string& section,
                                         const std::string& key, const std::string& defaultText)
{
    const auto text = ReadAll(SettingsFile(appName));
    if (!text)
        return defaultText;
    return IniValue(*text, section, key).value_or(defaultText);
}

bool IniSettingsStore::SaveSetting(const std::string& appName, const std::string& section, const std::string& key,
                                   const std::string& text)
{
    const QString path = SettingsFile(appName);
    // A file that cannot be read is left alone rather than replaced.
    const auto old = ReadAll(path);
    if (!old)
        return false;
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // Written beside the old file and renamed over it: a failure half-way
    // leaves the old file whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const std::string updated = WithIniValue(*old, section, key, text);
    if (file.write(updated.data(), static_cast<qint64>(updated.size())) != static_cast<qint64>(updated.size()))
        return false;
    return file.commit();
}

}  // namespace klavion::desktop
