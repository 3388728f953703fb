#include "datamanager.h"

#include "ftpconnector.h"
#include "settings.h"
#include "textcodec.h"
#include "viewimagetree.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>

// Synchronisation steps: the connection with its retries, the digest trailer that ends every
// file of the server, the first day of the logs, and the entity directories of the tree.

namespace {

// Separator byte plus 32 hexadecimal digest characters.
constexpr int kTrailerSize = 33;
constexpr int kDigestSize = 32;

constexpr int kConnectAttempts = 3;
// How often a pause between connection attempts looks at the stop flag.
constexpr int kPausePollMs = 50;

// Server texts after which another attempt cannot succeed.
const char *const kFinalConnectErrors[] = {
    "Connecting to host failed:\nHost  not found",
    "Login failed:\nSyntax error",
    "Login failed:\nLogin or password incorrect!",
};

// Level file of each level 0..5; the server's "object" is level 4, its "subject" level 5.
const char *const kLevelFiles[] = { "organization", "country", "region", "city", "object", "subject" };

QStringList entryNames(const QStringList &listing)
{
    QStringList names;
    names.reserve(listing.size());
    for (const QString &entry : listing)
        names << FtpConnector::entryName(entry);
    return names;
}

} // namespace

bool DataManager::hasEntry(const QStringList &listing, const QString &name)
{
    // Looked up without a copy of the names, since a subject's listing may hold hundreds of
    // thousands of pictures.
    return std::any_of(listing.cbegin(), listing.cend(), [&name](const QString &entry) {
        return entry.size() > name.size() && entry.startsWith(name) && FtpConnector::entryName(entry).size() == name.size();
    });
}

bool DataManager::connectFtp()
{
    m_ftpConnector->setHost(m_settings->ftpHost());
    m_ftpConnector->setPort(m_settings->ftpPort());
    m_ftpConnector->setLogin(m_settings->ftpLogin());
    m_ftpConnector->setPassword(m_settings->ftpPassword());

    for (int attempt = 1;; ++attempt) {
        m_ftpConnector->close();
        const bool connected = m_ftpConnector->connectToHost();
        if (connected)
            return true;

        // A port outside 1-65535 is refused without a connection, on every attempt alike.
        if (!m_ftpConnector->hasValidPort())
            return false;
        const QString response = m_ftpConnector->serverResponse();
        for (const char *text : kFinalConnectErrors) {
            if (response.contains(QString::fromLatin1(text)))
                return false;
        }
        if (!pauseBeforeNextAttempt(attempt * m_connectPauseStep))
            return false;
        if (attempt == kConnectAttempts)
            return false;
    }
}

// Waits `ms` while the thread's events run; false (with the client closed) when the object is
// cancelled meanwhile.
bool DataManager::pauseBeforeNextAttempt(int ms)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (isCancelled()) {
            m_ftpConnector->close();
            return false;
        }
        const qint64 left = ms - clock.elapsed();
        if (left <= 0)
            return true;
        QEventLoop loop;
        QTimer::singleShot(static_cast<int>(qMin<qint64>(left, kPausePollMs)), &loop, &QEventLoop::quit);
        loop.exec();
    }
}

bool DataManager::checkFile(QByteArray &file)
{
    const QByteArray stored = file.right(kDigestSize);
    if (file.size() >= kTrailerSize)
        file.chop(kTrailerSize);
    const QByteArray computed = QCryptographicHash::hash(file, QCryptographicHash::Md5).toHex();
    return computed == stored;
}

QDate DataManager::downloadBeginDate() const
{
    return downloadBeginDate(m_settings->downloadRange(), QDate::currentDate());
}

QDate DataManager::downloadBeginDate(int code, const QDate &today)
{
    switch (code) {
    case 1: return today.addDays(-1);
    case 2: return today.addDays(-3);
    case 3: return today.addDays(-7);
    case 4: return today.addDays(-14);
    case 5: return today.addMonths(-1);
    case 6: return today.addMonths(-3);
    case 8: return today.addYears(-1);
    case 9: return today.addYears(-2);
    case 10: return today.addYears(-3);
    case 11: return today.addYears(-4);
    case 12: return today.addYears(-5);
    default: return today.addYears(-500); // 0, 7, 13 and anything else: no limit
    }
}

