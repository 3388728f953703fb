#include "viewimagetree.h"

#include "settings.h"
#include "textcodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QVector>

namespace ViewImageTree {

const QStringList &structureLevels()
{
    static const QStringList levels { QStringLiteral("organization"), QStringLiteral("country"),
                                      QStringLiteral("region"), QStringLiteral("city"),
                                      QStringLiteral("object"), QStringLiteral("subject") };
    return levels;
}

QString decodeText(const QByteArray &bytes)
{
    const int zero = bytes.indexOf('\0');
    return TextCodec::fromCp1251(zero < 0 ? bytes : bytes.left(zero));
}

QString removeTrailer(const QString &text)
{
    if (text.size() <= TrailerLength)
        return QString();
    QString result = text;
    result.remove(text.right(TrailerLength));
    return result;
}

bool readTextFile(const QString &path, QString *text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *text = decodeText(file.readAll());
    return true;
}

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
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        // Only what moves out of the folder or ends the command line early: any other byte,
        // non-ASCII ones too, may belong to a name in UTF-8 or another code page.
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20)
            return false;
#ifdef Q_OS_WIN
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

// How often each text occurs, compared with `cs`.
class TextCounts
{
public:
    explicit TextCounts(Qt::CaseSensitivity cs) : m_cs(cs) {}
    void add(const QString &text) { ++m_counts[key(text)]; }
    bool isShared(const QString &text) const { return m_counts.value(key(text)) > 1; }

private:
    QString key(const QString &text) const { return m_cs == Qt::CaseSensitive ? text : text.toCaseFolded(); }
    Qt::CaseSensitivity m_cs;
    QHash<QString, int> m_counts;
};

} // namespace

QString readableName(const QString &serverName)
{
    if (!isLatin1(serverName))
        return serverName;
    const QByteArray bytes = serverName.toLatin1();
    return isUtf8(bytes) ? QString::fromUtf8(bytes) : TextCodec::fromCp1251(bytes);
}

QStringList localNames(const QStringList &serverNames, Qt::CaseSensitivity cs)
{
    // Each step is decided on the whole listing, so the order of the names changes nothing.
    QStringList locals;
    locals.reserve(serverNames.size());
    TextCounts readings(cs);
    for (const QString &name : serverNames) {
        locals << readableName(name);
        readings.add(locals.last());
    }
    // Names that meet in their reading all keep their bytes: none takes over a folder that
    // another one had before the two came to be listed together.
    QVector<bool> keepsBytes(serverNames.size(), false);
    TextCounts chosen(cs);
    for (int i = 0; i < locals.size(); ++i) {
        if (readings.isShared(locals.at(i)) && locals.at(i) != serverNames.at(i)) {
            keepsBytes[i] = true;
            locals[i] = serverNames.at(i);
        }
        chosen.add(locals.at(i));
    }
    for (int i = 0; i < locals.size(); ++i) {
        const bool stillShared = keepsBytes.at(i) && chosen.isShared(locals.at(i));
        if (stillShared || !isSafeName(serverNames.at(i)) || !isSafeName(locals.at(i)))
            locals[i].clear();
    }
    return locals;
}

