#pragma once

#include <QByteArray>
#include <QString>

class QTextCodec;

// The local 8-bit encoding of the program's text files: Windows code page 1251.
//
// Reports, CSV exports and the text files fetched from the FTP server are written and read in
// this encoding. It is used explicitly where such files are handled and is never made the
// process's locale codec, which would change how file names on disk are encoded.
namespace TextCodec {

// The "windows-1251" codec; never null.
QTextCodec *cp1251();

QString fromCp1251(const QByteArray &bytes);
// Characters without a place in the code page become '?'.
QByteArray toCp1251(const QString &text);

// The text with every character that has no place in the code page written as a decimal
// numeric character reference ("&#20013;" for U+4E2D), so that a file in the code page keeps
// it. A character beyond U+FFFF gives one reference, a lone surrogate that of U+FFFD.
QString withCharacterReferences(const QString &text);

} // namespace TextCodec
