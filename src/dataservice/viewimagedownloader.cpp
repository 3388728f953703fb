#include "viewimagedownloader.h"

#include "ftpclient.h"
#include "ftpconnector.h"
#include "imagefoldermap.h"
#include "savefile.h"
#include "settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int kPauseEvery = 10;   // files between two progress pauses
constexpr int kPauseMs = 50;
constexpr int kMaxReconnects = 3;
constexpr int kMinutesPerDay = 24 * 60;

// Names that differ in case only are two folders where the disk tells case apart.
const Qt::CaseSensitivity kPathCase = ViewImageTree::fileNameCase();

// A picture's moment as date and minutes of the day (-1 for a time that is no time), compared
// date first: wall-clock time, unaffected by clock changes.
struct Stamp
{
    QDate date;
    int msecs = -1;
};

bool notBefore(const Stamp &stamp, const QDate &date, int msecs)
{
    return stamp.date > date || (stamp.date == date && stamp.msecs >= msecs);
}

bool notAfter(const Stamp &stamp, const QDate &date, int msecs)
{
    return stamp.date < date || (stamp.date == date && stamp.msecs <= msecs);
}

QString hhmm(int minutes)
{
    return QStringLiteral("%1%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

ViewImageDownloader::ViewImageDownloader(QObject *parent)
    : QObject(parent)
    , m_settings(Settings::instance())
    , m_clock([] { return QDateTime::currentDateTime(); })
{
    qRegisterMetaType<FtpUrlInfo>("FtpUrlInfo");
    m_settings->load();
    loadParameters();
}

ViewImageDownloader::~ViewImageDownloader()
{
    if (m_ftp) {
        FtpClient *ftp = m_ftp;
        m_ftp = nullptr;
        disconnect(ftp, nullptr, this, nullptr);
        ftp->abort();
        ftp->close();
        delete ftp;
    }
}

QDateTime ViewImageDownloader::rangeFloorDate()
{
    return QDateTime(QDate(2015, 1, 1), QTime(0, 0));
}

QDateTime ViewImageDownloader::downloadRangeStart(int code, const QDate &today)
{
    const QDate floor = rangeFloorDate().date();
    QDate day;
    switch (code) {
    case 1: day = today.addDays(-1); break;
    case 2: day = today.addDays(-3); break;
    case 3: day = today.addDays(-7); break;
    case 4: day = today.addDays(-14); break;
    case 5: day = today.addMonths(-1); break;
    case 6: day = today.addMonths(-3); break;
    case 7: day = today.addMonths(-6); break;
    case 8: day = today.addYears(-1); break;
    case 9: case 10: case 11: case 12:
        day = qMax(today.addYears(-(code - 7)), floor);
        break;
    default: day = floor; break;
    }
    return QDateTime(day, QTime(0, 0));
}

QDateTime ViewImageDownloader::downloadRangeStart() const
{
    return downloadRangeStart(m_settings->downloadRange(), m_clock().date());
}

void ViewImageDownloader::setClock(std::function<QDateTime()> clock)
{
    m_clock = clock ? std::move(clock) : [] { return QDateTime::currentDateTime(); };
}

void ViewImageDownloader::loadParameters()
{
    m_host = m_settings->ftpHost();
    bool ok = false;
    const int port = m_settings->ftpPort().toInt(&ok, 10);
    m_port = ok ? port : 0;
    m_login = m_settings->ftpLogin();
    m_password = m_settings->ftpPassword();
    m_viewImageDir = m_settings->viewImageDir();
    // A local path is the root followed directly by the relative path.
    if (!m_viewImageDir.isEmpty() && !m_viewImageDir.endsWith(QLatin1Char('/'))
        && !m_viewImageDir.endsWith(QDir::separator()))
        m_viewImageDir += QLatin1Char('/');
    m_viewImageEnable = m_settings->viewImageEnable();
    m_configFilesEnable = m_settings->configFilesEnable();
}

void ViewImageDownloader::setParameters()
{
    if (QThread::currentThread() != thread()) {
        // Takes effect in the walk's thread, at its next wait, never in the middle of a step.
        QMetaObject::invokeMethod(this, &ViewImageDownloader::setParameters, Qt::QueuedConnection);
        return;
    }
    loadParameters();
    m_beginDateTime = downloadRangeStart();
    m_endDateTime = m_clock();
}

// --- blocking commands ---------------------------------------------------------------------

bool ViewImageDownloader::connectToServer()
{
    // A port outside the range would reach the connection cut to 16 bits, that is another
    // server's port: the mirror connects nowhere and fails.
    if (!FtpConnector::isValidPort(quint32(m_port))) {
        m_isAborted = true;
        return false;
    }
    m_ftp = new FtpClient(this);
    ++m_connections;
    connect(m_ftp, &FtpClient::listInfo, this, &ViewImageDownloader::listInfo);
    connect(m_ftp, &FtpClient::done, this, &ViewImageDownloader::ftpDone);
    m_waitFrom = m_ftp->connectToHost(m_host, static_cast<quint16>(m_port));
    m_ftp->login(m_login, m_password);
    // Where the login put the walk: a listing enters its folder and comes back here.
    m_ftp->pwd();
    m_isError = true;
    m_isDone = false;
    waitForDone();
    m_isDone = false;
    if (!m_ftp || m_ftp->state() != FtpClient::LoggedIn)
        return false;
    // A server that cannot tell is taken to have put the login at its root, as the
    // synchronisation run takes it.
    m_homeDir = m_ftp->workingDirectory().isEmpty() ? QStringLiteral("/") : m_ftp->workingDirectory();
    m_isError = false;
    return true;
}

bool ViewImageDownloader::closeConnection()
{
    if (!m_ftp)
        return false;
    m_isError = true;
    m_isDone = false;
    FtpClient *ftp = m_ftp;
    m_ftp = nullptr;
    // Its late reports (the end of the aborted command) concern no one any more.
    disconnect(ftp, nullptr, this, nullptr);
    ftp->abort();
    ftp->close();
    return true;
}

bool ViewImageDownloader::reconnect()
{
    closeConnection();
    return connectToServer();
}

bool ViewImageDownloader::waitForDone()
{
    emit stateFTP(2);
    if (m_isAborted)
        return false;

    // The limit counts silence: every byte from the server for the awaited commands starts it
    // again, so a transfer that keeps arriving goes on, up to the longest wait.
    QElapsedTimer stopwatch;
    stopwatch.start();
    QElapsedTimer whole;
    whole.start();
    const qint64 longest = qint64(m_timeout) * MaxWaitFactor;
    FtpCommandProgress progress(m_waitFrom);
    const auto left = [&] {
        if (progress.advanced(m_ftp))
            stopwatch.restart();
        return qMin(m_timeout - stopwatch.elapsed(), longest - whole.elapsed());
    };
    // Wakes the sleeping wait when the limit is reached; the connection's sockets, an abort
    // and a reload of the parameters wake it by their own events.
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);
    for (qint64 remaining = left(); !m_isDone && remaining > 0; remaining = left()) {
        if (!deadline.isActive())
            deadline.start(int(qMax<qint64>(1, remaining)));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        if (m_isAborted)
            return false;
    }
    if (m_isDone) {
        emit stateFTP(3);
        return true;
    }
    if (m_isAborted)
        return false;
    if (m_reconnectCount == kMaxReconnects) {
        m_reconnectCount = 0;
        m_isAborted = true;
        return false;
    }
    ++m_reconnectCount;
    reconnect();
    return false;
}

bool ViewImageDownloader::sessionLost() const
{
    return !m_isAborted && m_ftp && m_ftp->state() == FtpClient::Unconnected;
}

bool ViewImageDownloader::runCommand(const std::function<void()> &issue)
{
    for (int attempt = 0;; ++attempt) {
        m_isDone = false;
        m_waitFrom = m_ftp ? m_ftp->nextId() : 0;
        issue();
        const bool done = waitForDone();
        m_isDone = false;
        if (!sessionLost())
            return done;
        // Given up over what the server sent past a ceiling, or over the answer it then owed:
        // the same command would lose the session again. It fails, and the walk goes on with a
        // new login.
        const bool refused = m_ftp->error() == FtpClient::ReplyTooLarge;
        if (attempt > 0 || !reconnect() || m_isAborted) {
            m_isAborted = true;
            m_isError = true;
            return false;
        }
        if (refused) {
            m_isError = true;
            return false;
        }
    }
}

QStringList ViewImageDownloader::listDirectory(QString path)
{
    m_listing.clear();
    m_listedSizes.clear();
    m_listingPath = path;
    m_isDone = false;
    m_listingFailed = false;
    if (!m_ftp || m_isAborted) {
        m_listingFailed = true;
        return QStringList();
    }
    // A folder is entered and listed bare, as the synchronisation run lists it: servers read an
    // argument of LIST as patterns and options, so a name with a blank, "[1]", "*" or "?" in it
    // or one that begins with "-" would list something else. The way back is by the absolute
    // path of the login folder, where the downloads' paths start.
    const bool done = runCommand([this, &path] {
        m_listing.clear();
        m_listedSizes.clear();
        if (path.isEmpty()) {
            m_ftp->list();
            return;
        }
        m_ftp->cd(m_homeDir.endsWith(QLatin1Char('/')) ? m_homeDir + path : m_homeDir + QLatin1Char('/') + path);
        m_ftp->list();
        m_ftp->cd(m_homeDir);
    });
    // A listing that failed, timed out or was cut short by the server hides part of the tree:
    // the walk goes on with what arrived, but the run is not a success.
    if (!done || m_commandFailed) {
        transferFailed();
        m_listingFailed = true;
        placeFailed(path);
        // A failed command drops those queued behind it, the way back among them.
        if (!path.isEmpty() && !m_isAborted && m_ftp
            && (!runCommand([this] { m_ftp->cd(m_homeDir); }) || m_commandFailed)) {
            // Lost in the server's tree: every later download would miss.
            m_isAborted = true;
            m_isError = true;
        }
    }
    return placeListing(path, m_listing);
}

QStringList ViewImageDownloader::placeListing(const QString &path, const QStringList &names)
{
    const auto remoteOf = [&path](const QString &name) { return path.isEmpty() ? name : path + QLatin1Char('/') + name; };
    // Names that read as they are listed (every picture's) go by their spelling: a folder of
    // many thousand pictures is not read for them.
    const bool plainOnly = std::all_of(names.cbegin(), names.cend(),
                                       [](const QString &name) { return ViewImageTree::readableName(name) == name; });
    if (plainOnly)
        return names;

    ImageFolderMap::Folder folder;
    QString parent;   // absolute, "/"
    QString levelName;
    const bool folders = m_listDirectories && m_map;
    if (folders) {
        if (path.isEmpty())
            parent = QDir::cleanPath(QDir::fromNativeSeparators(m_viewImageDir));
        else if (!localPathFor(path, &parent))
            parent.clear();
        const QStringList &levels = ViewImageTree::structureLevels();
        const int childLevel = path.isEmpty() ? 0 : path.count(QLatin1Char('/')) + 1;
        levelName = levels.value(childLevel);
        if (!parent.isEmpty()) {
            folder.present = QDir(parent).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                                   QDir::NoSort);
            // Of the folders that a listed name may have, those the mirror made: they hold the
            // level name file of the listed level (a folder of the user's own does not).
            QSet<QString> spellings;
            for (const QString &name : names) {
                spellings.insert(pathKey(name));
                spellings.insert(pathKey(ViewImageTree::readableName(name)));
            }
            for (const QString &entry : qAsConst(folder.present)) {
                if (spellings.contains(pathKey(entry)) && !levelName.isEmpty()
                    && QFileInfo(parent + QLatin1Char('/') + entry + QLatin1Char('/') + levelName).isFile())
                    folder.mirrorFolders << entry;
            }
            folder.record = m_map->recordedIn(localRelative(parent));
        }
    }
    const auto check = [&](int index, const QString &folderName) {
        return sameLevelFile(remoteOf(names.at(index)) + QLatin1Char('/') + levelName,
                             parent + QLatin1Char('/') + folderName + QLatin1Char('/') + levelName);
    };
    QVector<ImageFolderMap::Place> places = ImageFolderMap::place(names, folder, kPathCase,
                                                                   folders ? ImageFolderMap::ContentCheck(check)
                                                                           : ImageFolderMap::ContentCheck());
    QVector<bool> recorded(names.size(), true);
    if (folders && !parent.isEmpty()) {
        recorded = settleFolders(parent, names, folder, &places);
    } else if (folders) {
        for (int i = 0; i < names.size(); ++i)
            recorded[i] = places.at(i).recorded;
    }

    QStringList placed;
    for (int i = 0; i < names.size(); ++i) {
        const QString &name = names.at(i);
        const ImageFolderMap::Place &place = places.at(i);
        const QString remote = remoteOf(name);
        if (place.name.isEmpty()) {
            // Undecided names failed with their check; the others would meet another name's
            // folder and mix their pictures.
            if (!place.undecided)
                transferFailed();
            continue;
        }
        m_localNames.insert(remote, place.name);
        if (!place.oldNames.isEmpty())
            m_oldNames.insert(remote, place.oldNames);
        if (!recorded.at(i))
            m_unrecorded.insert(remote);
        placed << name;
    }
    return placed;
}