QVector<LocalPlace> placeNames(const QStringList &serverNames, const QStringList &present,
                               Qt::CaseSensitivity cs, const QHash<QString, QString> &owners,
                               const QStringList &mirrorFolders)
{
    const auto key = [cs](const QString &text) { return cs == Qt::CaseSensitive ? text : text.toCaseFolded(); };
    // What the folder holds, by the disk's comparison, with the name as the disk spells it.
    QHash<QString, QString> onDisk;
    for (const QString &entry : present)
        onDisk.insert(key(entry), entry);

    const int count = serverNames.size();
    QVector<LocalPlace> places(count);
    QStringList readings;
    TextCounts readingCounts(cs);
    QVector<bool> placeable(count, false);
    for (int i = 0; i < count; ++i) {
        readings << readableName(serverNames.at(i));
        readingCounts.add(readings.last());
        placeable[i] = isSafeName(serverNames.at(i)) && isSafeName(readings.last());
    }
    QHash<QString, int> given;   // local names handed out, by key
    const auto give = [&](int i, const QString &name, const QString &formerName = QString()) {
        places[i] = LocalPlace { name, formerName };
        given.insert(key(name), i);
    };
    // The folder under a name's bytes (as the version that named folders by their bytes made
    // it) belongs to that name, whatever it reads as, unless it is recorded for another name:
    // then it is that name's folder under its reading.
    const auto hasBytesFolder = [&](int i) {
        if (readings.at(i) == serverNames.at(i) || !onDisk.contains(key(serverNames.at(i))))
            return false;
        const QString recorded = owners.value(onDisk.value(key(serverNames.at(i))));
        return recorded.isEmpty() || recorded == serverNames.at(i);
    };
    QHash<QString, int> bytesFolders;   // by key, the name whose folder under its bytes it is
    for (int i = 0; i < count; ++i) {
        if (hasBytesFolder(i))
            bytesFolders.insert(key(serverNames.at(i)), i);
    }
    // The folder under `i`'s reading is another listed name's folder under its bytes.
    const auto readingIsOthersBytesFolder = [&](int i) {
        return bytesFolders.value(key(readings.at(i)), i) != i;
    };

    // A name with a folder under its bytes and one under its reading, both mirrored by earlier
    // versions: the later one, under the reading, is in use, when no other listed name reads
    // the same or has it as its folder under its bytes, and it was not recorded for another name.
    const auto usesReadableFolder = [&](int i) {
        if (!hasBytesFolder(i) || readingCounts.isShared(readings.at(i)) || readingIsOthersBytesFolder(i))
            return false;
        const QString folder = onDisk.value(key(readings.at(i)));
        const QString recorded = owners.value(folder);
        if (!recorded.isEmpty())
            return recorded == serverNames.at(i);
        return mirrorFolders.contains(folder, cs);
    };

    // Readable folders that are present: each goes to the one name of the listing that reads
    // as it and has no folder under its bytes. Of several, the one whose bytes are the folder's
    // name in UTF-8, else one that reads exactly as the disk spells it.
    // Folders under the bytes of listed names stay theirs: no other name claims one as its reading.
    QHash<QString, QVector<int>> claims;
    QVector<bool> keepsBytesFolder(count, false);
    for (int i = 0; i < count; ++i) {
        if (!placeable.at(i) || !onDisk.contains(key(readings.at(i))) || readingIsOthersBytesFolder(i))
            continue;
        if (!hasBytesFolder(i)) {
            claims[key(readings.at(i))].append(i);
        } else if (usesReadableFolder(i)) {
            claims[key(readings.at(i))].append(i);
            keepsBytesFolder[i] = true;
        }
    }
    for (auto claim = claims.cbegin(); claim != claims.cend(); ++claim) {
        const QString folder = onDisk.value(claim.key());
        // The name the folder was recorded for, when it is listed.
        const QString recorded = owners.value(folder);
        int owner = -1;
        for (int i : claim.value()) {
            if (!recorded.isEmpty() && serverNames.at(i) == recorded)
                owner = i;
        }
        if (owner < 0) {
            owner = claim.value().first();
            for (int i : claim.value()) {
                if (serverNames.at(i).toLatin1() == folder.toUtf8()) {
                    owner = i;
                    break;
                }
                if (readings.at(i) == folder && readings.at(owner) != folder)
                    owner = i;
            }
        }
        give(owner, folder);
        // The folder under its bytes stays where it is, and no other name moves into it.
        if (keepsBytesFolder.at(owner))
            given.insert(key(serverNames.at(owner)), owner);
    }

    // Folders under their bytes, as the mirror named every folder before it read names: a name
    // that no other name reads like moves to its readable name when that is free.
    for (int i = 0; i < count; ++i) {
        if (!places.at(i).name.isEmpty() || !placeable.at(i) || !hasBytesFolder(i)
            || given.contains(key(serverNames.at(i))))
            continue;
        const QString readable = readings.at(i);
        const bool movable = !readingCounts.isShared(readable) && !onDisk.contains(key(readable))
            && !given.contains(key(readable));
        if (movable)
            give(i, readable, onDisk.value(key(serverNames.at(i))));
        else
            give(i, onDisk.value(key(serverNames.at(i))));
    }

    // Names without a folder: as localNames places them, unless a name already placed has that
    // name; then the other reading, or no place when that is given too.
    const QStringList fresh = localNames(serverNames, cs);
    for (int i = 0; i < count; ++i) {
        if (!places.at(i).name.isEmpty() || !placeable.at(i) || fresh.at(i).isEmpty())
            continue;
        if (!given.contains(key(fresh.at(i)))) {
            give(i, fresh.at(i));
            continue;
        }
        const QString other = fresh.at(i) == readings.at(i) ? serverNames.at(i) : readings.at(i);
        if (other != fresh.at(i) && !given.contains(key(other)))
            give(i, other);
    }
    return places;
}

