/*
 * Unix forms of the settings-platform functions: the store and the autostart entry go under the
 * user's config folder, falling back to ~/.config, and the default data folders go under the
 * user's documents or data location with fixed subfolders. secureStoreFile only creates the store
 * file and sets its permissions, never touching its contents. setAutorunEntry builds a desktop
 * entry whose Name and Exec values are escaped by the two helpers in the anonymous namespace and
 * writes it whole through SaveFile.
 */
#include "settingsplatform.h"

#include "savefile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString documentsFolder()
{
    // An empty writable location, one that could not be determined, falls back to the home folder,
    // so the default is not a bare relative path.
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (docs.isEmpty())
        docs = QDir::homePath();
    return docs + QStringLiteral("/Vistrella/");
}

// One argument of a desktop entry's Exec key: quoted, with the characters that are special
// inside quotes escaped, then escaped again as a desktop entry string value.
QString desktopExecArgument(const QString &argument)
{
    // The first loop makes a quoted Exec argument and the second escapes that as a string value:
    // the argument /a b/x$ becomes "/a b/x\$" after the first loop and "/a b/x\\$" after the
    // second.
    QString quoted;
    quoted.reserve(argument.size() + 2);
    quoted += QLatin1Char('"');
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$')
            || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted += QLatin1Char('"');

    QString value;
    value.reserve(quoted.size() + 8);
    for (const QChar c : quoted) {
        switch (c.unicode()) {
        case '\\': value += QLatin1String("\\\\"); break;
        case '\n': value += QLatin1String("\\n"); break;
        case '\r': value += QLatin1String("\\r"); break;
        case '\t': value += QLatin1String("\\t"); break;
        // A percent sign starts a field code in Exec, so a literal one is doubled.
        case '%': value += QLatin1String("%%"); break;
        default: value += c; break;
        }
    }
    return value;
}

// The same name as a plain desktop entry string (no quoting rules of Exec).
QString desktopString(const QString &text)
{
    // Name is not an Exec value, so percent signs and quotes stay as they are and only the
    // string-value escapes apply.
    QString value = text;
    value.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    value.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    value.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    value.replace(QLatin1Char('\t'), QLatin1String("\\t"));
    return value;
}

} // namespace

QString SettingsPlatform::storeFilePath(const QString &organization, const QString &application)
{
    // User scope: the system-wide folder is not writable by users here.
    QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // With organization "Org" and application "App" the result is <config>/Org/App.ini.
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QLatin1Char('/') + organization + QLatin1Char('/') + application
        + QStringLiteral(".ini");
}

void SettingsPlatform::secureStoreFile(const QString &path)
{
    // The parent folder must exist before open() can create the file.
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray name = QFile::encodeName(path);
    // O_CREAT without O_TRUNC creates a missing file with mode 0600 and leaves an existing file's
    // contents alone; O_CLOEXEC keeps the descriptor from passing into child processes.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    // fchmod also narrows a file that already existed with wider permissions, since the mode given
    // to open() applies only on creation; a failed open is ignored.
    if (fd >= 0) {
        ::fchmod(fd, S_IRUSR | S_IWUSR);
        ::close(fd);
    }
}

QString SettingsPlatform::defaultDatabaseName()
{
    QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (data.isEmpty())
        data = QDir::homePath() + QStringLiteral("/.local/share/Vistrella");
    return data + QStringLiteral("/Databases/database.vsdb");
}

QString SettingsPlatform::defaultReportPath()
{
    return documentsFolder() + QStringLiteral("report");
}

QString SettingsPlatform::defaultExportPath()
{
    return documentsFolder() + QStringLiteral("Export/");
}

QString SettingsPlatform::defaultViewImageDir()
{
    return documentsFolder() + QStringLiteral("Videoreports/");
}

bool SettingsPlatform::setAutorunEntry(const QString &applicationName,
                                       const QString &executablePath, bool enable)
{
    QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    const QString dir = config + QStringLiteral("/autostart");
    // The application name is ours, but keep it a plain file name all the same.
    QString fileName = applicationName;
    // A '/' would turn the name into a subfolder path; for example "a/b" gives a_b.desktop.
    fileName.replace(QLatin1Char('/'), QLatin1Char('_'));
    const QString path = dir + QLatin1Char('/') + fileName + QStringLiteral(".desktop");

    if (!enable)
        return !QFile::exists(path) || QFile::remove(path);

    if (!QDir().mkpath(dir))
        return false;
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=%1\n"
                                         "Exec=%2\n"
                                         "Terminal=false\n"
                                         "X-GNOME-Autostart-enabled=true\n")
                              .arg(desktopString(applicationName),
                                   desktopExecArgument(executablePath));
    return SaveFile::writeWhole(path, entry.toUtf8());
}