QVector<bool> ViewImageDownloader::settleFolders(const QString &parent, const QStringList &names,
                                                 const ImageFolderMap::Folder &folder,
                                                 QVector<ImageFolderMap::Place> *places)
{
    const QString parentRelative = localRelative(parent);
    QSet<QString> present;
    for (const QString &entry : folder.present)
        present.insert(pathKey(entry));
    // The folders taken over or renamed, and those kept as earlier versions', go into the map
    // in one write before any of them changes; a folder made later gets its entry when it is
    // made (makeLocalTree).
    // A name that a rename frees is made anew after the rename, and gets its entry then: its
    // entry must not come before the folder that has the name now has left.
    QSet<QString> vacated;
    for (const ImageFolderMap::Place &place : qAsConst(*places)) {
        if (!place.formerName.isEmpty())
            vacated.insert(pathKey(place.formerName));
    }
    QVector<bool> recorded(names.size(), true);
    QVector<ImageFolderMap::Change> changes;
    for (int i = 0; i < names.size(); ++i) {
        const ImageFolderMap::Place &place = places->at(i);
        if (place.name.isEmpty())
            continue;
        if (!place.recorded) {
            const QString nameKey = pathKey(place.name);
            if ((present.contains(nameKey) && !vacated.contains(nameKey)) || !place.formerName.isEmpty()) {
                ImageFolderMap::Change change;
                change.parent = parentRelative;
                change.serverName = names.at(i);
                change.localName = place.name;
                change.movedFrom = place.formerName;
                change.renaming = !place.formerName.isEmpty();
                changes << change;
            } else {
                recorded[i] = false;
            }
        }
        for (const QString &old : place.unrecordedOld) {
            ImageFolderMap::Change change;
            change.parent = parentRelative;
            change.serverName = names.at(i);
            change.localName = old;
            change.old = true;
            changes << change;
        }
    }
    if (!m_map->write(changes)) {
        // Nothing of it is in the map: no folder of this listing changes hands or names in this
        // walk, and none is made under a name the renames would have freed.
        recordFailed();
        for (int i = 0; i < names.size(); ++i) {
            ImageFolderMap::Place &place = (*places)[i];
            const bool kept = ViewImageTree::readableName(names.at(i)) == names.at(i)
                || (place.recorded && place.formerName.isEmpty() && place.unrecordedOld.isEmpty());
            if (!kept) {
                place = ImageFolderMap::Place();
                place.undecided = true;
            }
        }
        return recorded;
    }

    bool renameFailed = false;
    for (int i = 0; i < names.size(); ++i) {
        ImageFolderMap::Place &place = (*places)[i];
        // A stop leaves the other renames to the next walk, which finds them in the map.
        if (place.formerName.isEmpty() || m_isAborted)
            continue;
        const QString from = parent + QLatin1Char('/') + place.formerName;
        const QString to = parent + QLatin1Char('/') + place.name;
        if (QDir().rename(from, to)) {
            emit ViewImageTree::MirrorEvents::instance()->moved(from, to);
            continue;
        }
        // The disk keeps it where it is: so does the map, with the register's rows.
        renameFailed = true;
        ImageFolderMap::Change back;
        back.parent = parentRelative;
        back.serverName = names.at(i);
        back.localName = place.formerName;
        back.movedFrom = place.name;
        if (!m_map->write({ back }))
            recordFailed();
    }
    if (!renameFailed)
        return recorded;
    // Names without a folder may have counted on a name a rename was to free. What could not
    // be told before stays so.
    QVector<bool> undecided(names.size());
    for (int i = 0; i < names.size(); ++i)
        undecided[i] = places->at(i).undecided;
    ImageFolderMap::Folder now = folder;
    now.present = QDir(parent).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                         QDir::NoSort);
    now.record = m_map->recordedIn(parentRelative);
    *places = ImageFolderMap::place(names, now, kPathCase);
    for (int i = 0; i < names.size(); ++i) {
        ImageFolderMap::Place &place = (*places)[i];
        recorded[i] = place.recorded;
        // Whatever still waits for the map is left for the next walk.
        if (undecided.at(i) || !place.formerName.isEmpty() || !place.unrecordedOld.isEmpty()
            || (!place.recorded && QFileInfo::exists(parent + QLatin1Char('/') + place.name))) {
            if (!undecided.at(i))
                recordFailed();
            place = ImageFolderMap::Place();
            place.undecided = true;
        }
    }
    return recorded;
}

