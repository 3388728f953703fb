#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTime>

// The local image tree: the mirror of the server's level directories under the image root,
// its text files and the register of image directories kept in the settings.
//
// Layout: the image root (ends with a path separator) followed directly by a relative path
// whose parts are joined with "/". Each level directory holds a level name file named like its
// level ("organization" ... "subject"); a subject directory also holds the "devices" file, the
// schedule files "vdevice_" + camera number, the pictures and the cameras' log files. Text
// files are code page 1251, read up to their first zero byte, and end with the digest trailer
// of the server's files (one separator character and 32 hexadecimal digits).
namespace ViewImageTree {

// "organization", "country", "region", "city", "object", "subject": the directory names of the
// six levels, from the top.
const QStringList &structureLevels();

// Length of the digest trailer at the end of every file of the server.
constexpr int TrailerLength = 33;

// How the disk compares file names: ignoring case where the platform's file systems do
// (Windows, macOS), telling case apart elsewhere.
Qt::CaseSensitivity fileNameCase();

// Code page 1251 up to the first zero byte.
QString decodeText(const QByteArray &bytes);
// Takes the last TrailerLength characters and removes that text wherever it occurs; a text of
// TrailerLength characters or fewer becomes empty.
QString removeTrailer(const QString &text);
// The whole file decoded; false when it cannot be opened.
bool readTextFile(const QString &path, QString *text);

// A name from the server (directory, file, camera number, log identifier) that may become
// part of a local path and of a command line: not empty, not "." or "..", without "/", "\"
// and the control characters below 0x20 (zero, line ends, tab ...; on Windows also without
// ":"). Every other character is allowed: names from a listing carry their bytes as Latin-1
// characters, so a name in UTF-8 holds characters from 0x80 to 0x9F, and a readable name (see
// readableName) may hold any character.
bool isSafeName(const QString &name);

// A name from the server as a person reads it: a name carries the bytes the server listed as
// Latin-1 characters (the commands send them back byte for byte); bytes that are valid UTF-8
// read as UTF-8, any others as code page 1251, the counters' own. A name with characters
// beyond Latin-1 is text already and stays as it is. Neither reading makes a "/", "\", "." or
// control character of other bytes than that character's own.
QString readableName(const QString &serverName);

// The part of `dir` below `root` ("a/b"), or an empty text when `dir` is not below it.
QString placeBelowRoot(const QString &root, const QString &dir, Qt::CaseSensitivity cs);

// `dir` where it is after the folder `from` moved to `to`: the same place below `to` when it is
// `from` or lies below it (in the form `dir` has: native separators when it had a backslash),
// else an empty text.
QString movedPlace(const QString &dir, const QString &from, const QString &to, Qt::CaseSensitivity cs);

// What the image mirror does to its folders, for whoever shows or watches them, from any
// thread; receivers in another thread get it through their event loop.
class MirrorEvents : public QObject
{
    Q_OBJECT
public:
    static MirrorEvents *instance();

signals:
    // The mirror moved a folder (ImageFolderMap::moveFolder); absolute paths with "/".
    void moved(const QString &from, const QString &to);
    // It made a folder that its folder map records; absolute, "/".
    void made(const QString &folder);
    // It wrote its folder map to the settings file, before the changes the write is for.
    void recorded();

private:
    MirrorEvents() = default;
};

// A picture name the mirror counts: "DN_" or "TD_" at the start, ".jpg" at the end (case
// matters), 21 (scheduled name) or 27 (listing name) characters long.
bool isImageName(const QString &name);
// A camera's picture by the form of its name, whatever its length: "DN_" or "TD_" at the start,
// ".jpg" at the end (case matters), as the mirror takes pictures from a listing.
bool isPictureName(const QString &name);

// The text of a devices line before its first blank (the whole line when it has none).
QString deviceIdentifier(const QString &line);
// An identifier of exactly four characters that reads as a decimal number other than 0.
bool isValidIdentifier(const QString &identifier);
// First two characters of a devices line.
inline QString cameraNumber(const QString &line) { return line.mid(0, 2); }
// First four characters of a devices line.
inline QString logIdentifier(const QString &line) { return line.mid(0, 4); }

// The mirror's reading of a devices file: the lines that end with a line feed, the first one
// of each camera number, lines whose camera number or log identifier is unsafe left out.
// Returns whether one kept line has a valid identifier; the list keeps all kept lines anyway.
bool readDevicesFile(const QString &filePath, QStringList *deviceList);
// The rebuild's reading: whether any line (split at every line feed) has a valid identifier.
bool devicesFileListsCamera(const QString &filePath);

// A camera's recording schedule ("vdevice_" + camera number).
struct CameraSchedule
{
    QString cameraNumber;
    QTime beginTime;
    QTime endTime;
    bool dnEnabled = false;
    bool tdEnabled = false;
    int period = 0;
};

// Reads a schedule file: tab-separated camera name, kind ("videocount" or "stereocount"),
// begin "hhmm", end "hhmm" and one separator, the DN and TD flags and one separator, the
// period in minutes (10, 30, 60, 120, 180 or 240) followed by a tab. Returns whether the
// schedule is usable; fields read before a failing check keep their new values.
bool readDeviceInfoFile(const QString &filePath, CameraSchedule *schedule);

// The display path of a subject directory: the names of the level name files on the way up,
// highest level first, joined by " \ ", underscores shown as blanks. A missing level name file
// adds nothing, and the levels above it are looked for in the same directory.
QString displayPath(const QString &dir);

// The numeric suffix rule: `path` gets "_1", "_2", ... while `taken` holds it or variants of it
// (containment tests with `cs`). Stops at the first pass that leaves the path unchanged.
QString uniqueDisplayPath(const QString &path, const QStringList &taken, Qt::CaseSensitivity cs);

// A register list without entries: empty, or exactly one empty text.
bool hasNoEntries(const QStringList &list);

// The form in which a directory is stored in the register: native separators.
QString registerForm(const QString &dir);

// Whether the existing directory `dir` is the image root `root` or lies below it, as the disk
// has them (links followed). False when either is empty or does not exist.
bool liesInImageRoot(const QString &dir, const QString &root);

// Registers the subject directory `dir` unless the register already holds it (compared with
// `cs` after turning separators to "/"): appends it and its display path (suffix rule with
// `cs`), makes it current when nothing is current, and saves the store when `saveStore` is
// set, all in one locked update of the settings. True when it was added; `displayPath` then
// holds the stored display path, which the caller announces.
bool registerImageDir(const QString &dir, Qt::CaseSensitivity cs, QString *displayPath,
                      bool saveStore = true);

} // namespace ViewImageTree