namespace {

QString cleanForm(const QString &dir)
{
    return QDir::cleanPath(QDir::fromNativeSeparators(dir));
}

QString rootOrSettings(const QString &root)
{
    return cleanForm(root.isEmpty() ? Settings::instance()->viewImageDir() : root);
}

// An owner entry: the server name and the folder as written (relative or absolute); false for
// an entry of another form.
bool ownerEntry(const QString &entry, QString *place, QString *serverName)
{
    const int tab = entry.indexOf(QLatin1Char('\t'));
    if (tab < 0)
        return false;
    *place = cleanForm(entry.mid(tab + 1));
    *serverName = QString::fromLatin1(QByteArray::fromHex(entry.left(tab).toLatin1()));
    return !place->isEmpty();
}

// The absolute folder of an entry's place.
QString absolutePlace(const QString &root, const QString &place)
{
    return QDir::isRelativePath(place) ? cleanForm(root + QLatin1Char('/') + place) : place;
}

// The place as it is written: relative below the root, absolute elsewhere.
QString writtenPlace(const QString &root, const QString &absolute, Qt::CaseSensitivity cs)
{
    const QString below = placeBelowRoot(root, absolute, cs);
    return below.isEmpty() ? QDir::toNativeSeparators(absolute) : below;
}

QString ownerLine(const QString &serverName, const QString &place)
{
    // Names carry the server's bytes as Latin-1 characters; a name read already has none.
    return QString::fromLatin1(serverName.toLatin1().toHex()) + QLatin1Char('\t') + place;
}

} // namespace

QString placeBelowRoot(const QString &root, const QString &dir, Qt::CaseSensitivity cs)
{
    const QString top = cleanForm(root);
    const QString place = cleanForm(dir);
    if (top.isEmpty() || place.isEmpty() || QDir::isRelativePath(place))
        return QString();
    const QString prefix = top.endsWith(QLatin1Char('/')) ? top : top + QLatin1Char('/');
    if (place.size() <= prefix.size() || !place.startsWith(prefix, cs))
        return QString();
    return place.mid(prefix.size());
}

QString ownerKey(const QString &root, const QString &dir, Qt::CaseSensitivity cs)
{
    const QString below = placeBelowRoot(root, dir, cs);
    const QString key = below.isEmpty() ? cleanForm(dir) : below;
    return cs == Qt::CaseSensitive ? key : key.toCaseFolded();
}

QHash<QString, QString> folderOwners(const QString &root, Qt::CaseSensitivity cs)
{
    const QString top = rootOrSettings(root);
    QHash<QString, QString> owners;
    for (const QString &entry : Settings::instance()->folderOwners()) {
        QString place;
        QString serverName;
        if (ownerEntry(entry, &place, &serverName))
            owners.insert(ownerKey(top, absolutePlace(top, place), cs), serverName);
    }
    return owners;
}

bool keepFolderOwners(const QString &root, const QHash<QString, QString> &found, Qt::CaseSensitivity cs)
{
    const QString top = cleanForm(root);
    // A root that is not there says nothing about its folders.
    if (top.isEmpty() || !QFileInfo(top).isDir())
        return false;
    // The disk is asked before the record is locked: the other threads do not wait for it.
    const QStringList entries = Settings::instance()->folderOwners();
    QStringList kept;
    QSet<QString> keys;
    const auto keep = [&](const QString &serverName, const QString &absolute) {
        const QString key = ownerKey(top, absolute, cs);
        if (keys.contains(key) || !QFileInfo(absolute).isDir())
            return;
        keys.insert(key);
        kept << ownerLine(serverName, writtenPlace(top, absolute, cs));
    };
    // What this walk found first: it replaces what was recorded for the same folder.
    for (auto it = found.cbegin(); it != found.cend(); ++it)
        keep(it.value(), absolutePlace(top, cleanForm(it.key())));
    for (const QString &entry : entries) {
        QString place;
        QString serverName;
        if (ownerEntry(entry, &place, &serverName))
            keep(serverName, absolutePlace(top, place));
    }
    return Settings::instance()->updateImageRegister([&](Settings::ImageRegister &reg) {
        // The record as this walk read it; an entry another thread added meanwhile stays.
        for (const QString &entry : qAsConst(reg.folderOwners)) {
            if (!entries.contains(entry) && !kept.contains(entry))
                kept << entry;
        }
        if (reg.folderOwners == kept)
            return false;
        reg.folderOwners = kept;
        return true;
    });
}