ImageFolderMap::Match ViewImageDownloader::sameLevelFile(const QString &remote, const QString &local)
{
    QFile file(local);
    if (!file.open(QIODevice::ReadOnly))
        return ImageFolderMap::Match::Differs;
    const QByteArray mirrored = file.readAll();
    if (m_isAborted || !m_ftp)
        return ImageFolderMap::Match::Unknown;
    m_fileNotFound = false;
    const bool done = runCommand([this, &remote] {
        m_isError = true;
        m_ftp->get(remote, nullptr, -1, MaxFileSize);
    });
    if (m_fileNotFound)
        return ImageFolderMap::Match::Differs;
    if (!done || m_isError || !m_ftp) {
        m_isError = true;
        transferFailed();
        return ImageFolderMap::Match::Unknown;
    }
    return m_ftp->readAll() == mirrored ? ImageFolderMap::Match::Same : ImageFolderMap::Match::Differs;
}

QString ViewImageDownloader::pathKey(const QString &name)
{
    return kPathCase == Qt::CaseSensitive ? name : name.toCaseFolded();
}

QString ViewImageDownloader::localRelative(const QString &absolute) const
{
    return ViewImageTree::placeBelowRoot(m_viewImageDir, absolute, kPathCase);
}

bool ViewImageDownloader::isSwitchedOff(const QString &path) const
{
    QStringList switchedOff;
    for (const QString &entry : m_settings->exceptionDirList()) {
        if (!entry.isEmpty())
            switchedOff << QDir::cleanPath(QDir::fromNativeSeparators(entry));
    }
    if (switchedOff.isEmpty())
        return false;
    // The folder's place, and those of the folders earlier versions made for it or for a folder
    // above it: below such a folder every name is its bytes, as that version named them.
    struct Place
    {
        QString path;
        bool earlier;
    };
    QVector<Place> places { { QDir::cleanPath(QDir::fromNativeSeparators(m_viewImageDir)), false } };
    QString remote;
    for (const QString &name : path.split(QLatin1Char('/'))) {
        remote = remote.isEmpty() ? name : remote + QLatin1Char('/') + name;
        QVector<Place> next;
        for (const Place &place : qAsConst(places)) {
            if (place.earlier) {
                next.append({ place.path + QLatin1Char('/') + name, true });
                continue;
            }
            next.append({ place.path + QLatin1Char('/') + localName(remote, name), false });
            for (const QString &old : m_oldNames.value(remote))
                next.append({ place.path + QLatin1Char('/') + old, true });
        }
        places = next;
    }
    for (const Place &place : qAsConst(places)) {
        for (const QString &entry : qAsConst(switchedOff)) {
            if (entry.compare(place.path, kPathCase) == 0)
                return true;
        }
    }
    return false;
}

