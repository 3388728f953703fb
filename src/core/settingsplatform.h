#pragma once

#include <QString>

// What differs between platforms for the settings record: where the store lives, the default
// folders, and how the program is started when the user logs on.
namespace SettingsPlatform {

// Full path of the INI file for the given organization and application names.
QString storeFilePath(const QString &organization, const QString &application);

// Makes sure the store file exists and only its owner can read or write it; it holds the
// scrambled FTP credentials. Called before and after every write.
void secureStoreFile(const QString &path);

// Defaults of the path settings; folders end with a separator like the stored values do.
QString defaultDatabaseName();
QString defaultReportPath();
QString defaultExportPath();
QString defaultViewImageDir();

// Writes (enable) or removes (!enable) the entry that starts `executablePath` when the user
// logs on, under the name `applicationName`. Writing twice leaves one entry; removing a missing
// entry does nothing. Returns false when the entry could not be written or removed.
bool setAutorunEntry(const QString &applicationName, const QString &executablePath, bool enable);

} // namespace SettingsPlatform
