#include "picturefile.h"

#include <QImageReader>

namespace PictureFile {

bool isTooLarge(const QSize &size)
{
    return qint64(size.width()) * qint64(size.height()) > MaxPixels;
}

Picture read(const QString &filePath, const QSize &bound)
{
    Picture picture;
    // The format is taken from the content, as the extension of a downloaded file may lie.
    QImageReader reader(filePath);
    picture.declaredSize = reader.size();
    if (!picture.declaredSize.isValid() || picture.declaredSize.isEmpty()) {
        picture.declaredSize = QSize();
        return picture;
    }
    if (isTooLarge(picture.declaredSize)) {
        picture.refused = true;
        return picture;
    }
    if (bound.isValid() && !bound.isEmpty()
        && (picture.declaredSize.width() > bound.width() || picture.declaredSize.height() > bound.height())) {
        // Decoders that can scale (JPEG) then never build the picture at its full size.
        reader.setScaledSize(picture.declaredSize.scaled(bound, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    }
    picture.image = reader.read();
    return picture;
}

} // namespace PictureFile
