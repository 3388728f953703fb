#pragma once

#include "ftpurlinfo.h"
#include "imagefoldermap.h"
#include "viewimagetree.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <atomic>
#include <functional>
#include <memory>

class FtpClient;
class Settings;

// Mirrors the server's level tree, the cameras' pictures and (when enabled) the cameras' log
// files into the local image root, at the end of a synchronisation run and in its thread.
//
// The walk (downloadStructures) goes from the organizations down to the subjects; each level
// directory is created locally once its level name file has arrived, so a directory whose
// level name file the server lacks leaves nothing behind. In a subject it reads the devices
// file and fetches, per camera, the pictures its schedule promises or, without a usable
// schedule, the pictures the server lists, all within the download range; pictures already in
// the mirror cost no command. Every subject directory that holds pictures is registered for
// the viewer (sendPath). Which local folder a server folder has is the folder map's
// (ImageFolderMap): a folder, once there, stays the place of its server name, with its
// pictures, register entry and download switch; a new one bears the server's name as a person
// reads it, and one still under its name's bytes read as Latin-1 is renamed to that reading
// where nothing else has it. The commands send each name's bytes as the server listed them.
// Names from the server never leave the image root, and a failed transfer never changes a
// file of the mirror. A file or directory that cannot be written locally (a full or
// read-only disk) leaves nothing half written and makes the walk fail; the walk still goes on
// with the rest of the tree. A listing or a download that failed or timed out makes the walk
// fail in the same way (a file the server does not have, a download it answers with 550
// whatever its words, is no such failure, unless the walk has just listed it: a listed picture
// the server refuses fails the walk), and so does a listing that the server says it cut
// short. A folder is listed as the synchronisation run lists it: entered (by its path from the
// login folder, which the server names after the login) and listed without an argument, so
// that no name is read as a pattern or an option.
//
// Each FTP command is queued on the connection and followed by a wait that handles this
// thread's events until the connection reports done, the wait limit (20 s of silence: every
// byte received for the awaited commands starts it again) passes, the wait as a whole has taken
// MaxWaitFactor times the limit (10 minutes, so that a server that trickles is ended too) or the
// walk is aborted. After a time-out the connection is rebuilt; the fourth time-out of a walk
// aborts it, however many logins came in between, so a server whose data connections stay
// silent holds a run for four waits at most. The second reply of a walk refused for its size
// aborts it too (FtpClient::MaxOversizedReplies): a server that floods every file costs two, not
// one a file. A picture refused for the size its listing gave was never sent and is not
// counted. A data connection that cannot be opened for a listing aborts the walk at once. A
// session that the server drops is rebuilt once for the command that found it gone; a second
// loss, or a failed login then, aborts the walk. A session that the connection gave up because
// the server sent past a ceiling, or did not answer a transfer ended for that
// (FtpClient::CutReplyWait), is rebuilt without running the command again. stateFTP(2) is
// emitted when a wait starts, stateFTP(3) when it ends with the connection's done report and at
// every tenth file (with a short pause).
//
// These bounds end a walk at the first few places that fail, and a slow folder is slow on
// every run. So the folders and files that failed in a walk (a folder whose entry or listing
// failed, timed out, was cut short or lost the session; a folder whose level name, devices or
// camera schedule file failed, which is tried again whole; a file whose transfer failed, timed
// out, was refused past its ceiling or refused although listed) are tried after every other
// place in the next walk: the first pass walks the tree as always but neither enters such a
// folder nor fetches such a file, and queues them; the second pass, after the whole tree,
// tries them in the order of the list, a folder with everything below it.
// A bound then only cuts off places that failed before, and every place gets its turn over the
// runs (placesToRetry). A file the server does not have is no failed place.
//
// Lives in the thread that created it. abortAll() and setParameters() may be called from any
// thread: the abort flag is atomic, and the abort of the running command and the reload of
// the parameters are carried into the downloader's thread, where they take effect at the
// walk's next wait.
class ViewImageDownloader : public QObject
{
    Q_OBJECT
public:
    static constexpr int DefaultTimeout = 20000;
    // The longest wait, in wait limits, however much keeps arriving.
    static constexpr int MaxWaitFactor = 30;
    // Ceiling of one file of the mirror: the viewer shows pictures of up to 40 million pixels,
    // and even uncompressed such a picture takes three bytes a pixel. A file the server sends
    // past it fails like a cut transfer, keeps nothing and makes the walk fail.
    static constexpr qint64 MaxFileSize = 128 * 1024 * 1024;

