#include "datamanager.h"

#include "ftpconnector.h"

// The synchronisation run: the walk over the server's entity tree that drives the steps.
//
// The current directory of the FTP connection is the walk's cursor. The walk starts in the
// folder the login puts it in, which the server names (PWD), and takes that folder's path as the
// root of every path it uses. While a level's names are walked the cursor is the parent
// entity's directory; after each entity the walk goes back to it by its absolute path, the way
// the walk came down, but only when the entity's directory was entered. Going back with ".."
// would not do: a server takes ".." from the real folder, so from a directory that is a link to
// a folder elsewhere it leads to that folder's parent. The same path brings a new session back
// to where a lost one was.

namespace {

// Level file of each level 0..5; the server's "object" is level 4, its "subject" level 5.
const char *const kWalkLevelFiles[] = { "organization", "country", "region", "city", "object", "subject" };
constexpr int kLastLevel = 5;

// Prefix of the client's status after a refused change of directory.
const char kRefusedCdStatus[] = "Changing directory failed:";

} // namespace

bool DataManager::downloadFiles()
{
    // The bound holds for this run only; a connection test of the same manager has none.
    m_ftpConnector->limitWaitsRunOut(MaxWaitsRunOut);
    const bool walked = walkServer();
    m_ftpConnector->limitWaitsRunOut(0);
    return walked;
}

bool DataManager::walkServer()
{
    m_cursorLost = false;
    m_storeFailed = false;
    m_transferFailed = false;
    m_sessionResumes = 0;
    m_cursorPath.clear();
    // Nothing fetched could be stored: the server is not even asked.
    if (!databaseOpens())
        return false;
    if (!connectFtp())
        return false;
    // A server that names no folder is taken to have put the login at its root.
    QString home = m_ftpConnector->currentDirectory();
    if (home.isEmpty())
        home = QStringLiteral("/");
    if (!changeDirectory(home)) {
        m_ftpConnector->close();
        return false;
    }
    // A session that the server dropped on the way leaves part of the tree unwalked, even
    // where the walk itself went to its end.
    const bool walked = walkLevel(0, QString(), home) && !m_ftpConnector->sessionLost();
    // A broken-off walk leaves the connection to the destructor; a finished or stopped one
    // closes it here.
    if (walked || isCancelled())
        m_ftpConnector->close();
    return walked && !isCancelled() && !m_storeFailed && !m_transferFailed;
}

bool DataManager::databaseOpens()
{
    // A file that is no database, or that cannot be opened at all (its folder is missing or
    // refuses it), fails on the first read of its schema. Nothing is written.
    return m_dataBaseConnector->executeStatement(
        SqlStatement(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")));
}

bool DataManager::walkLevel(int level, const QString &parentId, const QString &here)
{
    // A stop ends the walk here rather than probing the remaining directories.
    if (isCancelled())
        return false;

    const QStringList names = listEntityFiles(QString::fromLatin1(kWalkLevelFiles[level]), here);
    // A probe that lost track of the current directory ends the run: every later command
    // would land in the wrong place.
    if (isCursorLost())
        return false;
    for (const QString &name : names) {
        if (isCancelled())
            return false;

        QString id;
        const bool imported = loadEntityFiles(level, name, id, parentId);
        if (isCancelled() || isCursorLost())
            return false;
        // Only a refused change leaves the cursor where it was; a change that timed out was
        // awaited to its end, so any other failure came after the directory was entered.
        const bool entered = imported
            || !m_ftpConnector->serverResponse().startsWith(QLatin1String(kRefusedCdStatus));

        if (imported) {
            if (level < kLastLevel) {
                if (!walkLevel(level + 1, id, childPath(here, name)))
                    return false;
            } else {
                importSubobject(id);
                // A stop during the sensor steps ends the run here, without the way back, and
                // so does a session that could not be resumed.
                if (isCancelled() || isCursorLost())
                    return false;
            }
        }

        if (entered && !changeDirectory(here))
            return false;
    }
    return true;
}

void DataManager::importSubobject(const QString &subobjectId)
{
    if (isCancelled())
        return;
    const QStringList listing = listCurrentDirectory();
    if (listing.isEmpty() || isCancelled())
        return;
    // The sensors are stored before their logs, so that a new sensor has its identifier.
    const QList<DeviceInfo> devices = loadDeviceStates(listing);
    if (isCancelled())
        return;
    for (const DeviceInfo &device : devices)
        storeDevice(subobjectId, device);
    downloadDeviceData(subobjectId, listing);
}
