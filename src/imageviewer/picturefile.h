#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// Reading one camera picture for the viewer.
//
// The picture's size is taken from its header before anything is decoded. A picture of more
// than MaxPixels pixels is refused without decoding it: a small file may declare a picture
// that takes gigabytes and seconds to decode. A picture larger than the bound it is read for
// is decoded straight to the largest size that fits the bound, its proportions kept; smaller
// pictures are decoded at their own size.
namespace PictureFile {

// 40 megapixels: well above any camera picture, far below what would strain the memory.
constexpr qint64 MaxPixels = 40000000;

struct Picture
{
    // The decoded picture; null when the file cannot be read or the picture is refused.
    QImage image;
    // The size the header declares; invalid when the file cannot be read.
    QSize declaredSize;
    // The declared size exceeds MaxPixels.
    bool refused = false;
};

// Whether a picture of this size is refused.
bool isTooLarge(const QSize &size);

// `bound` empty or invalid: no scaling.
Picture read(const QString &filePath, const QSize &bound);

} // namespace PictureFile