    explicit ViewImageDownloader(QObject *parent = nullptr);
    ~ViewImageDownloader() override;

    // 2015-01-01 00:00: the start of the range "everything" and the floor of the longer ranges.
    static QDateTime rangeFloorDate();
    // Start of the download range of the settings' code (0-13, see the settings dialog) for
    // the day `today`: midnight of the first day.
    static QDateTime downloadRangeStart(int code, const QDate &today);

    // Wait limit of one command in ms of silence.
    void setTimeout(int ms) { m_timeout = ms; }
    int timeout() const { return m_timeout; }
    // Where "now" comes from (the current local time unless set).
    void setClock(std::function<QDateTime()> clock);

    QString host() const { return m_host; }
    int port() const { return m_port; }
    QString viewImageDir() const { return m_viewImageDir; }
    bool viewImageEnable() const { return m_viewImageEnable; }
    bool configFilesEnable() const { return m_configFilesEnable; }
    QDateTime beginDateTime() const { return m_beginDateTime; }
    QDateTime endDateTime() const { return m_endDateTime; }
    int reconnectCount() const { return m_reconnectCount; }
    bool isAborted() const { return m_isAborted.load(); }
    bool isError() const { return m_isError; }
    bool fileNotFound() const { return m_fileNotFound; }
    bool imagesPresent() const { return m_imagesPresent; }
    QStringList deviceList() const { return m_deviceList; }
    ViewImageTree::CameraSchedule schedule() const { return m_schedule; }
    // Connections made so far (one per login attempt).
    int connectionCount() const { return m_connections; }
    // Files and listings refused since the walk started because the server sent more than
    // their ceiling (a picture refused for its listed size is none of them).
    int oversizedReplies() const { return m_oversizedReplies; }

    // The places the next walk tries after the rest of the tree, by their server paths relative
    // to the login folder as the walk names them ("org/.../subject", "org/.../subject/name"),
    // in the order it tries them: first those deferred to this walk that it did not reach, then
    // those that failed in it, in the order they failed. A deferred place that was tried and is
    // now fine, or whose parent folder was walked without meeting it, is left out.
    QStringList placesToRetry() const { return m_placesToRetry; }
    // The places the next walk defers (by default what the previous walk of this downloader
    // left): the synchronisation run makes a new downloader each time and hands them over.
    void setPlacesToRetry(const QStringList &places) { m_placesToRetry = places; }
    // False when the last walk did not reach the whole tree: it ended at a bound (time-outs,
    // replies past their ceiling, lost sessions), at a stop, or without a login, or the listing
    // of the login folder failed, or the listing or level name file of a folder above the
    // subjects, so what lies below had no turn. The places it did not reach are in
    // placesToRetry() where they had failed before; the others are walked first next time
    // anyway.
    bool reachedWholeTree() const { return m_reachedWholeTree; }

    // Start of the range for the current settings and clock.
    QDateTime downloadRangeStart() const;

    // Local files or directories that could not be written since the walk started (a full or
    // read-only disk).
    int storeFailures() const { return m_storeFailures; }
    // Listings and downloads that failed or timed out since the walk started, up to its abort;
    // a file the server does not have is not counted, a listed one that it refuses is.
    int transferFailures() const { return m_transferFailures; }
    // Writes of the folder map to the settings file that failed since the walk started: the
    // folders they were for were left alone, and the walk fails.
    int recordFailures() const { return m_recordFailures; }

