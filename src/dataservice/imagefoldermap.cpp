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

namespace {

using Match = ImageFolderMap::Match;

// The placement of one listing's names, step by step (ImageFolderMap::place).
class Placement
{
public:
    Placement(const QStringList &serverNames, const ImageFolderMap::Folder &folder, Qt::CaseSensitivity cs);
    QVector<ImageFolderMap::Place> run(const ImageFolderMap::ContentCheck &check);

private:
    // A folder the mirror made that the map gives to no one, and a name it may belong to.
    struct Claim
    {
        int name;
        QString folder;   // key
        bool bytes;       // under the name's bytes, else under its reading
        Match match = Match::Same;
    };

    QString key(const QString &text) const { return m_cs == Qt::CaseSensitive ? text : text.toCaseFolded(); }
    // The disk's spelling of a folder that is there.
    QString spelled(const QString &name) const { return m_present.value(key(name), name); }
    // Another name's by the map, or the folder of a rename under way.
    bool reserved(const QString &folderKey) const
    {
        return m_ownerOf.contains(folderKey) || m_renaming.contains(folderKey);
    }
    void readMap(const QVector<ImageFolderMap::Recorded> &record);
    void placePlainNames();
    void placeRecordedNames();
    void collectClaims();
    void askWhereInDoubt(const ImageFolderMap::ContentCheck &check);
    void keepOnlySame(const std::function<bool(const Claim &)> &of);
    void giveClaimedFolders();
    void takeOverWonFolders();
    void moveToReadings();
    void placeNewNames();
    bool take(int index, const QString &candidate);

