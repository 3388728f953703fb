/*
 * Windows forms of the settings-platform functions: the store is the machine-wide INI file that
 * QSettings picks for SystemScope, the defaults are fixed folders on drive C, and autorun is a
 * value under the current user's Run registry key.
 */
#include "settingsplatform.h"

#include <QDir>
#include <QSettings>

namespace {

const char kRunKey[] = "\\HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run";

} // namespace

QString SettingsPlatform::storeFilePath(const QString &organization, const QString &application)
{
    // The machine-wide INI file under the common application-data folder.
    const QSettings store(QSettings::IniFormat, QSettings::SystemScope, organization, application);
    return store.fileName();
}

void SettingsPlatform::secureStoreFile(const QString &)
{
    // The folder's access list protects the store here.
}

QString SettingsPlatform::defaultDatabaseName()
{
    return QStringLiteral("C:\\Vistrella\\Databases\\database.vsdb");
}

QString SettingsPlatform::defaultReportPath()
{
    return QStringLiteral("C:\\Vistrella\\report");
}

QString SettingsPlatform::defaultExportPath()
{
    return QStringLiteral("C:\\Vistrella\\Export\\");
}

QString SettingsPlatform::defaultViewImageDir()
{
    return QStringLiteral("C:\\Vistrella\\Videoreports\\");
}

bool SettingsPlatform::setAutorunEntry(const QString &applicationName,
                                       const QString &executablePath, bool enable)
{
    QSettings run(QString::fromLatin1(kRunKey), QSettings::NativeFormat);
    // The path is quoted so that a path with spaces stays one command; setValue replaces an
    // existing value of the same name.
    if (enable) {
        run.setValue(applicationName,
                     QLatin1Char('"') + QDir::toNativeSeparators(executablePath) + QLatin1Char('"'));
    } else {
        run.remove(applicationName);
    }
    // sync writes the change to the registry, so status() reports whether that write worked.
    run.sync();
    return run.status() == QSettings::NoError;
}
