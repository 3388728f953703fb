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
// to where a lost one was. A folder that the server changed into only after the change's wait
// ran out is not gone back to: every change into it may cost a wait, so the walk enters its
// next entry by that entry's path from wherever it is.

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
    m_lateEntries.clear();
    m_slowFolders.clear();
    m_homePath.clear();
    m_reachedWholeTree = false;
    m_walkedToEnd = false;
    m_walkIncomplete = false;
    m_unlistedFolder.clear();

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
    m_walkedToEnd = walkLevel(0, QString(), home) && walkDeferredPlaces();
    // A folder whose listing failed, the login folder's too, held what the walk did not see.
    m_reachedWholeTree = m_walkedToEnd && !m_walkIncomplete;
    // A session that the server dropped on the way leaves part of the tree unwalked, even
    // where the walk itself went to its end.
    const bool walked = m_walkedToEnd && !m_ftpConnector->sessionLost();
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

    // The folder `name` waits for the end of the tree, at `order` in the queue.
    const auto queue = [this, level, &parentId, &here](const QString &name, int order) {
        DeferredVisit visit;
        visit.order = order;
        visit.level = level;
        visit.parentId = parentId;
        visit.parentPath = here;
        visit.name = name;
        m_deferredVisits.push_back(visit);
    };
    const auto deferred = [this, &here, &queue](const QString &name) {
        if (m_deferredOrder.isEmpty())
            return false;
        const int order = deferredOrder(childPath(here, name));
        if (order < 0)
            return false;
        queue(name, order);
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
        // A folder the probe entered only after the change's wait ran out would cost another
        // wait here: it comes after the rest of the tree.
        const QString place = childPath(here, name);
        if (m_lateEntries.contains(place)) {
            queue(name, m_deferredPlaces.size() + m_failedPlaces.indexOf(place));
            continue;
        }
        if (!walkEntity(level, parentId, here, name))
            return false;
    }
    return true;
}

bool DataManager::walkEntity(int level, const QString &parentId, const QString &here, const QString &name)
{
    QString id;
    const bool imported = loadEntityFolder(level, here, name, id, parentId);
    if (isCancelled() || isCursorLost())
        return false;
    // Only a refused change leaves the cursor where it was; a change that timed out was
    // awaited to its end, so any other failure came after the directory was entered.
    const bool entered = imported
        || !m_ftpConnector->serverResponse().startsWith(QLatin1String(kRefusedCdStatus));

    if (imported && !walkBelow(level, id, childPath(here, name)))
        return false;

    return !entered || returnTo(here);
}

bool DataManager::walkBelow(int level, const QString &id, const QString &folder, const QStringList *listing)
{
    if (level < kLastLevel)
        return walkLevel(level + 1, id, folder);
    importSubobject(id, listing);
    // A stop during the sensor steps ends the run here, without the way back, and so does a
    // session that could not be resumed.
    return !isCancelled() && !isCursorLost();
}

void DataManager::importSubobject(const QString &subobjectId, const QStringList *given)
{
    if (isCancelled())
        return;
    const QStringList listing = given ? *given : listCurrentDirectory();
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
        // A place counts as tried only once its visit has come to its end: one that a stop or
        // a bound cut short keeps its turn.
        const auto tried = [this, &visit] {
            if (visit.folder) {
                m_triedPlaces.insert(childPath(visit.parentPath, visit.name));
            } else {
                for (const QString &file : visit.files)
                    m_triedPlaces.insert(childPath(visit.parentPath, file));
            }
        };
        // The parent was walked a moment ago; one that is gone since takes its places along.
        // A folder whose parent was slow to enter is entered by its own path.
        const bool viaParent = !visit.folder || !m_slowFolders.contains(visit.parentPath);
        if (viaParent && !changeDirectory(visit.parentPath)) {
            if (isCancelled() || isCursorLost())
                return false;
            tried();
            continue;
        }
        if (visit.folder) {
            if (!visitDeferredFolder(visit))
                return false;
            tried();
            continue;
        }

        // The subobject's own listing gives the files' sizes and which of them are still there.
        const QStringList listing = listCurrentDirectory();
        if (isCancelled() || isCursorLost())
            return false;
        // As in the walk, a folder that lists nothing gets no sensor step: the sensor list's
        // records alone would reset every state. Its files wait while its listing fails.
        if (listing.isEmpty())
            continue;
        const bool withDeviceList = visit.files.contains(QStringLiteral("devices"));
        const bool withStatusFiles = std::any_of(visit.files.cbegin(), visit.files.cend(), isStatusFile);
        QStringList chosen;
        for (const QString &entry : listing) {
            // With the sensor list comes the whole subobject, as the walk takes it: the status
            // files after it, whose states its records would otherwise reset, and the logs of
            // the sensors only it names; logs stored already cost no transfer. With a status
            // file come the others, in listing order, so that the last one's states win as in
            // the walk, not those of the one that was tried last.
            if (withDeviceList || visit.files.contains(FtpConnector::entryName(entry))
                || (withStatusFiles && isStatusFile(entry)))
                chosen << entry;
        }
        importSubobjectFiles(visit.parentId, chosen, withDeviceList);
        if (isCancelled() || isCursorLost())
            return false;
        tried();
    }
    return true;
}

bool DataManager::visitDeferredFolder(const DeferredVisit &visit)
{
    // A refused change: the folder is gone, and the cursor stayed where it was.
    if (!enterEntry(visit.parentPath, visit.name))
        return !isCancelled() && !isCursorLost();
    const QString folder = childPath(visit.parentPath, visit.name);
    const QStringList listing = listCurrentDirectory();
    if (isCancelled() || isCursorLost())
        return false;
    if (hasEntry(listing, QString::fromLatin1(kWalkLevelFiles[visit.level]))) {
        QString id;
        const bool imported = importEntityFiles(visit.level, folder, id, visit.parentId);
        if (isCancelled() || isCursorLost())
            return false;
        if (imported && !walkBelow(visit.level, id, folder, &listing))
            return false;
    }
    return returnTo(visit.parentPath);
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
    // Whether the place lies below one that failed in this run (its listing, its level file or
    // the change into it), where the walk did not look.
    const auto belowFailedPlace = [this](const QString &place) {
        for (int cut = place.lastIndexOf(QLatin1Char('/')); cut > 0;
             cut = place.lastIndexOf(QLatin1Char('/'), cut - 1)) {
            if (m_failedSet.contains(place.left(cut)))
                return true;
        }
        return false;
    };
    QStringList next;
    // A run that walked the whole tree has met every deferred place the server still has,
    // except below the places where it failed.
    for (const QString &place : qAsConst(m_deferredPlaces)) {
        if (m_triedPlaces.contains(place) || m_failedSet.contains(place))
            continue;
        if (!m_reachedWholeTree || belowFailedPlace(place))
            next << place;
    }
    next += m_failedPlaces;
    m_placesToRetry = next;
}

QString DataManager::runStatus() const
{
    if (m_reachedWholeTree)
        return QStringLiteral("The run reached the whole tree");
    if (m_walkedToEnd) {
        return QStringLiteral("The run did not reach the whole tree: a folder could not be listed")
            + (m_unlistedFolder.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(m_unlistedFolder));
    }
    const QString reason = m_ftpConnector->serverResponse();
    return QStringLiteral("The run ended before it reached the whole tree")
        + (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason);
}