void ViewImageDownloader::abortAll()
{
    m_abortRequested = true;
    if (m_isAborted.exchange(true))
        return;
    QMetaObject::invokeMethod(this, &ViewImageDownloader::abortCommand, Qt::QueuedConnection);
}

void ViewImageDownloader::abortCommand()
{
    if (m_ftp)
        m_ftp->abort();
}

void ViewImageDownloader::listInfo(const FtpUrlInfo &info)
{
    if (m_isAborted || !info.isValid())
        return;
    const QString name = info.name();
    // A name that could leave the image root is treated as absent.
    if (!ViewImageTree::isSafeName(name))
        return;
    if (m_listDirectories) {
        // A symbolic link may lead to a folder: the walk tries it by its level name file, as the counter walk does.
        if (info.isDir() || info.isSymLink())
            m_listing.append(name);
    } else if (info.isFile() && ViewImageTree::isPictureName(name)) {
        m_listing.append(name);
        m_listedSizes.insert(m_listingPath + QLatin1Char('/') + name, info.size());
    }
}

void ViewImageDownloader::ftpDone(bool error)
{
    m_isDone = true;
    m_commandFailed = error;
    if (!error) {
        m_isError = false;
        return;
    }
    // Only what came past a ceiling counts: a picture refused for its listed size cost nothing.
    if (m_ftp && m_ftp->error() == FtpClient::ReplyTooLarge
        && ++m_oversizedReplies >= FtpClient::MaxOversizedReplies) {
        // A server that floods what it is asked for would cost every further file its ceiling.
        m_isAborted = true;
        m_isError = true;
    }
    QString text = m_ftp ? m_ftp->errorString() : QStringLiteral("Unknown error");
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // A data connection that cannot be opened fails every later transfer alike, whether the
    // server says so or the client finds it out itself.
    for (const char *fatal : { "Connecting to host failed", "Login failed: Login or password incorrect!",
                               "Listing directory failed: Can't open data connection",
                               "Unknown error" }) {
        if (text.contains(QLatin1String(fatal))) {
            m_isAborted = true;
            m_isError = true;
        }
    }
    if (m_ftp && m_ftp->fileNotFound()) {
        // The progress pause follows in downloadFile, once the connection's report is over.
        m_fileNotFound = true;
        m_isError = false;
        m_commandFailed = false;
    }
}

