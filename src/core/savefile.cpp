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
