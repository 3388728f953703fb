/*
 * Shared helpers for the local mirror of the level tree and for the register of its image
 * directories. They fix the six level names and read level, devices and camera info files: the
 * text is cut at the first NUL, decoded from CP1251 and stripped of its trailer. They judge server
 * names for safety, turn the bytes of those names into readable text, and work out paths relative
 * to the image root or moved within it. registerImageDir ties the rest together: it checks the
 * register for the directory, builds a display path from the level name files above it, and makes
 * that path unique before adding both in one Settings register update.
 */
#include "viewimagetree.h"

#include "settings.h"
#include "textcodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ViewImageTree {

const QStringList &structureLevels()
{
    // Top-down order. Each level directory holds a file named after its level, and the first line
    // of that file is the level's name (see displayPath).
    static const QStringList levels { QStringLiteral("organization"), QStringLiteral("country"),
                                      QStringLiteral("region"), QStringLiteral("city"),
                                      QStringLiteral("object"), QStringLiteral("subject") };
    return levels;
}

QString decodeText(const QByteArray &bytes)
{
    // Text stops at the first NUL byte; everything before it is decoded from code page 1251.
    const int zero = bytes.indexOf('\0');
    return TextCodec::fromCp1251(zero < 0 ? bytes : bytes.left(zero));
}

QString removeTrailer(const QString &text)
{
    // Text no longer than the trailer gives an empty result.
    if (text.size() <= TrailerLength)
        return QString();
    QString result = text;
    result.remove(text.right(TrailerLength));
    return result;
}

bool readTextFile(const QString &path, QString *text)
{
    QFile file(path);
    // When the file cannot be opened, *text is left as it was.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *text = decodeText(file.readAll());
    return true;
}

// Case rule for comparing local paths: insensitive on Windows and macOS, sensitive elsewhere.
Qt::CaseSensitivity fileNameCase()
{
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    return Qt::CaseInsensitive;
#else
    return Qt::CaseSensitive;
#endif
}

bool isSafeName(const QString &name)
{
    // Empty, "." and ".." name no entry of their own or step out of the folder.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        // Only what moves out of the folder or ends the command line early: any other byte,
        // non-ASCII ones too, may belong to a name in UTF-8 or another code page.
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20)
            return false;
#ifdef Q_OS_WIN
        // On Windows a colon would address a drive or a stream.
        if (c == QLatin1Char(':'))
            return false;
#endif
    }
    return true;
}

namespace {

bool isLatin1(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() > 0xFF)
            return false;
    }
    return true;
}

// Bytes that decode as UTF-8 and encode back to themselves: no stray, overlong or surrogate
// sequence.
bool isUtf8(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes).toUtf8() == bytes;
}

} // namespace

QString readableName(const QString &serverName)
{
    // A character above 0xFF shows the name is already decoded, so it is kept as it is.
    if (!isLatin1(serverName))
        return serverName;
    const QByteArray bytes = serverName.toLatin1();
    // Otherwise each character is one byte as listed. Bytes that round-trip through UTF-8 are read
    // as UTF-8, and all others as CP1251: "Ã©" (0xC3 0xA9) becomes "é", and plain ASCII stays
    // unchanged.
    return isUtf8(bytes) ? QString::fromUtf8(bytes) : TextCodec::fromCp1251(bytes);
}

namespace {

QString cleanForm(const QString &dir)
{
    return QDir::cleanPath(QDir::fromNativeSeparators(dir));
}

} // namespace

QString placeBelowRoot(const QString &root, const QString &dir, Qt::CaseSensitivity cs)
{
    const QString top = cleanForm(root);
    const QString place = cleanForm(dir);
    // Empty input, or a relative dir, has no place below the root.
    if (top.isEmpty() || place.isEmpty() || QDir::isRelativePath(place))
        return QString();
    // The slash keeps a sibling that shares the prefix out. With root "/data", dir "/database"
    // gives empty and dir "/data/a/b" gives "a/b"; a dir equal to the root gives empty as well.
    const QString prefix = top.endsWith(QLatin1Char('/')) ? top : top + QLatin1Char('/');
    if (place.size() <= prefix.size() || !place.startsWith(prefix, cs))
        return QString();
    return place.mid(prefix.size());
}