QString DataManager::randomColorName()
{
    const int first = randomInt(0, 255);
    const int second = randomInt(0, 255);
    const int third = randomInt(0, 255);
    const auto pair = [](int value) { return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')); };
    return QStringLiteral("#%1%2%3").arg(pair(third), pair(second), pair(first));
}

QString DataManager::colorOf(DataBaseConnector::EntityType level, const QString &id)
{
    const QString stored = m_dataBaseConnector->entityColor(level, id);
    if (!stored.isEmpty())
        return stored;
    const QString color = randomColorName();
    if (m_dataBaseConnector->addEntityColor(level, id, color))
        return color;
    // The entity stays without a colour until a run can store one.
    m_storeFailed = true;
    return QString();
}

QString DataManager::childPath(const QString &dir, const QString &name)
{
    return dir.endsWith(QLatin1Char('/')) ? dir + name : dir + QLatin1Char('/') + name;
}

bool DataManager::changeDirectory(const QString &dir)
{
    return changeDirectory(dir, dir.startsWith(QLatin1Char('/')) ? Change::Return : Change::Entry);
}

bool DataManager::changeDirectory(const QString &dir, Change change)
{
    const bool entry = change == Change::Entry;
    // Where the change leads: ".." from a link leads to its real folder's parent, which no
    // path of the walk names.
    const QString target = dir.startsWith(QLatin1Char('/')) ? dir
        : m_cursorPath.isEmpty() || dir == QLatin1String("..") ? QString()
                                                               : childPath(m_cursorPath, dir);
    if (m_ftpConnector->cd(dir)) {
        m_cursorPath = target;
        return true;
    }
    if (m_ftpConnector->sessionLost()) {
        // A new session comes back to where the walk was. The way back to a folder of the walk
        // is then taken again; an entry whose change cost the session is passed over, as if
        // the server had refused it, and waits for the end of the next run's tree.
        if (entry)
            noteFailedPlace(target);
        return resumeLostSession() && !entry && changeDirectory(dir, change);
    }
    if (m_ftpConnector->lastCommandAnswered())
        return false; // refused: the cursor stays where it was
    // The wait ran out or was stopped while the change is still queued: the server carries it
    // out later, and every later command would land one level off. Wait for its own answer.
    if (!isCancelled() && m_ftpConnector->serverResponse() == QLatin1String(FtpConnector::TimeoutStatus)) {
        if (m_ftpConnector->finishPending()) {
            m_cursorPath = target;
            if (!target.isEmpty() && !isCancelled()) {
                // Going back into it between its entries would cost a wait each time.
                m_slowFolders.insert(target);
                // An entry slow to enter cost a wait of the run: it waits for the end of the
                // tree, in this run and the next.
                if (entry) {
                    noteFailedPlace(target);
                    m_lateEntries.insert(target);
                }
            }
            return true;
        }
        if (m_ftpConnector->lastCommandAnswered())
            return false;
    }
    // An entry the server never answered for ends the run; the next one leaves it for last.
    if (entry && !isCancelled())
        noteFailedPlace(target);
    m_cursorLost = true;
    return false;
}

bool DataManager::enterEntry(const QString &here, const QString &name)
{
    if (here.isEmpty() || m_cursorPath == here)
        return changeDirectory(name);
    return changeDirectory(childPath(here, name), Change::Entry);
}

bool DataManager::returnTo(const QString &here)
{
    if (m_slowFolders.contains(here))
        return true;
    return changeDirectory(here.isEmpty() ? QStringLiteral("..") : here);
}

bool DataManager::resumeLostSession()
{
    if (!m_ftpConnector->sessionLost())
        return true;
    // Whatever the lost session was doing went unseen.
    if (!isCancelled())
        m_transferFailed = true;
    // A server given up for flooding would flood the new session alike.
    const bool resumable = !isCancelled() && !m_cursorLost && !m_ftpConnector->sessionGivenUp()
        && !m_cursorPath.isEmpty() && m_sessionResumes < MaxSessionResumes;
    if (resumable) {
        ++m_sessionResumes;
        // The new session starts in the login folder; the walk's place is named by its path.
        if (connectFtp() && m_ftpConnector->cd(m_cursorPath))
            return true;
    }
    m_cursorLost = true;
    return false;
}

QStringList DataManager::listCurrentDirectory()
{
    bool listed = false;
    const QStringList listing = m_ftpConnector->list(QString(), &listed);
    // A stop ends the listing without its answer; that is the stop's failure, not the server's.
    if (!listed && !isCancelled()) {
        m_transferFailed = true;
        noteFailedPlace(m_cursorPath);
        // What the folder holds went unseen: the run has not walked the whole tree.
        if (!m_walkIncomplete)
            m_unlistedFolder = m_cursorPath;
        m_walkIncomplete = true;
    }
    resumeLostSession();
    return listing;
}

QByteArray DataManager::fetchFile(const QString &name, FileOrigin origin, bool *timedOut, qint64 expectedSize,
                                  const QString &place)
{
    QByteArray content = m_ftpConnector->get(name, timedOut, expectedSize);
    // A file the server does not have is no failed transfer: the step decides what it means.
    // One it has just listed is there, and the server refuses it (a 550 says both).
    const bool missing = m_ftpConnector->fileNotFound() && origin == FileOrigin::Named;
    if (m_ftpConnector->serverResponse() != QLatin1String("all_right") && !missing && !isCancelled()) {
        m_transferFailed = true;
        noteFailedPlace(!place.isEmpty() ? place : m_cursorPath.isEmpty() ? QString() : childPath(m_cursorPath, name));
    }
    // The file that cost the session is not fetched again in this run.
    resumeLostSession();
    return content;
}

QStringList DataManager::listEntityFiles(QString levelFileName, const QString &here)
{
    const QStringList names = probeEntities(levelFileName, here, {});
    // A probe of a folder slow to enter ends in its last entry.
    if (here.isEmpty() || m_cursorLost || m_cursorPath == here)
        return names;
    if (isCancelled())
        return QStringList();
    if (!changeDirectory(here)) {
        m_cursorLost = true;
        return QStringList();
    }
    return names;
}

QStringList DataManager::probeEntities(const QString &levelFileName, const QString &here,
                                       const std::function<bool(const QString &)> &passOver)
{
    // Only plain names are entered: "..", a path or a name with control characters would move
    // the cursor somewhere else than one level down.
    QStringList names = entryNames(listCurrentDirectory());
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const QString &name) { return !ViewImageTree::isSafeName(name); }),
                names.end());

    QStringList result;
    for (const QString &name : qAsConst(names)) {
        if (isCancelled() || m_cursorLost)
            return QStringList();
        if (passOver && passOver(name))
            continue;
        const bool entity = probeEntity(name, levelFileName, here);
        // Still inside `name`, or nobody knows where: the walk cannot go on from here.
        if (m_cursorLost)
            return QStringList();
        if (entity)
            result << name;
    }
    return result;
}

