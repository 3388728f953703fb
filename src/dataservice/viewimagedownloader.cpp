#include "viewimagedownloader.h"

#include "ftpclient.h"
#include "ftpconnector.h"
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
    // What the local folder holds decides first: a name keeps the folder it has.
    QString parent;
    if (path.isEmpty())
        parent = QDir::cleanPath(QDir::fromNativeSeparators(m_viewImageDir));
    else if (!localPathFor(path, &parent))
        parent.clear();
    // Names that read as they are listed (every picture's) have but one possible folder: a
    // folder of many thousand pictures is not read for them. The others may have one under
    // their reading or under their bytes read as Latin-1.
    const auto fold = [](const QString &text) { return kPathCase == Qt::CaseSensitive ? text : text.toCaseFolded(); };
    QStringList nameReadings;
    nameReadings.reserve(names.size());
    QSet<QString> spellings;
    for (const QString &name : names) {
        nameReadings << ViewImageTree::readableName(name);
        const QString &reading = nameReadings.last();
        if (reading != name) {
            spellings.insert(fold(reading));
            spellings.insert(fold(name));
        }
    }
    const QStringList present = parent.isEmpty() || m_viewImageDir.isEmpty() || spellings.isEmpty()
        ? QStringList()
        : QDir(parent).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                QDir::NoSort);
    // Of those folders: the names they were mirrored for, as recorded and as found so far in
    // this walk (a folder under one name's bytes may be another's under its reading); and those
    // the mirror made, which hold the level name file of the level below `path` (a folder of the
    // user's own that bears a reading does not).
    QHash<QString, QString> owners;
    QStringList mirrorFolders;
    const QHash<QString, QString> recorded = present.isEmpty()
        ? QHash<QString, QString>()
        : ViewImageTree::folderOwners(m_viewImageDir, kPathCase);
    const QStringList &levels = ViewImageTree::structureLevels();
    const int childLevel = path.isEmpty() ? 0 : path.count(QLatin1Char('/')) + 1;
    for (const QString &entry : present) {
        if (!spellings.contains(fold(entry)))
            continue;
        const QString folder = parent + QLatin1Char('/') + entry;
        const QString below = ViewImageTree::placeBelowRoot(m_viewImageDir, folder, kPathCase);
        QString owner = m_foundOwners.value(below);
        if (owner.isEmpty())
            owner = recorded.value(ViewImageTree::ownerKey(m_viewImageDir, folder, kPathCase));
        if (!owner.isEmpty())
            owners.insert(entry, owner);
        if (childLevel < levels.size() && QFileInfo(folder + QLatin1Char('/') + levels.at(childLevel)).isFile())
            mirrorFolders << entry;
    }
    const QVector<ViewImageTree::LocalPlace> places =
        ViewImageTree::placeNames(names, present, kPathCase, owners, mirrorFolders);
    // A folder under a name read otherwise than listed remembers whose it is, so that a name
    // listed beside it later that reads the same cannot take it over.
    const auto ownedPlace = [&](int i, const QString &local) {
        const QString &reading = nameReadings.at(i);
        if (parent.isEmpty() || local != reading || reading == names.at(i))
            return QString();
        return ViewImageTree::placeBelowRoot(m_viewImageDir, parent + QLatin1Char('/') + local, kPathCase);
    };
    // The owners of the folders this listing renames, makes or takes without a record go to
    // the settings file first, in one write, so that a run stopped after any rename or in any
    // folder below leaves the record true.
    QHash<QString, QString> newOwners;
    for (int i = 0; i < names.size(); ++i) {
        const QString below = ownedPlace(i, places.at(i).name);
        if (!below.isEmpty() && owners.value(places.at(i).name) != names.at(i))
            newOwners.insert(below, names.at(i));
    }
    ViewImageTree::recordFolderOwners(m_viewImageDir, newOwners, kPathCase);
    QStringList placed;
    for (int i = 0; i < names.size(); ++i) {
        const QString &name = names.at(i);
        QString local = places.at(i).name;
        if (local.isEmpty()) {
            // It would meet another name's folder and mix their pictures.
            transferFailed();
            continue;
        }
        const QString &former = places.at(i).formerName;
        if (!former.isEmpty() && !takeOver(parent, former, local))
            local = former;
        const QString remote = path.isEmpty() ? name : path + QLatin1Char('/') + name;
        const QString &reading = nameReadings.at(i);
        if (local == reading)
            m_localNames.remove(remote);
        else
            m_localNames.insert(remote, local);
        // Kept for the end of the walk too, which drops the entries of folders not made.
        const QString below = ownedPlace(i, local);
        if (!below.isEmpty())
            m_foundOwners.insert(below, name);
        placed << name;
    }
    return placed;
}