    // The walk's steps (downloadStructures runs them); paths are relative to the image root.
    // downloadStructure is false when the walk was aborted or when a directory or file of its
    // subtree could not be stored locally; a file the server lacks, or a transfer that failed,
    // leaves it true (the walk as a whole fails on the latter). downloadFile is false as well
    // when it could not store what it fetched, and after a transfer that timed out.
    bool downloadStructure(QString path, QString level);
    bool downloadDevices(QString path);
    bool makeLocalDir(QString path);
    bool removeLocalDir(QString path);
    bool downloadFile(QString dir, QString name);
    bool downloadScheduledImages(QString path);
    bool downloadListedImages(QString path);
    bool downloadLogFiles(QString path);
    bool readDevicesFile(QString filePath);
    bool readDeviceInfoFile(QString filePath);
    bool registerImageDir(QString dir);

    // The blocking commands. connectToServer() is true once logged in; it also asks for the
    // login folder, taken as "/" when the server does not tell.
    bool connectToServer();
    bool closeConnection();
    bool reconnect();
    bool waitForDone();
    QStringList listDirectory(QString path);
    void setListDirectories(bool on) { m_listDirectories = on; }

signals:
    void stateFTP(int state);
    void sendPath(QString path);

public slots:
    // Copies the FTP login, the image root, the two switches and the range from the settings.
    void setParameters();
    // The whole walk; the list's content is not used. False when it was aborted, when the
    // login failed, when both switches are off, when a file or directory of the mirror could
    // not be written or when a listing or download failed, timed out or was refused past its
    // ceiling. An empty login directory that listed fine gives true.
    bool downloadStructures(QStringList dirList);
    bool downloadStructures();
    // Stop request from any thread: every wait ends at once and the walk unwinds with false.
    // A request made before the walk starts is kept.
    void abortAll();

private slots:
    void listInfo(const FtpUrlInfo &info);
    void ftpDone(bool error);

private:
    void loadParameters();
    void abortCommand();
    // True when the server dropped the session (the connection has no server any more) while
    // the walk was not stopped.
    bool sessionLost() const;
    // Queues one command with `issue` and waits for it, as waitForDone() tells. When the server
    // dropped the session meanwhile, logs in again and runs the command once more; when the
    // new login fails or the session is lost again, the walk is aborted rather than going on
    // with part of the tree passed over.
    bool runCommand(const std::function<void()> &issue);
    void progressPause();
    // Creates the local directory of `path` unless it is there, writing the map's entries of
    // the folders it makes first; a failure is a store failure or a map failure.
    bool makeLocalTree(const QString &path);
    // Notes a local write that failed: the transfer and the walk fail.
    void storeFailed();
    // Notes a listing or download that failed or timed out: the walk fails.
    void transferFailed();
    // The local path of a relative path of the server: the image root and each name as the
    // mirror names it (see placeListing); false when a name is no safe name or the
    // path would not lie below the image root. localPath gives an empty text then.
    bool localPathFor(const QString &relative, QString *local) const;
    QString localPath(const QString &relative) const;
    // The local name of each part of a server path (its names from the top), as the mirror
    // names them.
    QStringList localParts(const QStringList &names) const;
    // The names of one listing of `path` that have a place in the mirror, as the folder map
    // places them (ImageFolderMap::place); those that would share one with another name, or
    // whose place the map could not take, are left out, and the walk fails.
    QStringList placeListing(const QString &path, const QStringList &names);
    // Writes what the placement of a listing into the local folder `parent` (absolute) needs in
    // the map, then renames the folders it moves. Where the map cannot be written, the names
    // that needed it get no place; where a rename fails, the folder stays and the map says so.
    // Returns per name whether its entry is written (false: due when its folder is made).
    QVector<bool> settleFolders(const QString &parent, const QStringList &names,
                                const ImageFolderMap::Folder &folder, QVector<ImageFolderMap::Place> *places);
    // Whether the local file `local` holds what the server holds in `remote` (a level name
    // file): Unknown when the server could not tell.
    ImageFolderMap::Match sameLevelFile(const QString &remote, const QString &local);
    // Whether the user switched off the download of the folder `path` (relative to the login
    // folder) or of one above it: an entry of the exception list names its local folder, or a
    // folder that an earlier version made for it (ImageFolderMap: an old folder, and below it
    // the names' bytes read as Latin-1).
    bool isSwitchedOff(const QString &path) const;
    // The local name of the server name `name` at `remote`, as placed.
    QString localName(const QString &remote, const QString &name) const;
    // A local path relative to the image root ("" the root itself).
    QString localRelative(const QString &absolute) const;
    static QString pathKey(const QString &name);
    // Notes a map entry that could not be written: its folder is left alone, the walk fails.
    void recordFailed();
    static bool isKeptName(const QString &name);

