#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

// Which local folder of the image mirror each server folder has.
//
// A server name is its bytes as the server lists them, carried as Latin-1 characters. A name
// whose bytes are plain text (ASCII) has its own spelling for its folder. Any other name reads
// in two ways: as a person reads it (ViewImageTree::readableName: UTF-8, else windows-1251),
// which is how the mirror names its folders, and as its bytes read as Latin-1, how the version
// that named folders by their bytes named them. Two server names can meet in these readings
// ("Café" in UTF-8 reads as "Café" in one byte read as Latin-1; "Галерея" reads the same in
// UTF-8 and in windows-1251), so the disk alone cannot tell whose a folder is. The map keeps
// it in the settings ("folderOwners"), one entry per local folder of such a name:
//
//     <the name's bytes in hexadecimal> \t <the folder below the image root, parts joined by "/">
//
// That is the folder the name uses. Two further forms:
//     ... \t old                  a folder an earlier version made for the name, left as it is;
//                                 it is the name's, and a download switch set on it holds
//     ... \t renamed \t <folder>  the folder the name uses, into which its folder <folder>
//                                 beside it is being renamed: a run stopped before the rename
//                                 finishes it next time
// Entries written by earlier versions with absolute paths count where they lie below the root.
//
// An entry is written before its folder is made, renamed or taken over, and the write must
// reach the settings file: otherwise the folder is left alone in that run. So after a stop of
// any kind the entries and the disk agree, and a folder's owner is decided once, when the
// mirror first meets it: later walks read the map. The end of a walk drops the entries of
// folders that are gone.
class ImageFolderMap
{
public:
    // An entry of the map, as the placement of one listing sees it: its folder's name only.
    struct Recorded
    {
        QString serverName;
        QString localName;
        bool old = false;
        QString renamedFrom;   // the folder being renamed into localName; empty: none
    };

    // What a local folder holds for the placement of a listing of its server folder.
    struct Folder
    {
        QStringList present;         // its entries, as the disk spells them
        QStringList mirrorFolders;   // those the mirror made: they hold the level name file of the listed level
        QVector<Recorded> record;    // the map's entries of folders in it
    };

    // Whether a folder holds the level name file that the server holds for a listed name.
    enum class Match { Same, Differs, Unknown };
    // (index of the listed name, folder as the disk spells it)
    using ContentCheck = std::function<Match(int, const QString &)>;

    // Where one listed name goes.
    struct Place
    {
        QString name;              // its local folder; empty: it has none in this walk
        QString formerName;        // its folder to rename to `name` first; empty: none
        QStringList oldNames;      // folders of earlier versions it keeps as they are
        bool recorded = true;      // false: `name` (with the rename) is due in the map
        QStringList unrecordedOld; // old names that are due in the map
        bool undecided = false;    // the owner of a folder it may have could not be told
    };

    // Places the names of one listing in `folder`, comparing names as the disk does (`cs`).
    // - A plain name keeps its spelling.
    // - A name in the map has its folder (and resumes a rename under way).
    // - Folders present that no entry gives to a name and that the mirror made are claimed by
    //   the names whose bytes or reading they bear. Where that leaves a doubt (several names
    //   for a folder, several folders for a name), `check` tells the folders' level name files
    //   from the server's, and a folder goes to the name whose file it holds; without an answer
    //   it goes to the name whose bytes it bears, else to the name in UTF-8. A name that got its
    //   folders under both readings uses the read one and keeps the other as an old folder; one
    //   that got only the folder under its bytes moves it to its reading when no other listed
    //   name reads the same and nothing else has that name.
    // - Other names take their reading, or their bytes when another listed name reads the same
    //   or the reading is someone else's; no place when both are taken.
    // When `check` answers Unknown, the names of that doubt are left undecided.
    static QVector<Place> place(const QStringList &serverNames, const Folder &folder, Qt::CaseSensitivity cs,
                                const ContentCheck &check = ContentCheck());

    // The map of the image root `root` as the settings hold it.
    ImageFolderMap(const QString &root, Qt::CaseSensitivity cs);

    // The entries of folders directly in `parent` (relative to the root; "" the root itself).
    QVector<Recorded> recordedIn(const QString &parent) const;

    // One entry to write: `serverName` has `localName` in `parent` (each replaces the entry of
    // its folder and, unless old, the name's other folder entry in `parent`). With `movedFrom`,
    // the register's rows and switches and the map's entries below `parent`/`movedFrom` move to
    // `parent`/`localName` in the same write; with `renaming` the entry says the folder is being
    // renamed from there.
    struct Change
    {
        QString parent;
        QString serverName;
        QString localName;
        bool old = false;
        QString movedFrom;
        bool renaming = false;
    };
    // Writes the changes to the settings file in one write; false when the file could not take
    // them, and then nothing of them is in force.
    bool write(const QVector<Change> &changes);

    // After a walk: drops the entries of folders that are not there (unless a rename into them
    // is under way; nothing while the root itself is missing), ends the rename marks of renames
    // that are done, and writes entries below the root relative to it. Writes only when
    // anything changed; true when it wrote.
    bool tidy();

    // Before the image root changes from `oldRoot`: every entry written with an absolute path
    // below it is written relative to it, so that it goes with the folder to wherever the user
    // moved it. The disk is not asked. Saves the store when anything changed, and then returns
    // true.
    static bool rebase(const QString &oldRoot, Qt::CaseSensitivity cs);

    // The register follows a folder that moved within the mirror: its rows, switches and the
    // current folder that are `from` or lie below it, and the map's entries below it, now name
    // the same places below `to` (display paths stay), in one locked update that saves the
    // store. True when anything changed. The viewer is told (ViewImageTree::MirrorEvents)
    // whatever changed. `root` is the image root; empty: the settings' one.
    static bool moveFolder(const QString &from, const QString &to, Qt::CaseSensitivity cs,
                           const QString &root = QString());

private:
    void reload();
    QString key(const QString &text) const;

    QString m_root;   // clean, "/" separators, no trailing "/"
    Qt::CaseSensitivity m_cs;
    QHash<QString, QVector<Recorded>> m_entries;   // by the key of their parent
};