QString movedPlace(const QString &dir, const QString &from, const QString &to, Qt::CaseSensitivity cs)
{
    if (dir.isEmpty())
        return QString();
    const QString oldPlace = cleanForm(from);
    const QString newPlace = cleanForm(to);
    const QString place = cleanForm(dir);
    QString result;
    // Example: dir "/img/a/b", from "/img/a" and to "/img/c" give "/img/c/b"; "/img/ab" is not
    // below "/img/a" and gives empty.
    if (place.compare(oldPlace, cs) == 0)
        result = newPlace;
    else if (place.startsWith(oldPlace + QLatin1Char('/'), cs))
        result = newPlace + place.mid(oldPlace.size());
    else
        return QString();
    // A dir written with backslashes gets its result back in native separators.
    return dir.contains(QLatin1Char('\\')) ? QDir::toNativeSeparators(result) : result;
}

MirrorEvents *MirrorEvents::instance()
{
    // Created on the first call, under C++'s thread-safe static initialisation, and never deleted.
    static MirrorEvents *const events = new MirrorEvents;
    return events;
}

bool isPictureName(const QString &name)
{
    // Prefix and suffix are compared with case: "dn_1.jpg" and "DN_1.JPG" are no picture names.
    return (name.startsWith(QLatin1String("DN_")) || name.startsWith(QLatin1String("TD_")))
        && name.endsWith(QLatin1String(".jpg"));
}

bool isImageName(const QString &name)
{
    return (name.size() == 21 || name.size() == 27) && isPictureName(name);
}

QString deviceIdentifier(const QString &line)
{
    const int blank = line.indexOf(QLatin1Char(' '));
    return blank < 0 ? line : line.left(blank);
}

bool isValidIdentifier(const QString &identifier)
{
    // Exactly four characters that read as a nonzero decimal number: "0042" passes, while "0000"
    // and "12a4" fail.
    if (identifier.size() != 4)
        return false;
    bool ok = false;
    const int value = identifier.toInt(&ok, 10);
    return ok && value != 0;
}

bool readDevicesFile(const QString &filePath, QStringList *deviceList)
{
    // Cleared first, so a failed read leaves the list empty.
    deviceList->clear();
    QString text;
    if (!readTextFile(filePath, &text))
        return false;
    text = removeTrailer(text);

    // split always yields at least one piece, so removeLast always has something to drop; a text
    // without any line feed gives no line.
    QStringList lines = text.split(QLatin1Char('\n'));
    lines.removeLast(); // text after the last line feed is not a line
    QStringList cameras;
    for (const QString &line : qAsConst(lines)) {
        const QString camera = cameraNumber(line);
        // A line is skipped when its camera number or log identifier is no safe name, or when an
        // earlier line had its camera number: the first line of a camera wins.
        if (!isSafeName(camera) || !isSafeName(logIdentifier(line)) || cameras.contains(camera))
            continue;
        cameras << camera;
        deviceList->append(line);
    }
    // True only when some kept line starts with a valid identifier; the kept lines stay in the
    // list either way.
    for (const QString &line : qAsConst(*deviceList)) {
        if (isValidIdentifier(deviceIdentifier(line)))
            return true;
    }
    return false;
}

bool devicesFileListsCamera(const QString &filePath)
{
    QString text;
    if (!readTextFile(filePath, &text))
        return false;
    // Unlike readDevicesFile, every piece counts here, including the text after the last line
    // feed, and lines are not checked for safe names.
    const QStringList lines = removeTrailer(text).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (isValidIdentifier(deviceIdentifier(line)))
            return true;
    }
    return false;
}

namespace {

// Two characters as a number; characters that are no number read as 0.
int twoDigits(const QString &text, int position)
{
    return text.mid(position, 2).toInt();
}

// "hhmm" at the start of `text`; invalid when the hour or minute is out of range.
QTime timeAt(const QString &text)
{
    const int hour = twoDigits(text, 0);
    const int minute = twoDigits(text, 2);
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return QTime();
    return QTime(hour, minute);
}

// Removes the text up to and including the next tab (everything when there is none).
void dropThroughTab(QString &text)
{
    const int tab = text.indexOf(QLatin1Char('\t'));
    text = tab < 0 ? QString() : text.mid(tab + 1);
}

bool digitFlag(const QString &text)
{
    return text.mid(0, 1).toInt() != 0;
}

} // namespace

