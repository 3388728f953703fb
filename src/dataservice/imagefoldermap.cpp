#include "imagefoldermap.h"

#include "settings.h"
#include "viewimagetree.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

const QString kOld = QStringLiteral("old");
const QString kRenamed = QStringLiteral("renamed");

QString cleanForm(const QString &dir)
{
    return QDir::cleanPath(QDir::fromNativeSeparators(dir));
}

// One entry as the settings hold it.
struct Line
{
    QString serverName;
    QString place;         // as written: relative to the root, or absolute
    bool old = false;
    QString renamedFrom;
};

bool parseLine(const QString &text, Line *line)
{
    const QStringList fields = text.split(QLatin1Char('\t'));
    if (fields.size() < 2)
        return false;
    line->serverName = QString::fromLatin1(QByteArray::fromHex(fields.at(0).toLatin1()));
    line->place = cleanForm(fields.at(1));
    line->old = fields.size() >= 3 && fields.at(2) == kOld;
    line->renamedFrom = fields.size() >= 4 && fields.at(2) == kRenamed ? fields.at(3) : QString();
    return !line->serverName.isEmpty() && !line->place.isEmpty() && line->place != QLatin1String(".");
}

QString lineText(const Line &line)
{
    // Names carry the server's bytes as Latin-1 characters.
    QString text = QString::fromLatin1(line.serverName.toLatin1().toHex()) + QLatin1Char('\t') + line.place;
    if (line.old)
        text += QLatin1Char('\t') + kOld;
    else if (!line.renamedFrom.isEmpty())
        text += QLatin1Char('\t') + kRenamed + QLatin1Char('\t') + line.renamedFrom;
    return text;
}

// The absolute folder of a place as written.
QString absolutePlace(const QString &root, const QString &place)
{
    return QDir::isRelativePath(place) ? cleanForm(root + QLatin1Char('/') + place) : place;
}

// The place as it is to be written: relative below the root, absolute elsewhere.
QString writtenPlace(const QString &root, const QString &absolute, Qt::CaseSensitivity cs)
{
    const QString below = ViewImageTree::placeBelowRoot(root, absolute, cs);
    return below.isEmpty() ? QDir::toNativeSeparators(absolute) : below;
}

QString joined(const QString &parent, const QString &name)
{
    return parent.isEmpty() ? name : parent + QLatin1Char('/') + name;
}

// Names and folders of one listing that may belong together, for the placement's doubts.
class Groups
{
public:
    explicit Groups(int size) : m_parent(size) { std::iota(m_parent.begin(), m_parent.end(), 0); }
    int find(int node)
    {
        while (m_parent[node] != node)
            node = m_parent[node] = m_parent[m_parent[node]];
        return node;
    }
    void join(int a, int b) { m_parent[find(a)] = find(b); }

private:
    std::vector<int> m_parent;
};

// `dir` where it is after the folder `from` moved to `to` (all absolute, "/"), or an empty
// text when it is neither `from` nor below it.
QString moved(const QString &dir, const QString &from, const QString &to, Qt::CaseSensitivity cs)
{
    const QString place = ViewImageTree::movedPlace(dir, from, to, cs);
    return place.isEmpty() ? place : ViewImageTree::registerForm(place);
}

// The register's rows, switches and current folder that are `from` or lie below it, and the
// map's entries below it, go to the same places below `to`. True when anything moved.
bool moveEntries(Settings::ImageRegister &reg, const QString &from, const QString &to, Qt::CaseSensitivity cs,
                 const QString &root)
{
    bool any = false;
    const auto follow = [&](QString &entry) {
        const QString place = moved(entry, from, to, cs);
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
    // The entry of `from` itself is the name's that has it now, not the folder's that left.
    const QString below = cleanForm(from) + QLatin1Char('/');
    for (QString &text : reg.folderOwners) {
        Line line;
        if (!parseLine(text, &line))
            continue;
        const QString absolute = absolutePlace(root, line.place);
        if (!absolute.startsWith(below, cs))
            continue;
        line.place = writtenPlace(root, cleanForm(to) + absolute.mid(below.size() - 1), cs);
        text = lineText(line);
        any = true;
    }
    return any;
}

} // namespace

