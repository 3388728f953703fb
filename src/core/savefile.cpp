/*
 * Writes a file's whole contents through QSaveFile and renames it into place only after a flush
 * reports no error; commitWhole ends writeWhole and any QSaveFile a caller filled itself.
 */
#include "savefile.h"

#include <QSaveFile>

bool SaveFile::commitWhole(QSaveFile &file)
{
    if (!file.isOpen())
        return false;
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        file.cancelWriting();   // the temporary file goes with the object
        return false;
    }
    return file.commit();
}

bool SaveFile::writeWhole(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return commitWhole(file);
}