bool ViewImageDownloader::isSwitchedOff(const QString &path) const
{
    // By the local names, and by the names' bytes read as Latin-1: the folder that the version
    // naming folders by their bytes gave the same server folder, where the user may have
    // switched it off, although the mirror now uses the folder under the read name.
    const QString root = QDir::fromNativeSeparators(m_viewImageDir);
    const QStringList names = path.split(QLatin1Char('/'));
    const QStringList locals = localParts(names);
    for (const QString &entry : m_settings->exceptionDirList()) {
        const QString dir = QDir::fromNativeSeparators(entry);
        if (entry.isEmpty() || !dir.startsWith(root, kPathCase))
            continue;
        const QStringList parts = QDir::cleanPath(dir.mid(root.size())).split(QLatin1Char('/'));
        if (parts.size() != names.size())
            continue;
        bool same = true;
        for (int i = 0; i < parts.size() && same; ++i)
            same = parts.at(i) == locals.at(i) || parts.at(i) == names.at(i);
        if (same)
            return true;
    }
    return false;
}

void ViewImageDownloader::keepFolderOwners()
{
    ViewImageTree::keepFolderOwners(m_viewImageDir, m_foundOwners, kPathCase);
    m_foundOwners.clear();
}

bool ViewImageDownloader::takeOver(const QString &parent, const QString &from, const QString &to)
{
    const QString oldPlace = parent + QLatin1Char('/') + from;
    const QString newPlace = parent + QLatin1Char('/') + to;
    if (!QDir().rename(oldPlace, newPlace))
        return false;
    ViewImageTree::moveRegisteredDirs(oldPlace, newPlace, kPathCase, m_viewImageDir);
    // What this walk found below the folder is below its new name now.
    QHash<QString, QString> found;
    for (auto it = m_foundOwners.cbegin(); it != m_foundOwners.cend(); ++it) {
        const QString place = ViewImageTree::movedPlace(m_viewImageDir + it.key(), oldPlace, newPlace, kPathCase);
        const QString below = place.isEmpty() ? it.key() : ViewImageTree::placeBelowRoot(m_viewImageDir, place, kPathCase);
        found.insert(below.isEmpty() ? it.key() : below, it.value());
    }
    m_foundOwners = found;
    return true;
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

QStringList ViewImageDownloader::localParts(const QStringList &names) const
{
    QStringList locals;
    locals.reserve(names.size());
    QString remote;
    for (const QString &name : names) {
        remote = remote.isEmpty() ? name : remote + QLatin1Char('/') + name;
        locals << m_localNames.value(remote, ViewImageTree::readableName(name));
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
    return QDir().mkpath(local);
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
    if (makeLocalDir(path) || (localPathFor(path, &local) && QFileInfo(local).isDir()))
        return true;
    storeFailed();
    return false;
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
    } else {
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

    if (!makeLocalTree(path))
        return false;
    if (!m_viewImageEnable && !m_configFilesEnable)
        return true;
    if (!downloadFile(path, level)) {
        // Dropped again, whether the server lacks the level name file or it could not be
        // written here; only the latter fails the walk.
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

    beginDeferral();
    m_foundOwners.clear();
    const bool result = walk();
    endDeferral();
    keepFolderOwners();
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
    return !failed && m_transferFailures == 0;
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
