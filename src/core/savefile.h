#pragma once

class QByteArray;
class QSaveFile;
class QString;

namespace SaveFile {

// Puts a QSaveFile's new contents in place only when every byte reached the disk. Qt's
// commit() renames the temporary file even when the last buffered write failed on a full
// disk, so an earlier file would be replaced by an empty or cut one: this flushes and checks
// first. On failure the temporary file goes and an earlier file stays as it was.
bool commitWhole(QSaveFile &file);
// Writes `bytes` as the whole new contents of the file `path` by the same rule: false, with
// an earlier file as it was and nothing left beside it, unless every byte is in place.
bool writeWhole(const QString &path, const QByteArray &bytes);

} // namespace SaveFile
