/*
 * Keeps texts in one INI file per application, in the user's configuration directory. Each call
 * opens its own QSettings on that file, so no settings object is held between calls, and reading
 * and writing build the file name and key through the same two helpers.
 */
#include <QSettings>
#include <QStandardPaths>

#include "platform/settings_store.h"

namespace klavion::platform {

namespace {

QString SettingsFile(const std::string& appName)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/" +
           QString::fromStdString(appName) + ".conf";
}

QString KeyPath(const std::string& section, const std::string& key)
{
    return QString::fromStdString(section) + "/" + QString::fromStdString(key);
}

}  // namespace

std::string IniSettingsStore::GetSetting(const std::string& appName, const std::string& section,
                                         const std::string& key, const std::string& defaultText)
{
    QSettings settings(SettingsFile(appName), QSettings::IniFormat);
    const QVariant value = settings.value(KeyPath(section, key));
    // Only an absent key gives the default: a stored empty text is still a valid value and comes
    // back empty.
    if (!value.isValid())
        return defaultText;
    // An unquoted comma makes the INI reader split the text into a list.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(',').toStdString();
    return value.toString().toStdString();
}

bool IniSettingsStore::SaveSetting(const std::string& appName, const std::string& section, const std::string& key,
                                   const std::string& text)
{
    QSettings settings(SettingsFile(appName), QSettings::IniFormat);
    settings.setValue(KeyPath(section, key), QString::fromStdString(text));
    // Writes the file now, so that status() covers the write itself; left to the destructor, a
    // failure would come too late to return.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

}  // namespace klavion::platform