QVector<ImageFolderMap::Place> ImageFolderMap::place(const QStringList &serverNames, const Folder &folder,
                                                     Qt::CaseSensitivity cs, const ContentCheck &check)
{
    const auto key = [cs](const QString &text) { return cs == Qt::CaseSensitive ? text : text.toCaseFolded(); };
    const int count = serverNames.size();
    QVector<Place> places(count);

    QStringList readings;
    QVector<bool> plain(count);
    QVector<bool> placeable(count);
    QHash<QString, int> readingCount;
    for (int i = 0; i < count; ++i) {
        readings << ViewImageTree::readableName(serverNames.at(i));
        plain[i] = readings.at(i) == serverNames.at(i);
        placeable[i] = ViewImageTree::isSafeName(serverNames.at(i)) && ViewImageTree::isSafeName(readings.at(i));
        ++readingCount[key(readings.at(i))];
    }
    // What the folder holds, by the disk's comparison, with the name as the disk spells it.
    QHash<QString, QString> present;
    for (const QString &entry : folder.present)
        present.insert(key(entry), entry);
    QSet<QString> mirror;
    for (const QString &entry : folder.mirrorFolders)
        mirror.insert(key(entry));
    const auto spelled = [&](const QString &name) { return present.value(key(name), name); };

    // The map: each name's folder, and whose each folder is.
    QHash<QString, Recorded> currentOf;
    QHash<QString, QString> ownerOf;
    QMultiHash<QString, QString> oldOf;
    for (const Recorded &entry : folder.record) {
        if (ownerOf.contains(key(entry.localName)))
            continue;
        ownerOf.insert(key(entry.localName), entry.serverName);
        if (entry.old)
            oldOf.insert(entry.serverName, entry.localName);
        else if (!currentOf.contains(entry.serverName))
            currentOf.insert(entry.serverName, entry);
    }
    // The folders of renames under way: their name's, until the rename is done.
    QHash<QString, QString> renaming;
    for (const Recorded &entry : qAsConst(currentOf)) {
        const QString from = key(entry.renamedFrom);
        if (!entry.renamedFrom.isEmpty() && !present.contains(key(entry.localName)) && present.contains(from)
            && ownerOf.value(from, entry.serverName) == entry.serverName)
            renaming.insert(from, entry.serverName);
    }
    const auto reserved = [&](const QString &k) { return ownerOf.contains(k) || renaming.contains(k); };

    QHash<QString, int> given;   // local names handed out, by key
    QVector<bool> recorded(count, false);

    // Plain names: their spelling, as ever.
    for (int i = 0; i < count; ++i) {
        if (plain.at(i) && placeable.at(i)) {
            places[i].name = serverNames.at(i);
            given.insert(key(serverNames.at(i)), i);
        }
    }
    // Names in the map: their folder.
    for (int i = 0; i < count; ++i) {
        if (plain.at(i) || !placeable.at(i) || !currentOf.contains(serverNames.at(i)))
            continue;
        const Recorded entry = currentOf.value(serverNames.at(i));
        if (given.contains(key(entry.localName)))
            continue;
        recorded[i] = true;
        places[i].name = spelled(entry.localName);
        given.insert(key(entry.localName), i);
        if (renaming.value(key(entry.renamedFrom)) == serverNames.at(i)) {
            places[i].formerName = present.value(key(entry.renamedFrom));
            given.insert(key(entry.renamedFrom), i);
        }
        for (const QString &old : oldOf.values(serverNames.at(i)))
            places[i].oldNames << spelled(old);
    }

    // Folders the mirror made that the map gives to no one: the names they may belong to.
    struct Claim
    {
        int name;
        QString folder;   // key
        bool bytes;       // under the name's bytes, else under its reading
        Match match = Match::Same;
    };
    QVector<Claim> claims;
    const auto claimable = [&](const QString &k) {
        return present.contains(k) && mirror.contains(k) && !reserved(k) && !given.contains(k);
    };
    for (int i = 0; i < count; ++i) {
        if (plain.at(i) || !placeable.at(i))
            continue;
        const QString bytesKey = key(serverNames.at(i));
        const QString readingKey = key(readings.at(i));
        // A name in the map claims only its folder under its bytes: an earlier version's.
        if (claimable(bytesKey) && bytesKey != key(places.at(i).name))
            claims.append({ i, bytesKey, true });
        if (!recorded.at(i) && readingKey != bytesKey && claimable(readingKey))
            claims.append({ i, readingKey, false });
    }

    // Doubts: names and folders that claims tie together, more than one claim in a group.
    QStringList folderKeys;
    for (const Claim &claim : qAsConst(claims)) {
        if (!folderKeys.contains(claim.folder))
            folderKeys << claim.folder;
    }
    Groups groups(count + folderKeys.size());
    for (const Claim &claim : qAsConst(claims))
        groups.join(claim.name, count + folderKeys.indexOf(claim.folder));
    QHash<int, int> claimsOfGroup;
    for (const Claim &claim : qAsConst(claims))
        ++claimsOfGroup[groups.find(claim.name)];
    QSet<int> unknownGroups;
    for (Claim &claim : claims) {
        const int group = groups.find(claim.name);
        if (claimsOfGroup.value(group) < 2 || !check)
            continue;
        claim.match = check(claim.name, present.value(claim.folder));
        if (claim.match == Match::Unknown)
            unknownGroups.insert(group);
    }
    // Without an answer nothing of the group is decided this time.
    for (int i = 0; i < count; ++i) {
        if (!recorded.at(i) && unknownGroups.contains(groups.find(i))) {
            bool claimed = false;
            for (const Claim &claim : qAsConst(claims))
                claimed = claimed || claim.name == i;
            places[i].undecided = claimed;
        }
    }
    claims.erase(std::remove_if(claims.begin(), claims.end(),
                                [&](const Claim &claim) { return unknownGroups.contains(groups.find(claim.name)); }),
                 claims.end());
    // Where the level name files tell one owner apart, the other claims go.
    const auto keepOnlySame = [&claims](const std::function<bool(const Claim &)> &of) {
        int same = 0;
        int all = 0;
        for (const Claim &claim : qAsConst(claims)) {
            if (of(claim)) {
                ++all;
                same += claim.match == Match::Same ? 1 : 0;
            }
        }
        if (all < 2 || same != 1)
            return;
        claims.erase(std::remove_if(claims.begin(), claims.end(),
                                    [&](const Claim &claim) { return of(claim) && claim.match != Match::Same; }),
                     claims.end());
    };
    for (const QString &folderKey : qAsConst(folderKeys))
        keepOnlySame([&folderKey](const Claim &claim) { return claim.folder == folderKey; });
    for (int i = 0; i < count; ++i)
        keepOnlySame([i](const Claim &claim) { return claim.name == i; });

    // Each folder to one claimant: the name whose bytes it bears, else the name in UTF-8 that
    // the disk stores in those very bytes, else the one reading exactly as the disk spells it;
    // a tie in the end goes to the lowest bytes, whatever the order of the listing.
    QHash<int, QStringList> wonUnderBytes;
    QHash<int, QStringList> wonUnderReading;
    for (const QString &folderKey : qAsConst(folderKeys)) {
        const QString spelling = present.value(folderKey);
        int winner = -1;
        int rank = -1;
        for (const Claim &claim : qAsConst(claims)) {
            if (claim.folder != folderKey)
                continue;
            const QString &name = serverNames.at(claim.name);
            const int claimRank = claim.bytes ? (name == spelling ? 5 : 4)
                : name.toLatin1() == spelling.toUtf8() ? 3 : readings.at(claim.name) == spelling ? 2 : 1;
            if (claimRank > rank || (claimRank == rank && name < serverNames.at(winner))) {
                winner = claim.name;
                rank = claimRank;
            }
        }
        if (winner < 0)
            continue;
        (rank >= 4 ? wonUnderBytes : wonUnderReading)[winner] << spelling;
        given.insert(folderKey, winner);
    }

    // Renames free their folder's name for names without a folder; what a rename would need is
    // decided before that.
    QSet<QString> vacated;
    for (int i = 0; i < count; ++i) {
        const QStringList underBytes = wonUnderBytes.value(i);
        const QStringList underReading = wonUnderReading.value(i);
        if (underBytes.isEmpty() && underReading.isEmpty())
            continue;
        if (recorded.at(i)) {
            // Its folder under its bytes from an earlier version: kept as it is beside the one in
            // use, or, while the one in use is missing, renamed to it (a rename under way).
            if (!present.contains(key(places.at(i).name)) && places.at(i).formerName.isEmpty()) {
                places[i].formerName = underBytes.first();
                places[i].recorded = false;
                vacated.insert(key(underBytes.first()));
            } else {
                places[i].oldNames << underBytes.first();
                places[i].unrecordedOld << underBytes.first();
            }
            continue;
        }
        places[i].recorded = false;
        if (!underReading.isEmpty()) {
            places[i].name = underReading.first();
            places[i].oldNames = underBytes;
            places[i].unrecordedOld = underBytes;
            continue;
        }
        places[i].name = underBytes.first();
    }
    for (int i = 0; i < count; ++i) {
        // Only under its bytes: moved to its reading when that is free for it alone.
        if (recorded.at(i) || !wonUnderReading.value(i).isEmpty() || wonUnderBytes.value(i).isEmpty())
            continue;
        const QString reading = readings.at(i);
        const QString readingKey = key(reading);
        if (readingCount.value(readingKey) > 1 || present.contains(readingKey) || reserved(readingKey)
            || given.contains(readingKey))
            continue;
        places[i].formerName = places.at(i).name;
        places[i].name = reading;
        given.insert(readingKey, i);
        vacated.insert(key(places.at(i).formerName));
    }
    for (const Place &place : qAsConst(places)) {
        if (!place.formerName.isEmpty())
            vacated.insert(key(place.formerName));
    }
    for (const QString &folderKey : qAsConst(vacated))
        given.remove(folderKey);

    // Names without a folder: their reading, unless another listed name reads the same; else
    // their bytes. Readings go first, so the order of the listing changes nothing.
    const auto take = [&](int i, const QString &candidate) {
        const QString candidateKey = key(candidate);
        const bool free = vacated.contains(candidateKey) ? !ownerOf.contains(candidateKey)
                                                        : !present.contains(candidateKey) && !reserved(candidateKey);
        if (!ViewImageTree::isSafeName(candidate) || !free || given.contains(candidateKey))
            return false;
        places[i].name = candidate;
        places[i].recorded = false;
        given.insert(candidateKey, i);
        return true;
    };
    const auto waiting = [&](int i) {
        return placeable.at(i) && places.at(i).name.isEmpty() && !places.at(i).undecided;
    };
    QVector<bool> tookReading(count, false);
    for (int i = 0; i < count; ++i) {
        if (waiting(i) && readingCount.value(key(readings.at(i))) == 1)
            tookReading[i] = take(i, readings.at(i));
    }
    for (int i = 0; i < count; ++i) {
        if (waiting(i) && !tookReading.at(i))
            take(i, serverNames.at(i));
    }
    return places;
}