bool readDeviceInfoFile(const QString &filePath, CameraSchedule *schedule)
{
    QString text;
    if (!readTextFile(filePath, &text))
        return false;

    // The camera number is the last two characters of the file's path; a negative reading such as
    // "-5" fails.
    schedule->cameraNumber = filePath.right(2);
    const int number = schedule->cameraNumber.toInt();
    if (number < 0 || number > 99)
        return false;

    // Line layout: name, tab, kind, tab, begin "hhmm", tab, end "hhmm", separator, the DN and TD
    // digits, separator, period, tab.
    dropThroughTab(text); // camera name
    const int kindEnd = text.indexOf(QLatin1Char('\t'));
    const QString kind = kindEnd < 0 ? text : text.left(kindEnd);
    if (kind != QLatin1String("videocount") && kind != QLatin1String("stereocount"))
        return false;
    dropThroughTab(text);

    schedule->beginTime = timeAt(text);
    if (!schedule->beginTime.isValid())
        return false;
    dropThroughTab(text);

    schedule->endTime = timeAt(text);
    if (!schedule->endTime.isValid())
        return false;

    // Accepted windows: one hour and at least 30 minutes (08:00 to 09:30), three or more hours
    // counted by the hour, or a window past midnight (22:00 to 06:00). A window of 08:00 to 09:20
    // fails.
    const int hourDiff = schedule->endTime.hour() - schedule->beginTime.hour();
    const int minuteDiff = schedule->endTime.minute() - schedule->beginTime.minute();
    const bool windowOk = (hourDiff == 1 && minuteDiff >= 30) || hourDiff >= 3
        || schedule->beginTime > schedule->endTime;
    if (!windowOk)
        return false;

    text = text.mid(5); // end time and its separator
    schedule->dnEnabled = digitFlag(text);
    text = text.mid(1);
    schedule->tdEnabled = digitFlag(text);
    text = text.mid(1);
    // At least one of the two picture kinds must be switched on.
    if (!schedule->dnEnabled && !schedule->tdEnabled)
        return false;

    text = text.mid(1); // separator
    const int periodEnd = text.indexOf(QLatin1Char('\t'));
    if (periodEnd < 0)
        return false;
    schedule->period = text.left(periodEnd).toInt();
    // Any other period fails, and the fields set so far are left in *schedule.
    switch (schedule->period) {
    case 10: case 30: case 60: case 120: case 180: case 240:
        return true;
    default:
        return false;
    }
}

QString displayPath(const QString &dir)
{
    const QStringList &levels = structureLevels();
    QString path;
    QDir current(QDir::fromNativeSeparators(dir));
    // Goes from the subject level up. A level whose file is missing in the current directory is
    // looked for in that same directory next, without moving up.
    for (int level = levels.size() - 1; level >= 0; --level) {
        QString text;
        if (!readTextFile(current.absolutePath() + QLatin1Char('/') + levels.at(level), &text))
            continue; // look for the next level up in the same directory
        text = removeTrailer(text);
        // Underscores read as blanks, and only the first line is the name.
        text.replace(QLatin1Char('_'), QLatin1Char(' '));
        const int lineEnd = text.indexOf(QLatin1Char('\n'));
        const QString name = lineEnd < 0 ? text : text.left(lineEnd);
        if (level != levels.size() - 1)
            path.prepend(QStringLiteral(" \\ "));
        path.prepend(name);
        // Moves up one directory, but only after a level file was found in it.
        current.setPath(QDir::cleanPath(current.absolutePath() + QStringLiteral("/..")));
    }
    return path;
}

namespace {

int matchCount(const QString &path, const QStringList &taken, Qt::CaseSensitivity cs)
{
    // An entry counts when it is the path itself, the path and a blank, or when it contains the
    // path followed by "_" or " _".
    const QString withBlank = path + QLatin1Char(' ');
    const QString withUnderscore = path + QLatin1Char('_');
    const QString withBlankUnderscore = path + QStringLiteral(" _");
    int count = 0;
    for (const QString &entry : taken) {
        if (entry == path || entry == withBlank || entry.contains(withUnderscore, cs)
            || entry.contains(withBlankUnderscore, cs))
            ++count;
    }
    return count;
}

} // namespace

