#pragma once

#include <QBuffer>
#include <QColor>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>

// Camera pictures for the viewer's tests: real JPEG files under their two name forms.
namespace ImageTest {

// "DN_01_160922_1230.jpg": the 21-character scheduled name.
inline QString scheduledName(const QString &type, const QString &camera, const QDateTime &at)
{
    return type + QLatin1Char('_') + camera + at.toString(QStringLiteral("_yyMMdd_hhmm"))
        + QStringLiteral(".jpg");
}

// "DN_01_1230_220916_000000.jpg": the 27-character listing name (time, then day, month, year).
inline QString listingName(const QString &type, const QString &camera, const QDateTime &at)
{
    return type + QLatin1Char('_') + camera + at.toString(QStringLiteral("_hhmm_ddMMyy"))
        + QStringLiteral("_00000.jpg");
}

inline QDateTime at(int year, int month, int day, int hour, int minute)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

// A JPEG of the given size, filled with one colour.
inline QByteArray jpeg(int width = 8, int height = 6, const QColor &colour = Qt::darkCyan)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

// A JPEG of a few hundred bytes whose header declares width x height pixels: a small encoded
// picture with the size fields of its frame header rewritten. Decoding it builds a picture of
// the declared size.
inline QByteArray declaredJpeg(int width, int height)
{
    QByteArray bytes = jpeg(16, 16);
    for (int i = 0; i + 8 < bytes.size(); ++i) {
        const uchar marker = uchar(bytes.at(i + 1));
        if (uchar(bytes.at(i)) == 0xFF && marker >= 0xC0 && marker <= 0xC2) {
            // FF Cn, length (2), precision (1), height (2), width (2)
            bytes[i + 5] = char(height >> 8);
            bytes[i + 6] = char(height & 0xFF);
            bytes[i + 7] = char(width >> 8);
            bytes[i + 8] = char(width & 0xFF);
            return bytes;
        }
    }
    return QByteArray();
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace ImageTest
