/*
 * Rebuilds the register of image directories from the local disk under an image root. restore()
 * clears the register's lists and its current pair, then walks each subdirectory of the root as an
 * organization directory. findImageDirs goes down one level per step, and only through directories
 * that hold their level name file. Each subject directory with a devices file that lists a camera
 * and with a picture goes to registerImageDir. While restore runs, m_insideRestore keeps each
 * registration from saving the store, and m_registered tells restore to save once at the end.
 */
#include "viewimagerestore.h"

#include "settings.h"
#include "viewimagetree.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Subdirectories by name, ignoring case: the order does not depend on the file system.
QStringList subdirectories(const QString &path)
{
    return QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
}

bool isSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QDir::separator();
}

} // namespace

ViewImageRestore::ViewImageRestore(QObject *parent)
    : QObject(parent)
    , settings(Settings::instance())
{
    settings->load();
}

ViewImageRestore::~ViewImageRestore() = default;

void ViewImageRestore::restore(QString root)
{
    // The register is cleared without saving (false), so the cleared state reaches the store only
    // through the save at the end, which runs only when something was registered.
    settings->updateImageRegister([](Settings::ImageRegister &reg) {
        reg.lastPath.clear();
        reg.lastDir.clear();
        reg.dirList.clear();
        reg.pathList.clear();
        reg.exceptionDirList.clear();
        reg.exceptionPathList.clear();
        return true;
    }, false);

    if (root.isEmpty())
        root = settings->viewImageDir();
    if (root.isEmpty() || !QFileInfo(root).isDir())
        return;
    // A trailing separator lets each entry be appended directly: "/img" becomes "/img/", and
    // "/img/org" follows.
    if (!isSeparator(root.at(root.size() - 1)))
        root += QLatin1Char('/');

    // Makes registerImageDir hold back its save for every directory found during this walk.
    m_insideRestore = true;
    m_registered = false;
    const QString firstLevel = ViewImageTree::structureLevels().first();
    for (const QString &entry : subdirectories(root)) {
        findImageDirs(root + entry, firstLevel);
        // Keep the current pair on an entry of the register.
        settings->updateImageRegister([](Settings::ImageRegister &reg) {
            // Returning false leaves the register untouched when lastDir is already listed or when
            // nothing is registered yet.
            if (reg.dirList.contains(reg.lastDir) || reg.dirList.isEmpty())
                return false;
            reg.lastDir = reg.dirList.first();
            reg.lastPath = reg.pathList.value(0);
            return true;
        }, false);
    }
    m_insideRestore = false;
    if (m_registered)
        settings->save();
}

void ViewImageRestore::findImageDirs(QString path, QString level)
{
    const QStringList &levels = ViewImageTree::structureLevels();
    const int index = levels.indexOf(level);
    // A directory counts as a level directory only when it holds the file named after its level;
    // otherwise neither it nor anything below it is scanned.
    if (index < 0 || !QFileInfo::exists(path + QLatin1Char('/') + level))
        return;

    // Above the subject level, each subdirectory is tried as the next level down.
    if (index < levels.size() - 1) {
        for (const QString &dir : subdirectories(path))
            findImageDirs(path + QLatin1Char('/') + dir, levels.at(index + 1));
        return;
    }

    const QString devices = path + QStringLiteral("/devices");
    if (!QFileInfo(devices).isFile() || !readDevicesFile(devices))
        return;
    const QStringList files = QDir(path).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : files) {
        // One picture whose name is 21 to 27 characters long is enough: the directory is
        // registered once and the scan of its files stops.
        if (ViewImageTree::isPictureName(name) && name.size() >= 21 && name.size() <= 27) {
            registerImageDir(path);
            return;
        }
    }
}

bool ViewImageRestore::readDevicesFile(QString filePath)
{
    return ViewImageTree::devicesFileListsCamera(filePath);
}

bool ViewImageRestore::registerImageDir(QString dir)
{
    QString displayPath;
    // Inside a rebuild the store is written once at its end.
    if (!ViewImageTree::registerImageDir(dir, Qt::CaseSensitive, &displayPath, !m_insideRestore))
        return false;
    // Set only when an entry was really added, so restore saves only then.
    m_registered = true;
    emit sendPath(displayPath);
    return true;
}