    // A place the first pass of a walk put off, with what the second pass needs to try it.
    struct DeferredPlace
    {
        QString path;          // folder or file, relative to the login folder
        QString level;         // a folder's level
        QString dir, name;     // a file's folder and name
        bool listed = false;   // a file whose listing gave its size
        qint64 size = -1;
    };
    bool walk();
    // Walks one level folder, unless the walk defers it (then queued); `retry` walks it anyway.
    bool walkFolder(const QString &path, const QString &level, bool retry = false);
    // True when the walk defers `remote` (then queued): it is not fetched in the first pass.
    bool deferFile(const QString &dir, const QString &name, const QString &remote);
    // The second pass's try of a deferred file, with the listed size it was met with.
    bool retryFile(const DeferredPlace &place);
    // Notes a folder or file that failed, unless the user stopped the walk.
    void placeFailed(const QString &place);
    // The deferred place was not met although the walk went through its parent folder.
    bool isGone(const QString &place) const;
    void beginDeferral();
    void endDeferral();

    Settings *m_settings = nullptr;
    FtpClient *m_ftp = nullptr;
    QString m_host;
    int m_port = 0;
    QString m_login;
    QString m_password;
    bool m_viewImageEnable = false;
    bool m_configFilesEnable = false;
    QString m_viewImageDir;
    int m_timeout = DefaultTimeout;
    int m_reconnectCount = 0;
    int m_fileCounter = 0;
    int m_storeFailures = 0;
    int m_transferFailures = 0;
    bool m_isDone = false;
    bool m_isError = true;
    bool m_commandFailed = false; // the last done report was a failure other than a missing file
    bool m_listDirectories = false;
    bool m_imagesPresent = false;
    bool m_fileNotFound = false;
    std::atomic<bool> m_isAborted { false };
    std::atomic<bool> m_abortRequested { false };
    QStringList m_listing;
    // Sizes of the pictures of the last image listing, by their remote path.
    QHash<QString, qint64> m_listedSizes;
    QString m_listingPath;
    // The folder map of the image root, for the walk.
    std::unique_ptr<ImageFolderMap> m_map;
    // Local names of the listed names that are no plain text, by their relative path on the
    // server (placeListing); a plain name's is its spelling.
    QHash<QString, QString> m_localNames;
    // Folders of earlier versions that listed names keep beside theirs, by the same paths.
    QHash<QString, QStringList> m_oldNames;
    // Listed names whose map entry is due when their folder is made, by the same paths.
    QSet<QString> m_unrecorded;
    int m_recordFailures = 0;
    QString m_homeDir = QStringLiteral("/"); // the login folder, as the server named it
    QStringList m_deviceList;
    QDateTime m_beginDateTime;
    QDateTime m_endDateTime;
    ViewImageTree::CameraSchedule m_schedule;
    std::function<QDateTime()> m_clock;
    int m_connections = 0;
    int m_oversizedReplies = 0;
    int m_waitFrom = 0; // the connection's id of the first command the wait is for
    bool m_listingFailed = false; // the last listing failed, timed out or was cut short
    bool m_folderMissed = false; // the walk could not go below a level folder (see walkFolder)

    // Retries between walks (see placesToRetry).
    QStringList m_placesToRetry;
    bool m_reachedWholeTree = false;
    QStringList m_deferred;                 // this walk's deferred places, in their order
    QHash<QString, int> m_deferredIndex;
    QVector<DeferredPlace> m_queue;         // met by the walk, for the second pass
    QSet<QString> m_queued;
    QSet<QString> m_tried;                  // deferred places the second pass went through
    QStringList m_failedPlaces;             // in the order they failed
    QSet<QString> m_failedSet;
    QSet<QString> m_enteredFolders;
    QSet<QString> m_walkedFolders;          // walked to their end, without failing ("" the login folder)
    QString m_retryingFile;
};
