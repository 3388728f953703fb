#include "datamanager.h"

#include "ftpconnector.h"

#include <algorithm>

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
    // The places this run leaves for the end of the tree.
    m_deferredPlaces = m_placesToRetry;
    m_deferredOrder.clear();
    for (int i = 0; i < m_deferredPlaces.size(); ++i)
        m_deferredOrder.insert(m_deferredPlaces.at(i), i);
    m_triedPlaces.clear();
    m_failedPlaces.clear();
    m_failedSet.clear();
    m_deferredVisits.clear();
    m_homePath.clear();
    m_reachedWholeTree = false;

    // The bound holds for this run only; a connection test of the same manager has none.
    m_ftpConnector->limitWaitsRunOut(MaxWaitsRunOut);
    const bool walked = walkServer();
    m_ftpConnector->limitWaitsRunOut(0);
    keepPlacesToRetry();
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
    m_homePath = home;
    // The places that failed before come after the whole tree, so that a bound of the run
    // cuts off only them.
    m_reachedWholeTree = walkLevel(0, QString(), home) && walkDeferredPlaces();
    // A session that the server dropped on the way leaves part of the tree unwalked, even
    // where the walk itself went to its end.
    const bool walked = m_reachedWholeTree && !m_ftpConnector->sessionLost();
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

    const auto deferred = [this, level, &parentId, &here](const QString &name) {
        if (m_deferredOrder.isEmpty())
            return false;
        const int order = deferredOrder(childPath(here, name));
        if (order < 0)
            return false;
        DeferredVisit visit;
        visit.order = order;
        visit.level = level;
        visit.parentId = parentId;
        visit.parentPath = here;
        visit.name = name;
        m_deferredVisits.push_back(visit);
        return true;
    };
    const QStringList names = probeEntities(QString::fromLatin1(kWalkLevelFiles[level]), here, deferred);
    // A probe that lost track of the current directory ends the run: every later command
    // would land in the wrong place.
    if (isCursorLost())
        return false;
    for (const QString &name : names) {
        if (isCancelled())
            return false;
        if (!walkEntity(level, parentId, here, name))
            return false;
    }
    return true;
}

bool DataManager::walkEntity(int level, const QString &parentId, const QString &here, const QString &name)
{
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

    return !entered || changeDirectory(here);
}

void DataManager::importSubobject(const QString &subobjectId)
{
    if (isCancelled())
        return;
    const QStringList listing = listCurrentDirectory();
    if (listing.isEmpty() || isCancelled())
        return;

    // Files that failed before wait for the end of the tree.
    const QString folder = m_cursorPath;
    DeferredVisit visit;
    visit.order = -1;
    visit.folder = false;
    // A folder of many thousand pictures and logs costs no look-up when nothing waits.
    const bool anyDeferred = !m_deferredOrder.isEmpty() && !folder.isEmpty();
    QStringList present;
    if (!anyDeferred)
        present = listing;
    for (int i = 0; anyDeferred && i < listing.size(); ++i) {
        const QString &entry = listing.at(i);
        const QString name = FtpConnector::entryName(entry);
        const int order = deferredOrder(childPath(folder, name));
        if (order < 0) {
            present << entry;
            continue;
        }
        visit.files << name;
        visit.order = visit.order < 0 ? order : qMin(visit.order, order);
    }
    // The sensor list is fetched by its name, listed or not.
    const QString deviceList = QStringLiteral("devices");
    const int deviceListOrder = anyDeferred ? deferredOrder(childPath(folder, deviceList)) : -1;
    if (deviceListOrder >= 0 && !visit.files.contains(deviceList)) {
        visit.files << deviceList;
        visit.order = visit.order < 0 ? deviceListOrder : qMin(visit.order, deviceListOrder);
    }
    if (!visit.files.isEmpty()) {
        visit.parentId = subobjectId;
        visit.parentPath = folder;
        m_deferredVisits.push_back(visit);
    }
    importSubobjectFiles(subobjectId, present, deviceListOrder < 0);
}

void DataManager::importSubobjectFiles(const QString &subobjectId, const QStringList &listing,
                                       bool withDeviceList)
{
    // The sensors are stored before their logs, so that a new sensor has its identifier.
    const QList<DeviceInfo> devices = loadDeviceStates(listing, withDeviceList);
    if (isCancelled())
        return;
    for (const DeviceInfo &device : devices)
        storeDevice(subobjectId, device);
    downloadDeviceData(subobjectId, listing);
}

bool DataManager::walkDeferredPlaces()
{
    // In the order of the list; a deferred place met while an outer one is walked joins the
    // end of the queue.
    std::stable_sort(m_deferredVisits.begin(), m_deferredVisits.end(),
                     [](const DeferredVisit &a, const DeferredVisit &b) { return a.order < b.order; });
    for (int i = 0; i < m_deferredVisits.size(); ++i) {
        if (isCancelled() || isCursorLost())
            return false;
        const DeferredVisit visit = m_deferredVisits.at(i);
        if (visit.folder) {
            m_triedPlaces.insert(childPath(visit.parentPath, visit.name));
        } else {
            for (const QString &file : visit.files)
                m_triedPlaces.insert(childPath(visit.parentPath, file));
        }
        // The parent was walked a moment ago; one that is gone since takes its places along.
        if (!changeDirectory(visit.parentPath)) {
            if (isCursorLost())
                return false;
            continue;
        }
        if (visit.folder) {
            const bool entity = probeEntity(visit.name, QString::fromLatin1(kWalkLevelFiles[visit.level]),
                                            visit.parentPath);
            if (isCancelled() || isCursorLost())
                return false;
            if (entity && !walkEntity(visit.level, visit.parentId, visit.parentPath, visit.name))
                return false;
            continue;
        }

        // The subobject's own listing gives the files' sizes and which of them are still there.
        const QStringList listing = listCurrentDirectory();
        if (isCancelled() || isCursorLost())
            return false;
        const bool withDeviceList = visit.files.contains(QStringLiteral("devices"));
        QStringList chosen;
        for (const QString &entry : listing) {
            const QString name = FtpConnector::entryName(entry);
            // With the sensor list come the logs of the sensors only it names; logs stored
            // already cost no transfer.
            if (visit.files.contains(name) || (withDeviceList && !name.startsWith(QLatin1String("rdevice_"))))
                chosen << entry;
        }
        importSubobjectFiles(visit.parentId, chosen, withDeviceList);
        if (isCancelled() || isCursorLost())
            return false;
    }
    return true;
}

void DataManager::noteFailedPlace(const QString &place)
{
    // The login folder is where every run starts; it cannot wait for the end of the tree.
    if (place.isEmpty() || place == m_homePath || m_failedSet.contains(place))
        return;
    m_failedSet.insert(place);
    m_failedPlaces << place;
}

void DataManager::keepPlacesToRetry()
{
    QStringList next;
    // A run that walked the whole tree has met every deferred place the server still has.
    if (!m_reachedWholeTree) {
        for (const QString &place : qAsConst(m_deferredPlaces)) {
            if (!m_triedPlaces.contains(place) && !m_failedSet.contains(place))
                next << place;
        }
    }
    next += m_failedPlaces;
    m_placesToRetry = next;
}

QString DataManager::runStatus() const
{
    if (m_reachedWholeTree)
        return QStringLiteral("The run reached the whole tree");
    const QString reason = m_ftpConnector->serverResponse();
    return QStringLiteral("The run ended before it reached the whole tree")
        + (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason);
}