ImageFolderMap::ImageFolderMap(const QString &root, Qt::CaseSensitivity cs)
    : m_root(cleanForm(root))
    , m_cs(cs)
{
    reload();
}

QString ImageFolderMap::key(const QString &text) const
{
    return m_cs == Qt::CaseSensitive ? text : text.toCaseFolded();
}

void ImageFolderMap::reload()
{
    m_entries.clear();
    for (const QString &text : Settings::instance()->folderOwners()) {
        Line line;
        if (!parseLine(text, &line))
            continue;
        const QString below = ViewImageTree::placeBelowRoot(m_root, absolutePlace(m_root, line.place), m_cs);
        if (below.isEmpty())
            continue;
        const int cut = below.lastIndexOf(QLatin1Char('/'));
        Recorded entry;
        entry.serverName = line.serverName;
        entry.localName = below.mid(cut + 1);
        entry.old = line.old;
        entry.renamedFrom = line.renamedFrom;
        m_entries[key(cut < 0 ? QString() : below.left(cut))].append(entry);
    }
}

QVector<ImageFolderMap::Recorded> ImageFolderMap::recordedIn(const QString &parent) const
{
    return m_entries.value(key(cleanForm(parent) == QLatin1String(".") ? QString() : cleanForm(parent)));
}

bool ImageFolderMap::write(const QVector<Change> &changes)
{
    if (changes.isEmpty())
        return true;
    const QString root = m_root;
    const Qt::CaseSensitivity cs = m_cs;
    const auto placeKey = [&](const QString &written) {
        const QString absolute = absolutePlace(root, written);
        const QString below = ViewImageTree::placeBelowRoot(root, absolute, cs);
        return key(below.isEmpty() ? absolute : below);
    };
    const Settings::RegisterWrite result = Settings::instance()->writeImageRegister([&](Settings::ImageRegister &reg) {
        for (const Change &change : changes) {
            const QString place = joined(change.parent, change.localName);
            if (!change.movedFrom.isEmpty())
                moveEntries(reg, root + QLatin1Char('/') + joined(change.parent, change.movedFrom),
                            root + QLatin1Char('/') + place, cs, root);
            QStringList kept;
            for (const QString &text : qAsConst(reg.folderOwners)) {
                Line line;
                if (!parseLine(text, &line)) {
                    kept << text;
                    continue;
                }
                const QString lineKey = placeKey(line.place);
                const bool sameFolder = lineKey == key(place);
                const QString lineParent = lineKey.section(QLatin1Char('/'), 0, -2);
                const bool nameElsewhere = !change.old && !line.old && line.serverName == change.serverName
                    && lineParent == key(change.parent);
                if (!sameFolder && !nameElsewhere)
                    kept << text;
            }
            Line line;
            line.serverName = change.serverName;
            line.place = place;
            line.old = change.old;
            line.renamedFrom = change.renaming ? change.movedFrom : QString();
            kept << lineText(line);
            reg.folderOwners = kept;
        }
        return true;
    });
    reload();
    return result != Settings::RegisterWrite::NotSaved;
}