bool recordFolderOwners(const QString &root, const QHash<QString, QString> &owners, Qt::CaseSensitivity cs)
{
    const QString top = cleanForm(root);
    if (top.isEmpty() || owners.isEmpty())
        return false;
    // The new entries by their folders' keys, in a fixed order.
    QHash<QString, QString> lines;
    QStringList newKeys;
    for (auto it = owners.cbegin(); it != owners.cend(); ++it) {
        const QString absolute = absolutePlace(top, cleanForm(it.key()));
        const QString key = ownerKey(top, absolute, cs);
        if (!lines.contains(key))
            newKeys << key;
        lines.insert(key, ownerLine(it.value(), writtenPlace(top, absolute, cs)));
    }
    newKeys.sort();
    return Settings::instance()->updateImageRegister([&](Settings::ImageRegister &reg) {
        // Each entry of the same folder gives way to the new one, in its place; the others stay.
        QStringList kept;
        QSet<QString> written;
        for (const QString &entry : qAsConst(reg.folderOwners)) {
            QString place;
            QString serverName;
            const QString key = ownerEntry(entry, &place, &serverName)
                ? ownerKey(top, absolutePlace(top, place), cs) : QString();
            if (!lines.contains(key)) {
                kept << entry;
            } else if (!written.contains(key)) {
                kept << lines.value(key);
                written.insert(key);
            }
        }
        for (const QString &key : qAsConst(newKeys)) {
            if (!written.contains(key))
                kept << lines.value(key);
        }
        if (kept == reg.folderOwners)
            return false;
        reg.folderOwners = kept;
        return true;
    });
}

bool rebaseFolderOwners(const QString &oldRoot, Qt::CaseSensitivity cs)
{
    const QString top = cleanForm(oldRoot);
    if (top.isEmpty())
        return false;
    return Settings::instance()->updateImageRegister([&](Settings::ImageRegister &reg) {
        bool changed = false;
        for (QString &entry : reg.folderOwners) {
            QString place;
            QString serverName;
            if (!ownerEntry(entry, &place, &serverName) || QDir::isRelativePath(place))
                continue;
            const QString below = placeBelowRoot(top, place, cs);
            if (below.isEmpty())
                continue;
            entry = ownerLine(serverName, below);
            changed = true;
        }
        return changed;
    });
}

QString movedPlace(const QString &dir, const QString &from, const QString &to, Qt::CaseSensitivity cs)
{
    if (dir.isEmpty())
        return QString();
    const QString oldPlace = cleanForm(from);
    const QString newPlace = cleanForm(to);
    const QString place = cleanForm(dir);
    QString result;
    if (place.compare(oldPlace, cs) == 0)
        result = newPlace;
    else if (place.startsWith(oldPlace + QLatin1Char('/'), cs))
        result = newPlace + place.mid(oldPlace.size());
    else
        return QString();
    return dir.contains(QLatin1Char('\\')) ? QDir::toNativeSeparators(result) : result;
}

bool moveRegisteredDirs(const QString &from, const QString &to, Qt::CaseSensitivity cs, const QString &root)
{
    const QString top = rootOrSettings(root);
    // The entry's place below `to` in the register's form, or an empty text when it is not
    // `from` or below it.
    const auto moved = [&](const QString &entry) {
        const QString place = movedPlace(entry, from, to, cs);
        return place.isEmpty() ? place : registerForm(place);
    };
    const bool changed = Settings::instance()->updateImageRegister([&](Settings::ImageRegister &reg) {
        bool any = false;
        const auto follow = [&](QString &entry) {
            const QString place = moved(entry);
            if (!place.isEmpty()) {
                entry = place;
                any = true;
            }
        };
        for (QString &entry : reg.dirList)
            follow(entry);
        for (QString &entry : reg.exceptionDirList)
            follow(entry);
        follow(reg.lastDir);
        for (QString &entry : reg.folderOwners) {
            QString place;
            QString serverName;
            if (!ownerEntry(entry, &place, &serverName))
                continue;
            const QString movedTo = movedPlace(absolutePlace(top, place), from, to, cs);
            if (!movedTo.isEmpty()) {
                entry = ownerLine(serverName, writtenPlace(top, movedTo, cs));
                any = true;
            }
        }
        return any;
    });
    emit FolderMoves::instance()->moved(cleanForm(from), cleanForm(to));
    return changed;
}