    const QStringList &m_names;
    const Qt::CaseSensitivity m_cs;
    const int m_count;
    QVector<ImageFolderMap::Place> m_places;
    QStringList m_readings;
    QVector<bool> m_plain;
    QVector<bool> m_placeable;
    QVector<bool> m_recorded;            // placed by the map
    QHash<QString, int> m_readingCount;  // by key
    QHash<QString, QString> m_present;   // the folder's entries by key, as the disk spells them
    QSet<QString> m_mirror;              // keys of the folders the mirror made
    QHash<QString, ImageFolderMap::Recorded> m_currentOf;   // by server name
    QHash<QString, QString> m_ownerOf;   // server name by folder key
    QMultiHash<QString, QString> m_oldOf;
    QHash<QString, QString> m_renaming;  // server name by the key of a folder being renamed
    QHash<QString, int> m_given;         // local names handed out, by key
    QVector<Claim> m_claims;
    QStringList m_claimedFolders;        // keys
    QHash<int, QStringList> m_wonUnderBytes;
    QHash<int, QStringList> m_wonUnderReading;
    QSet<QString> m_vacated;             // keys of folders that renames free
};

Placement::Placement(const QStringList &serverNames, const ImageFolderMap::Folder &folder, Qt::CaseSensitivity cs)
    : m_names(serverNames)
    , m_cs(cs)
    , m_count(serverNames.size())
    , m_places(m_count)
    , m_plain(m_count)
    , m_placeable(m_count)
    , m_recorded(m_count, false)
{
    for (int i = 0; i < m_count; ++i) {
        m_readings << ViewImageTree::readableName(m_names.at(i));
        m_plain[i] = m_readings.at(i) == m_names.at(i);
        m_placeable[i] = ViewImageTree::isSafeName(m_names.at(i)) && ViewImageTree::isSafeName(m_readings.at(i));
        ++m_readingCount[key(m_readings.at(i))];
    }
    for (const QString &entry : folder.present)
        m_present.insert(key(entry), entry);
    for (const QString &entry : folder.mirrorFolders)
        m_mirror.insert(key(entry));
    readMap(folder.record);
}

QVector<ImageFolderMap::Place> Placement::run(const ImageFolderMap::ContentCheck &check)
{
    placePlainNames();
    placeRecordedNames();
    collectClaims();
    askWhereInDoubt(check);
    giveClaimedFolders();
    takeOverWonFolders();
    moveToReadings();
    placeNewNames();
    return m_places;
}

void Placement::readMap(const QVector<ImageFolderMap::Recorded> &record)
{
    for (const ImageFolderMap::Recorded &entry : record) {
        if (m_ownerOf.contains(key(entry.localName)))
            continue;
        m_ownerOf.insert(key(entry.localName), entry.serverName);
        if (entry.old)
            m_oldOf.insert(entry.serverName, entry.localName);
        else if (!m_currentOf.contains(entry.serverName))
            m_currentOf.insert(entry.serverName, entry);
    }
    // A rename is under way while its folder is there and the new one is not.
    for (const ImageFolderMap::Recorded &entry : qAsConst(m_currentOf)) {
        const QString from = key(entry.renamedFrom);
        if (!entry.renamedFrom.isEmpty() && !m_present.contains(key(entry.localName)) && m_present.contains(from)
            && m_ownerOf.value(from, entry.serverName) == entry.serverName)
            m_renaming.insert(from, entry.serverName);
    }
}

// Plain names keep their spelling, as ever.
void Placement::placePlainNames()
{
    for (int i = 0; i < m_count; ++i) {
        if (m_plain.at(i) && m_placeable.at(i)) {
            m_places[i].name = m_names.at(i);
            m_given.insert(key(m_names.at(i)), i);
        }
    }
}

// Names in the map have their folder, and finish a rename under way.
void Placement::placeRecordedNames()
{
    for (int i = 0; i < m_count; ++i) {
        if (m_plain.at(i) || !m_placeable.at(i) || !m_currentOf.contains(m_names.at(i)))
            continue;
        const ImageFolderMap::Recorded entry = m_currentOf.value(m_names.at(i));
        if (m_given.contains(key(entry.localName)))
            continue;
        m_recorded[i] = true;
        m_places[i].name = spelled(entry.localName);
        m_given.insert(key(entry.localName), i);
        if (m_renaming.value(key(entry.renamedFrom)) == m_names.at(i)) {
            m_places[i].formerName = m_present.value(key(entry.renamedFrom));
            m_given.insert(key(entry.renamedFrom), i);
        }
        for (const QString &old : m_oldOf.values(m_names.at(i)))
            m_places[i].oldNames << spelled(old);
    }
}

// The folders the mirror made that the map gives to no one, by the names whose bytes or reading
// they bear; a name in the map claims only its folder under its bytes, an earlier version's.
void Placement::collectClaims()
{
    const auto claimable = [this](const QString &folderKey) {
        return m_present.contains(folderKey) && m_mirror.contains(folderKey) && !reserved(folderKey)
            && !m_given.contains(folderKey);
    };
    for (int i = 0; i < m_count; ++i) {
        if (m_plain.at(i) || !m_placeable.at(i))
            continue;
        const QString bytesKey = key(m_names.at(i));
        const QString readingKey = key(m_readings.at(i));
        if (claimable(bytesKey) && bytesKey != key(m_places.at(i).name))
            m_claims.append({ i, bytesKey, true });
        if (!m_recorded.at(i) && readingKey != bytesKey && claimable(readingKey))
            m_claims.append({ i, readingKey, false });
    }
    for (const Claim &claim : qAsConst(m_claims)) {
        if (!m_claimedFolders.contains(claim.folder))
            m_claimedFolders << claim.folder;
    }
}

// Names and folders that claims tie together in more than one way are a doubt: the level name
// files tell whose a folder is. Without an answer nothing of the doubt is decided this time.
void Placement::askWhereInDoubt(const ImageFolderMap::ContentCheck &check)
{
    Groups groups(m_count + m_claimedFolders.size());
    for (const Claim &claim : qAsConst(m_claims))
        groups.join(claim.name, m_count + m_claimedFolders.indexOf(claim.folder));
    QHash<int, int> claimsOfGroup;
    for (const Claim &claim : qAsConst(m_claims))
        ++claimsOfGroup[groups.find(claim.name)];
    QSet<int> unknown;
    for (Claim &claim : m_claims) {
        const int group = groups.find(claim.name);
        if (!check || claimsOfGroup.value(group) < 2)
            continue;
        claim.match = check(claim.name, m_present.value(claim.folder));
        if (claim.match == Match::Unknown)
            unknown.insert(group);
    }
    for (const Claim &claim : qAsConst(m_claims)) {
        if (!m_recorded.at(claim.name) && unknown.contains(groups.find(claim.name)))
            m_places[claim.name].undecided = true;
    }
    m_claims.erase(std::remove_if(m_claims.begin(), m_claims.end(),
                                  [&](const Claim &claim) { return unknown.contains(groups.find(claim.name)); }),
                   m_claims.end());
    for (const QString &folderKey : qAsConst(m_claimedFolders))
        keepOnlySame([&folderKey](const Claim &claim) { return claim.folder == folderKey; });
    for (int i = 0; i < m_count; ++i)
        keepOnlySame([i](const Claim &claim) { return claim.name == i; });
}

// Of the claims `of` picks, where exactly one found the same level name file, only that one stays.
void Placement::keepOnlySame(const std::function<bool(const Claim &)> &of)
{
    int same = 0;
    int all = 0;
    for (const Claim &claim : qAsConst(m_claims)) {
        if (of(claim)) {
            ++all;
            same += claim.match == Match::Same ? 1 : 0;
        }
    }
    if (all < 2 || same != 1)
        return;
    m_claims.erase(std::remove_if(m_claims.begin(), m_claims.end(),
                                  [&of](const Claim &claim) { return of(claim) && claim.match != Match::Same; }),
                   m_claims.end());
}

// Each folder to one claimant: the name whose bytes it bears, else the name in UTF-8 that the
// disk stores in those very bytes, else the one reading exactly as the disk spells it; a tie in
// the end goes to the lowest bytes, whatever the order of the listing.
void Placement::giveClaimedFolders()
{
    for (const QString &folderKey : qAsConst(m_claimedFolders)) {
        const QString spelling = m_present.value(folderKey);
        int winner = -1;
        int rank = -1;
        for (const Claim &claim : qAsConst(m_claims)) {
            if (claim.folder != folderKey)
                continue;
            const QString &name = m_names.at(claim.name);
            const int claimRank = claim.bytes ? (name == spelling ? 5 : 4)
                : name.toLatin1() == spelling.toUtf8() ? 3 : m_readings.at(claim.name) == spelling ? 2 : 1;
            if (claimRank > rank || (claimRank == rank && name < m_names.at(winner))) {
                winner = claim.name;
                rank = claimRank;
            }
        }
        if (winner < 0)
            continue;
        (rank >= 4 ? m_wonUnderBytes : m_wonUnderReading)[winner] << spelling;
        m_given.insert(folderKey, winner);
    }
}

// A name that got folders under both readings uses the read one and keeps the other as it is;
// a name in the map keeps an earlier version's folder under its bytes beside its own, or, while
// its own is missing, renames that one to it (a rename under way that left no mark).
void Placement::takeOverWonFolders()
{
    for (int i = 0; i < m_count; ++i) {
        const QStringList underBytes = m_wonUnderBytes.value(i);
        const QStringList underReading = m_wonUnderReading.value(i);
        if (underBytes.isEmpty() && underReading.isEmpty())
            continue;
        ImageFolderMap::Place &place = m_places[i];
        if (m_recorded.at(i)) {
            if (!m_present.contains(key(place.name)) && place.formerName.isEmpty()) {
                place.formerName = underBytes.first();
                place.recorded = false;
            } else {
                place.oldNames << underBytes.first();
                place.unrecordedOld << underBytes.first();
            }
            continue;
        }
        place.recorded = false;
        place.name = underReading.isEmpty() ? underBytes.first() : underReading.first();
        if (!underReading.isEmpty()) {
            place.oldNames = underBytes;
            place.unrecordedOld = underBytes;
        }
    }
}

// A name with only its folder under its bytes moves it to its reading when that is free for it
// alone. Every rename then frees its folder's name for a name without a folder.
void Placement::moveToReadings()
{
    for (int i = 0; i < m_count; ++i) {
        if (m_recorded.at(i) || !m_wonUnderReading.value(i).isEmpty() || m_wonUnderBytes.value(i).isEmpty())
            continue;
        const QString readingKey = key(m_readings.at(i));
        if (m_readingCount.value(readingKey) > 1 || m_present.contains(readingKey) || reserved(readingKey)
            || m_given.contains(readingKey))
            continue;
        m_places[i].formerName = m_places.at(i).name;
        m_places[i].name = m_readings.at(i);
        m_given.insert(readingKey, i);
    }
    for (const ImageFolderMap::Place &place : qAsConst(m_places)) {
        if (!place.formerName.isEmpty())
            m_vacated.insert(key(place.formerName));
    }
    for (const QString &folderKey : qAsConst(m_vacated))
        m_given.remove(folderKey);
}

// Names without a folder: their reading, unless another listed name reads the same; else their
// bytes. Readings go first, so the order of the listing changes nothing.
void Placement::placeNewNames()
{
    const auto waiting = [this](int i) {
        return m_placeable.at(i) && m_places.at(i).name.isEmpty() && !m_places.at(i).undecided;
    };
    QVector<bool> tookReading(m_count, false);
    for (int i = 0; i < m_count; ++i) {
        if (waiting(i) && m_readingCount.value(key(m_readings.at(i))) == 1)
            tookReading[i] = take(i, m_readings.at(i));
    }
    for (int i = 0; i < m_count; ++i) {
        if (waiting(i) && !tookReading.at(i))
            take(i, m_names.at(i));
    }
}

bool Placement::take(int index, const QString &candidate)
{
    const QString candidateKey = key(candidate);
    const bool free = m_vacated.contains(candidateKey) ? !m_ownerOf.contains(candidateKey)
                                                      : !m_present.contains(candidateKey) && !reserved(candidateKey);
    if (!ViewImageTree::isSafeName(candidate) || !free || m_given.contains(candidateKey))
        return false;
    m_places[index].name = candidate;
    m_places[index].recorded = false;
    m_given.insert(candidateKey, index);
    return true;
}

} // namespace

QVector<ImageFolderMap::Place> ImageFolderMap::place(const QStringList &serverNames, const Folder &folder,
                                                     Qt::CaseSensitivity cs, const ContentCheck &check)
{
    return Placement(serverNames, folder, cs).run(check);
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
    if (result == Settings::RegisterWrite::Saved)
        emit ViewImageTree::MirrorEvents::instance()->recorded();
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
    emit ViewImageTree::MirrorEvents::instance()->moved(cleanForm(from), cleanForm(to));
    return changed;
}