bool ImageFolderMap::tidy()
{
    // A root that is not there says nothing about its folders.
    if (m_root.isEmpty() || !QFileInfo(m_root).isDir())
        return false;
    // The disk is asked before the record is locked: the other threads do not wait for it.
    const QStringList entries = Settings::instance()->folderOwners();
    QStringList kept;
    QSet<QString> folders;
    for (const QString &text : entries) {
        Line line;
        if (!parseLine(text, &line))
            continue;
        const QString absolute = absolutePlace(m_root, line.place);
        const QString below = ViewImageTree::placeBelowRoot(m_root, absolute, m_cs);
        const QString folderKey = key(below.isEmpty() ? absolute : below);
        if (folders.contains(folderKey))
            continue;
        if (QFileInfo(absolute).isDir()) {
            line.renamedFrom.clear();   // done
        } else {
            const QString from = QFileInfo(absolute).path() + QLatin1Char('/') + line.renamedFrom;
            if (line.renamedFrom.isEmpty() || !QFileInfo(from).isDir())
                continue;
        }
        folders.insert(folderKey);
        line.place = writtenPlace(m_root, absolute, m_cs);
        kept << lineText(line);
    }
    const bool written = Settings::instance()->writeImageRegister([&](Settings::ImageRegister &reg) {
        // The record as this walk read it; an entry another thread added meanwhile stays.
        QStringList next = kept;
        for (const QString &text : qAsConst(reg.folderOwners)) {
            if (!entries.contains(text) && !next.contains(text))
                next << text;
        }
        if (reg.folderOwners == next)
            return false;
        reg.folderOwners = next;
        return true;
    }) == Settings::RegisterWrite::Saved;
    reload();
    return written;
}

bool ImageFolderMap::rebase(const QString &oldRoot, Qt::CaseSensitivity cs)
{
    const QString top = cleanForm(oldRoot);
    if (top.isEmpty())
        return false;
    return Settings::instance()->updateImageRegister([&](Settings::ImageRegister &reg) {
        bool changed = false;
        for (QString &text : reg.folderOwners) {
            Line line;
            if (!parseLine(text, &line) || QDir::isRelativePath(line.place))
                continue;
            const QString below = ViewImageTree::placeBelowRoot(top, line.place, cs);
            if (below.isEmpty())
                continue;
            line.place = below;
            text = lineText(line);
            changed = true;
        }
        return changed;
    });
}

bool ImageFolderMap::moveFolder(const QString &from, const QString &to, Qt::CaseSensitivity cs, const QString &root)
{
    const QString top = cleanForm(root.isEmpty() ? Settings::instance()->viewImageDir() : root);
    const bool changed = Settings::instance()->updateImageRegister(
        [&](Settings::ImageRegister &reg) { return moveEntries(reg, cleanForm(from), cleanForm(to), cs, top); });
    emit ViewImageTree::FolderMoves::instance()->moved(cleanForm(from), cleanForm(to));
    return changed;
}