bool DataManager::probeEntity(const QString &name, const QString &levelFileName, const QString &here)
{
    if (!enterEntry(here, name))
        return false;
    const bool entity = hasEntry(listCurrentDirectory(), levelFileName);
    if (!returnTo(here)) {
        m_cursorLost = true;
        return false;
    }
    return entity;
}

bool DataManager::loadEntityFiles(int level, QString directoryName, QString &id, QString parentId)
{
    return loadEntityFolder(level, m_cursorPath, directoryName, id, parentId);
}

bool DataManager::loadEntityFolder(int level, const QString &here, const QString &name, QString &id,
                                   const QString &parentId)
{
    if (isCancelled())
        return false;
    if (level < DataBaseConnector::Organization || level > DataBaseConnector::Object)
        return false;

    const QString folder = here.isEmpty() ? QString() : childPath(here, name);
    if (!enterEntry(here, name)) {
        // The probe has just been inside and seen its level file: a folder that can no longer
        // be entered leaves its entity out of this run.
        if (!isCancelled()) {
            m_transferFailed = true;
            noteFailedPlace(folder);
        }
        return false;
    }
    return importEntityFiles(level, folder, id, parentId);
}

bool DataManager::importEntityFiles(int level, const QString &folder, QString &id, const QString &parentId)
{
    if (isCancelled())
        return false;
    if (level < DataBaseConnector::Organization || level > DataBaseConnector::Object)
        return false;
    const auto type = static_cast<DataBaseConnector::EntityType>(level);
    // A download that failed or timed out yields nothing, which the digest check refuses.
    // The probe found the level file in the directory's listing. Without it the folder's
    // entity is not walked: the folder is what waits for the next run's end.
    QByteArray content = fetchFile(QString::fromLatin1(kLevelFiles[level]), FileOrigin::Listed, nullptr, -1, folder);
    if (!checkFile(content))
        return false;
    // The whole content is the name, blanks and line ends included.
    const QString name = TextCodec::fromCp1251(content);

    id = m_dataBaseConnector->entityId(type, name, parentId);
    if (!id.isEmpty()) {
        // Known, and not announced again; it gets the colour an earlier run could not store.
        colorOf(type, id);
        return true;
    }
    // The entity was not found, so a refused insertion or a lost entity is the database's
    // failure: the run cannot report that it stored everything.
    if (!m_dataBaseConnector->insertEntity(type, name, parentId, QString())) {
        m_storeFailed = true;
        return false;
    }
    id = m_dataBaseConnector->entityId(type, name, parentId);
    if (id.isEmpty()) {
        m_storeFailed = true;
        return false;
    }

    EntityInfo info;
    info.setId(id);
    info.setName(name);
    // The colour the database holds, none when it refused it.
    info.setColor(colorOf(type, id));
    emit newEntityAdd(parentId, info, type);
    return true;
}