void ViewImageDownloader::progressPause()
{
    if (++m_fileCounter < kPauseEvery)
        return;
    emit stateFTP(3);
    QElapsedTimer stopwatch;
    stopwatch.start();
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    while (stopwatch.elapsed() < kPauseMs) {
        if (!wake.isActive())
            wake.start(int(qMax<qint64>(1, kPauseMs - stopwatch.elapsed())));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    m_fileCounter = 0;
}

// --- local tree ------------------------------------------------------------------------------

QString ViewImageDownloader::localName(const QString &remote, const QString &name) const
{
    return m_localNames.value(remote, ViewImageTree::readableName(name));
}

QStringList ViewImageDownloader::localParts(const QStringList &names) const
{
    QStringList locals;
    locals.reserve(names.size());
    QString remote;
    for (const QString &name : names) {
        remote = remote.isEmpty() ? name : remote + QLatin1Char('/') + name;
        locals << localName(remote, name);
    }
    return locals;
}

bool ViewImageDownloader::localPathFor(const QString &relative, QString *local) const
{
    if (m_viewImageDir.isEmpty())
        return false;
    const QStringList remoteNames = relative.split(QLatin1Char('/'));
    const QStringList names = localParts(remoteNames);
    for (int i = 0; i < names.size(); ++i) {
        if (!ViewImageTree::isSafeName(remoteNames.at(i)) || !ViewImageTree::isSafeName(names.at(i)))
            return false;
    }
    QString root = QDir::cleanPath(QDir::fromNativeSeparators(m_viewImageDir));
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    const QString path = QDir::cleanPath(QDir::fromNativeSeparators(m_viewImageDir) + names.join(QLatin1Char('/')));
    if (!path.startsWith(root, kPathCase) || path.size() <= root.size())
        return false;
    *local = path;
    return true;
}

QString ViewImageDownloader::localPath(const QString &relative) const
{
    QString local;
    return localPathFor(relative, &local) ? local : QString();
}

bool ViewImageDownloader::makeLocalDir(QString path)
{
    QString local;
    if (!localPathFor(path, &local) || QFileInfo::exists(local))
        return false;
    return makeLocalTree(path);
}

bool ViewImageDownloader::removeLocalDir(QString path)
{
    QString local;
    if (!localPathFor(path, &local) || !QFileInfo(local).isDir())
        return false;
    // Only empty directories go, one at a time, and never the root or anything above it.
    if (!QDir().rmdir(local))
        return false;
    QString relative = QDir::cleanPath(path);
    for (int cut = relative.lastIndexOf(QLatin1Char('/')); cut > 0; cut = relative.lastIndexOf(QLatin1Char('/'))) {
        relative.truncate(cut);
        QString parent;
        if (!localPathFor(relative, &parent) || !QDir().rmdir(parent))
            break;
    }
    return true;
}

bool ViewImageDownloader::makeLocalTree(const QString &path)
{
    QString local;
    if (!localPathFor(path, &local)) {
        storeFailed();
        return false;
    }
    if (QFileInfo(local).isDir())
        return true;
    // The map's entries of the folders about to be made, in one write before any is made.
    QVector<ImageFolderMap::Change> changes;
    QStringList made;
    QString remote;
    QString parentRelative;
    for (const QString &name : path.split(QLatin1Char('/'))) {
        remote = remote.isEmpty() ? name : remote + QLatin1Char('/') + name;
        const QString folder = localPath(remote);
        if (m_unrecorded.contains(remote) && !QFileInfo(folder).isDir()) {
            ImageFolderMap::Change change;
            change.parent = parentRelative;
            change.serverName = name;
            change.localName = localName(remote, name);
            changes << change;
            made << remote;
        }
        parentRelative = localRelative(folder);
    }
    if (!changes.isEmpty() && (!m_map || !m_map->write(changes))) {
        recordFailed();
        return false;
    }
    for (const QString &entry : qAsConst(made))
        m_unrecorded.remove(entry);
    // A stop makes nothing more; the map holding a folder not made yet costs nothing.
    if (m_isAborted)
        return false;
    if (!QDir().mkpath(local)) {
        storeFailed();
        return false;
    }
    for (const QString &entry : qAsConst(made))
        emit ViewImageTree::MirrorEvents::instance()->made(localPath(entry));
    return true;
}

void ViewImageDownloader::storeFailed()
{
    m_isError = true;
    ++m_storeFailures;
}

void ViewImageDownloader::transferFailed()
{
    if (!m_isAborted)
        ++m_transferFailures;
}

void ViewImageDownloader::recordFailed()
{
    m_isError = true;
    ++m_recordFailures;
}

bool ViewImageDownloader::isKeptName(const QString &name)
{
    return ViewImageTree::structureLevels().contains(name) || name.startsWith(QLatin1String("device"))
        || name.startsWith(QLatin1String("vdevice"));
}

bool ViewImageDownloader::readDevicesFile(QString filePath)
{
    return ViewImageTree::readDevicesFile(filePath, &m_deviceList);
}

bool ViewImageDownloader::readDeviceInfoFile(QString filePath)
{
    return ViewImageTree::readDeviceInfoFile(filePath, &m_schedule);
}

bool ViewImageDownloader::registerImageDir(QString dir)
{
    QString displayPath;
    if (!ViewImageTree::registerImageDir(dir, kPathCase, &displayPath))
        return false;
    emit sendPath(displayPath);
    return true;
}

// --- downloads -------------------------------------------------------------------------------

bool ViewImageDownloader::downloadFile(QString dir, QString name)
{
    m_fileNotFound = false;
    const QString remote = dir + QLatin1Char('/') + name;
    QString local;
    if (!ViewImageTree::isSafeName(name) || !localPathFor(remote, &local)) {
        m_isError = true;
        return false;
    }
    const bool kept = isKeptName(name);
    if (!kept && ViewImageTree::isImageName(name) && QFileInfo(local).size() > 0) {
        progressPause();
        m_imagesPresent = true;
        return true;
    }
    if (m_isAborted || !m_ftp)
        return false;
    // A file that failed in the walk before waits for the end of this one.
    if (deferFile(dir, name, remote))
        return false;

    // Where the listing gave the picture's size, a transfer of another size fails.
    const bool listed = m_listedSizes.contains(remote);
    const qint64 expectedSize = m_listedSizes.value(remote, -1);
    const bool done = runCommand([this, &remote, expectedSize] {
        m_isError = true;
        m_ftp->get(remote, nullptr, expectedSize, MaxFileSize);
    });

    // A 550 to a file fetched by its name (a schedule, a level name file, a scheduled picture)
    // says the server does not have it. One that the walk has just seen listed is there: the
    // server refuses it, and the walk fails so that a later one fetches it.
    if (m_fileNotFound && !listed) {
        progressPause();
        return !kept;
    }
    // A transfer that timed out brought nothing, whatever the new login after it cleared; one
    // that failed kept nothing of what came. Both leave the mirror's file as it was.
    if (!done || m_isError || m_fileNotFound) {
        m_isError = true;
        transferFailed();
        // A folder's level name, devices or schedule file fails its folder: it is tried again
        // whole, since what it decides (the folder, its cameras, which pictures are due and
        // whether the listing serves the other cameras) is only known in the folder's turn.
        const bool decidesFolder = ViewImageTree::structureLevels().contains(name)
            || name == QLatin1String("devices") || name.startsWith(QLatin1String("vdevice"));
        placeFailed(decidesFolder ? dir : remote);
        return false;
    }
    const QByteArray bytes = m_ftp ? m_ftp->readAll() : QByteArray();
    if (bytes.isEmpty()) {
        // The server's file is empty: so is the mirror's, which means none.
        if (QFileInfo::exists(local) && !QFile::remove(local))
            storeFailed();
    } else if (makeLocalTree(dir)) {   // a folder is made once it has something to keep
        if (!SaveFile::writeWhole(local, bytes))
            storeFailed();   // the old file stays as it was
        else if (ViewImageTree::isImageName(name))
            m_imagesPresent = true;
    }
    progressPause();
    return !m_isError;
}

bool ViewImageDownloader::downloadScheduledImages(QString path)
{
    const int period = m_schedule.period;
    if (period <= 0)
        return true;
    int begin = m_schedule.beginTime.hour() * 60 + m_schedule.beginTime.minute();
    if (begin % period != 0)
        begin = (begin + period - begin % period) % kMinutesPerDay;
    m_schedule.beginTime = QTime(begin / 60, begin % 60);
    const int end = m_schedule.endTime.hour() * 60 + m_schedule.endTime.minute();

    const QDate firstDay = m_beginDateTime.date();
    const QDate lastDay = m_endDateTime.date();
    const int lastMsecs = m_endDateTime.time().msecsSinceStartOfDay();
    bool result = true;
    bool stop = false;

    // One moment of the schedule; false ends the whole download.
    const auto fetch = [&](const QDate &day, int minute) {
        if (m_isAborted) {
            result = false;
            return false;
        }
        if (!m_viewImageEnable)
            return false;
        const QString stamp = QLatin1Char('_') + day.toString(QStringLiteral("yyMMdd")) + QLatin1Char('_')
            + hhmm(minute) + QStringLiteral(".jpg");
        if (m_schedule.dnEnabled && !downloadFile(path, QStringLiteral("DN_") + m_schedule.cameraNumber + stamp))
            result = false;
        if (m_schedule.tdEnabled && !downloadFile(path, QStringLiteral("TD_") + m_schedule.cameraNumber + stamp))
            result = false;
        return true;
    };
    const auto beforeRangeEnd = [&](const QDate &day, int minute) {
        return day < lastDay || (day == lastDay && minute * 60000 <= lastMsecs);
    };

    const int days = firstDay.daysTo(lastDay);
    for (int d = 0; d <= days && !stop; ++d) {
        const QDate day = firstDay.addDays(d);
        if (begin < end) {
            for (int t = begin; t < kMinutesPerDay && t <= end && beforeRangeEnd(day, t) && !stop; t += period)
                stop = !fetch(day, t);
        } else {
            if (d > 0) {
                for (int t = 0; t < kMinutesPerDay && t <= end && beforeRangeEnd(day, t) && !stop; t += period)
                    stop = !fetch(day, t);
            }
            for (int t = begin; t < kMinutesPerDay && t > end && beforeRangeEnd(day, t) && !stop; t += period)
                stop = !fetch(day, t);
        }
    }
    return result;
}

bool ViewImageDownloader::downloadListedImages(QString path)
{
    m_listDirectories = false;
    const QStringList names = listDirectory(path);
    const bool everything = m_beginDateTime.date() == rangeFloorDate().date();
    const QDate firstDay = m_beginDateTime.date();
    const QDate lastDay = m_endDateTime.date();
    const int lastMsecs = m_endDateTime.time().msecsSinceStartOfDay();
    bool result = true;
    for (const QString &name : names) {
        if (m_isAborted)
            return false;
        bool due = everything;
        if (!due) {
            // Listing name: hhmm at 6, ddMMyy at 11.
            Stamp stamp;
            bool okYear = false;
            const int year = name.mid(15, 2).toInt(&okYear);
            if (okYear && name.mid(15, 2).size() == 2)
                stamp.date = QDate(2000 + year, name.mid(13, 2).toInt(), name.mid(11, 2).toInt());
            bool okHour = false;
            bool okMinute = false;
            const QTime time(name.mid(6, 2).toInt(&okHour), name.mid(8, 2).toInt(&okMinute));
            if (okHour && okMinute && time.isValid())
                stamp.msecs = time.msecsSinceStartOfDay();
            due = stamp.date.isValid() && notBefore(stamp, firstDay, 0) && notAfter(stamp, lastDay, lastMsecs);
        }
        if (!due)
            continue;
        if (!m_viewImageEnable)
            return true;
        if (!downloadFile(path, name))
            result = false;
    }
    return result;
}

bool ViewImageDownloader::downloadLogFiles(QString path)
{
    const QDate firstDay = m_beginDateTime.date();
    const int days = firstDay.daysTo(m_endDateTime.date());
    bool result = true;
    for (const QString &line : qAsConst(m_deviceList)) {
        if (!m_configFilesEnable)
            return true;
        if (!downloadFile(path, QStringLiteral("device_") + ViewImageTree::cameraNumber(line)))
            result = false;
        const QString logId = ViewImageTree::logIdentifier(line);
        for (int d = 0; d <= days; ++d) {
            if (m_isAborted)
                return false;
            if (!m_configFilesEnable)
                return true;
            if (!downloadFile(path, logId + firstDay.addDays(d).toString(QStringLiteral("_yyyy-MM-dd"))))
                result = false;
        }
    }
    return result;
}

// --- the walk --------------------------------------------------------------------------------

bool ViewImageDownloader::downloadDevices(QString path)
{
    m_imagesPresent = false;
    bool result = true;
    if (m_settings->viewImageEnable()) {
        bool scheduled = false;
        for (const QString &line : QStringList(m_deviceList)) {
            if (!m_viewImageEnable)
                continue;
            const QString name = QStringLiteral("vdevice_") + ViewImageTree::cameraNumber(line);
            const bool accepted = downloadFile(path, name)
                && readDeviceInfoFile(localPath(path + QLatin1Char('/') + name));
            if (accepted) {
                scheduled = true;
                if (!downloadScheduledImages(path))
                    result = false;
            } else if (!downloadListedImages(path)) {
                result = false;
            }
            if (m_imagesPresent)
                registerImageDir(localPath(path));
            // Without any schedule the listing has fetched every camera's pictures.
            if (!scheduled)
                break;
        }
    }
    if (m_configFilesEnable && !downloadLogFiles(path))
        return false;
    return result;
}

bool ViewImageDownloader::downloadStructure(QString path, QString level)
{
    if (m_isAborted)
        return false;

    // Directories whose download the user switched off in the viewer.
    if (isSwitchedOff(path))
        return true;

    // What this directory and everything below it could not store locally makes it fail;
    // what the server lacks or failed to send does not.
    const int storeFailures = m_storeFailures;
    const auto stored = [this, storeFailures] { return !m_isAborted && m_storeFailures == storeFailures; };

    if (!m_viewImageEnable && !m_configFilesEnable)
        return makeLocalTree(path);
    // The folder is made with its level name file: a server folder without one leaves nothing
    // here (one that an earlier run made goes when it is empty). Only a file that could not be
    // written here fails the walk.
    if (!downloadFile(path, level)) {
        removeLocalDir(path);
        return stored();
    }

    const QStringList &levels = ViewImageTree::structureLevels();
    if (level == levels.last()) {
        m_listDirectories = false;
        if (m_isAborted)
            return false;
        if (downloadFile(path, QStringLiteral("devices"))
            && readDevicesFile(localPath(path + QStringLiteral("/devices"))))
            downloadDevices(path);
        return stored();
    }

    m_listDirectories = true;
    const QStringList dirs = listDirectory(path);
    const int index = levels.indexOf(level);
    bool result = true;
    for (const QString &dir : dirs) {
        if (m_isAborted)
            return false;
        if (!walkFolder(path + QLatin1Char('/') + dir, levels.at(index + 1)))
            result = false;
    }
    return result && stored();
}

bool ViewImageDownloader::downloadStructures()
{
    return downloadStructures(QStringList());
}

bool ViewImageDownloader::downloadStructures(QStringList dirList)
{
    // The walk takes the organizations from the login folder, whatever the list holds.
    Q_UNUSED(dirList)
    m_fileCounter = 0;
    m_storeFailures = 0;
    m_transferFailures = 0;
    // Time-outs count for the whole walk: new logins do not give a silent server more turns.
    m_reconnectCount = 0;
    m_oversizedReplies = 0;
    // A stop asked for before the walk stays in force; what ended an earlier walk does not.
    m_isAborted = m_abortRequested.load();
    // The connection an earlier walk of this downloader ended on would report into this one.
    closeConnection();

    m_recordFailures = 0;
    m_localNames.clear();
    m_oldNames.clear();
    m_unrecorded.clear();
    m_map = std::make_unique<ImageFolderMap>(m_viewImageDir, kPathCase);

    beginDeferral();
    const bool result = walk();
    endDeferral();
    // Entries of folders that are gone, and rename marks of renames that are done, go.
    m_map->tidy();
    return result;
}

bool ViewImageDownloader::walk()
{
    m_reachedWholeTree = false;
    m_folderMissed = false;
    if (!connectToServer())
        return false;
    m_listDirectories = true;
    const QStringList organizations = listDirectory(QString());
    if (m_isAborted)
        return false;
    const bool listed = !m_listingFailed;

    bool failed = false;
    for (const QString &name : organizations) {
        if (!m_viewImageEnable && !m_configFilesEnable)
            return false;
        if (!walkFolder(name, ViewImageTree::structureLevels().first()))
            failed = true;
        if (m_isAborted)
            return false;
    }
    if (listed)
        m_walkedFolders.insert(QString());

    // Then the places put off, in the order of the list; those met below a deferred folder
    // while it is walked here join the end. A bound reached here leaves the rest deferred.
    std::stable_sort(m_queue.begin(), m_queue.end(), [this](const DeferredPlace &a, const DeferredPlace &b) {
        return m_deferredIndex.value(a.path) < m_deferredIndex.value(b.path);
    });
    for (int i = 0; i < m_queue.size(); ++i) {
        if (!m_viewImageEnable && !m_configFilesEnable)
            return false;
        const DeferredPlace place = m_queue.at(i);
        if (!(place.name.isEmpty() ? walkFolder(place.path, place.level, true) : retryFile(place)))
            failed = true;
        if (m_isAborted)
            return false;
        m_tried.insert(place.path);
    }
    closeConnection();
    m_reachedWholeTree = listed && !m_folderMissed;
    return !failed && m_transferFailures == 0 && m_recordFailures == 0;
}

bool ViewImageDownloader::walkFolder(const QString &path, const QString &level, bool retry)
{
    if (!retry && !m_isAborted && m_deferredIndex.contains(path)) {
        // Failed in the walk before: neither made here nor fetched until the rest is done.
        if (!m_queued.contains(path)) {
            m_queued.insert(path);
            DeferredPlace place;
            place.path = path;
            place.level = level;
            m_queue.append(place);
        }
        return true;
    }
    m_enteredFolders.insert(path);
    const bool result = downloadStructure(path, level);
    if (m_failedSet.contains(path)) {
        // Its level name file or its listing failed: the folders below it had no turn.
        if (level != ViewImageTree::structureLevels().last())
            m_folderMissed = true;
    } else if (!m_isAborted) {
        m_walkedFolders.insert(path);
    }
    return result;
}

bool ViewImageDownloader::deferFile(const QString &dir, const QString &name, const QString &remote)
{
    if (!m_deferredIndex.contains(remote) || remote == m_retryingFile)
        return false;
    if (!m_queued.contains(remote)) {
        m_queued.insert(remote);
        DeferredPlace place;
        place.path = remote;
        place.dir = dir;
        place.name = name;
        place.listed = m_listedSizes.contains(remote);
        place.size = m_listedSizes.value(remote, -1);
        m_queue.append(place);
    }
    return true;
}

bool ViewImageDownloader::retryFile(const DeferredPlace &place)
{
    // Under the switch that would have had it fetched in its folder.
    const bool image = place.name.startsWith(QLatin1String("vdevice")) || ViewImageTree::isPictureName(place.name);
    if (!(image ? m_viewImageEnable : m_configFilesEnable))
        return true;
    const int storeFailures = m_storeFailures;
    m_listedSizes.clear();
    if (place.listed)
        m_listedSizes.insert(place.path, place.size);
    m_imagesPresent = false;
    m_retryingFile = place.path;
    downloadFile(place.dir, place.name);
    m_retryingFile.clear();
    m_listedSizes.clear();
    // A subject is registered once it holds pictures, as in its folder's turn.
    if (m_imagesPresent)
        registerImageDir(localPath(place.dir));
    return !m_isAborted && m_storeFailures == storeFailures;
}

void ViewImageDownloader::placeFailed(const QString &place)
{
    // What a stop cut off did not fail: it is walked in its turn next time.
    if (m_abortRequested || place.isEmpty() || m_failedSet.contains(place))
        return;
    m_failedSet.insert(place);
    m_failedPlaces << place;
}

bool ViewImageDownloader::isGone(const QString &place) const
{
    // Down from the login folder: a folder walked to its end that met neither the place nor
    // the next folder on the way to it no longer has it.
    QString folder;
    for (const QString &name : place.split(QLatin1Char('/'))) {
        if (!m_walkedFolders.contains(folder))
            return false;
        const QString next = folder.isEmpty() ? name : folder + QLatin1Char('/') + name;
        if (next == place || (!m_enteredFolders.contains(next) && !m_queued.contains(next)))
            return true;
        folder = next;
    }
    return false;
}

void ViewImageDownloader::beginDeferral()
{
    m_deferred.clear();
    m_deferredIndex.clear();
    for (const QString &place : qAsConst(m_placesToRetry)) {
        if (!place.isEmpty() && !m_deferredIndex.contains(place)) {
            m_deferredIndex.insert(place, m_deferred.size());
            m_deferred << place;
        }
    }
    m_queue.clear();
    m_queued.clear();
    m_tried.clear();
    m_failedPlaces.clear();
    m_failedSet.clear();
    m_enteredFolders.clear();
    m_walkedFolders.clear();
    m_retryingFile.clear();
}

void ViewImageDownloader::endDeferral()
{
    // Those that had no turn stay in front; those that failed in this walk follow, so that a
    // place failing again goes behind them.
    QStringList next;
    for (const QString &place : qAsConst(m_deferred)) {
        if (m_failedSet.contains(place) || m_tried.contains(place))
            continue;
        if (!m_queued.contains(place) && isGone(place))
            continue;
        next << place;
    }
    next += m_failedPlaces;
    m_placesToRetry = next;
    m_queue.clear();
    m_queued.clear();
    m_tried.clear();
    m_enteredFolders.clear();
    m_walkedFolders.clear();
}