QString uniqueDisplayPath(const QString &path, const QStringList &taken, Qt::CaseSensitivity cs)
{
    QString result = path;
    for (int pass = 0; pass < taken.size(); ++pass) {
        const int count = matchCount(result, taken, cs);
        QString next = result;
        for (int m = 1; m <= count; ++m) {
            const QString candidate = result + QLatin1Char('_') + QString::number(m);
            // The candidate is compared with exact case, unlike in the match count.
            if (!taken.contains(candidate)) {
                next = candidate;
                break;
            }
        }
        if (next == result)
            break; // every further pass would count the same
        result = next;
    }
    return result;
}

bool hasNoEntries(const QStringList &list)
{
    // A list that holds one empty text counts as empty as well.
    return list.isEmpty() || (list.size() == 1 && list.first().isEmpty());
}

QString registerForm(const QString &dir)
{
    // The register stores directories with the platform's separators.
    return QDir::toNativeSeparators(dir);
}

bool liesInImageRoot(const QString &dir, const QString &root)
{
    if (dir.isEmpty() || root.isEmpty())
        return false;
    // Canonical paths resolve links and "..". They are empty for a path that does not exist, and
    // such a path fails.
    const QString place = QFileInfo(QDir::fromNativeSeparators(dir)).canonicalFilePath();
    QString top = QFileInfo(QDir::fromNativeSeparators(root)).canonicalFilePath();
    if (place.isEmpty() || top.isEmpty())
        return false;
    const Qt::CaseSensitivity cs = fileNameCase();
    if (place.compare(top, cs) == 0)
        return true;
    if (!top.endsWith(QLatin1Char('/')))
        top += QLatin1Char('/');
    // The slash keeps "/data" from taking in "/database".
    return place.startsWith(top, cs);
}

namespace {

bool containsDir(const QStringList &dirs, const QString &dir, Qt::CaseSensitivity cs)
{
    const QString wanted = QDir::fromNativeSeparators(dir);
    for (const QString &entry : dirs) {
        // Separators are unified on both sides, so "C:\img" and "C:/img" are the same entry.
        if (QDir::fromNativeSeparators(entry).compare(wanted, cs) == 0)
            return true;
    }
    return false;
}

} // namespace

bool registerImageDir(const QString &dir, Qt::CaseSensitivity cs, QString *displayPathOut,
                      bool saveStore)
{
    const QString stored = registerForm(dir);
    Settings *settings = Settings::instance();
    // Directories the register holds already are the common case: no files read for them.
    if (containsDir(settings->dirList(), stored, cs))
        return false;
    // The display path is read from disk before the update, outside it.
    const QString display = displayPath(dir);

    QString finalPath;
    const bool added = settings->updateImageRegister([&](Settings::ImageRegister &reg) {
        // Checked again on the register the update works on; returning false makes no change.
        if (containsDir(reg.dirList, stored, cs))
            return false;
        // An empty register is replaced whole, so a lone empty entry does not stay in front.
        const bool wasEmpty = hasNoEntries(reg.dirList);
        QStringList paths = wasEmpty ? QStringList() : reg.pathList;
        // Entry i of pathList belongs to entry i of dirList, whatever the store held.
        if (!wasEmpty) {
            // The path list is padded or cut to the directory list's length, so the new pair lands
            // at the same index in both.
            while (paths.size() < reg.dirList.size())
                paths.append(QString());
            while (paths.size() > reg.dirList.size())
                paths.removeLast();
        }
        finalPath = uniqueDisplayPath(display, paths, cs);
        if (wasEmpty) {
            reg.dirList = QStringList { stored };
            reg.pathList = QStringList { finalPath };
        } else {
            reg.dirList.append(stored);
            paths.append(finalPath);
            reg.pathList = paths;
        }
        // While lastDir is empty, the directory registered becomes the current pair.
        if (reg.lastDir.isEmpty()) {
            reg.lastDir = stored;
            reg.lastPath = finalPath;
        }
        return true;
    }, saveStore);
    // The display path is handed out only for a directory that was really added.
    if (added && displayPathOut)
        *displayPathOut = finalPath;
    return added;
}

} // namespace ViewImageTree