FolderMoves *FolderMoves::instance()
{
    static FolderMoves *const moves = new FolderMoves;
    return moves;
}

bool isPictureName(const QString &name)
{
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
    if (identifier.size() != 4)
        return false;
    bool ok = false;
    const int value = identifier.toInt(&ok, 10);
    return ok && value != 0;
}

bool readDevicesFile(const QString &filePath, QStringList *deviceList)
{
    deviceList->clear();
    QString text;
    if (!readTextFile(filePath, &text))
        return false;
    text = removeTrailer(text);

    QStringList lines = text.split(QLatin1Char('\n'));
    lines.removeLast(); // text after the last line feed is not a line
    QStringList cameras;
    for (const QString &line : qAsConst(lines)) {
        const QString camera = cameraNumber(line);
        if (!isSafeName(camera) || !isSafeName(logIdentifier(line)) || cameras.contains(camera))
            continue;
        cameras << camera;
        deviceList->append(line);
    }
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

    schedule->cameraNumber = filePath.right(2);
    const int number = schedule->cameraNumber.toInt();
    if (number < 0 || number > 99)
        return false;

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
    if (!schedule->dnEnabled && !schedule->tdEnabled)
        return false;

    text = text.mid(1); // separator
    const int periodEnd = text.indexOf(QLatin1Char('\t'));
    if (periodEnd < 0)
        return false;
    schedule->period = text.left(periodEnd).toInt();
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
    for (int level = levels.size() - 1; level >= 0; --level) {
        QString text;
        if (!readTextFile(current.absolutePath() + QLatin1Char('/') + levels.at(level), &text))
            continue; // look for the next level up in the same directory
        text = removeTrailer(text);
        text.replace(QLatin1Char('_'), QLatin1Char(' '));
        const int lineEnd = text.indexOf(QLatin1Char('\n'));
        const QString name = lineEnd < 0 ? text : text.left(lineEnd);
        if (level != levels.size() - 1)
            path.prepend(QStringLiteral(" \\ "));
        path.prepend(name);
        current.setPath(QDir::cleanPath(current.absolutePath() + QStringLiteral("/..")));
    }
    return path;
}

namespace {

int matchCount(const QString &path, const QStringList &taken, Qt::CaseSensitivity cs)
{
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
    return list.isEmpty() || (list.size() == 1 && list.first().isEmpty());
}

QString registerForm(const QString &dir)
{
    return QDir::toNativeSeparators(dir);
}

bool liesInImageRoot(const QString &dir, const QString &root)
{
    if (dir.isEmpty() || root.isEmpty())
        return false;
    const QString place = QFileInfo(QDir::fromNativeSeparators(dir)).canonicalFilePath();
    QString top = QFileInfo(QDir::fromNativeSeparators(root)).canonicalFilePath();
    if (place.isEmpty() || top.isEmpty())
        return false;
    const Qt::CaseSensitivity cs = fileNameCase();
    if (place.compare(top, cs) == 0)
        return true;
    if (!top.endsWith(QLatin1Char('/')))
        top += QLatin1Char('/');
    return place.startsWith(top, cs);
}

namespace {

bool containsDir(const QStringList &dirs, const QString &dir, Qt::CaseSensitivity cs)
{
    const QString wanted = QDir::fromNativeSeparators(dir);
    for (const QString &entry : dirs) {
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
    const QString display = displayPath(dir);

    QString finalPath;
    const bool added = settings->updateImageRegister([&](Settings::ImageRegister &reg) {
        if (containsDir(reg.dirList, stored, cs))
            return false;
        const bool wasEmpty = hasNoEntries(reg.dirList);
        QStringList paths = wasEmpty ? QStringList() : reg.pathList;
        // Entry i of pathList belongs to entry i of dirList, whatever the store held.
        if (!wasEmpty) {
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
        if (reg.lastDir.isEmpty()) {
            reg.lastDir = stored;
            reg.lastPath = finalPath;
        }
        return true;
    }, saveStore);
    if (added && displayPathOut)
        *displayPathOut = finalPath;
    return added;
}

} // namespace ViewImageTree
