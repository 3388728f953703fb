#pragma once

#include "ftpurlinfo.h"

#include <QByteArray>
#include <QDateTime>

// Reads one line of an FTP LIST answer. Two layouts are understood:
//  - Unix "ls -l", with or without the group column, regular files, directories and
//    symbolic links ("name -> target" gives the name alone);
//  - DOS/IIS, "MM-DD-YY  hh:mmAM  <DIR> name" or a size in place of <DIR>, two- or
//    four-digit years, 12- or 24-hour times.
// Names are taken byte for byte (Latin-1), so they can be sent back to the server
// unchanged whatever code page the server uses. Lines such as "total 12" are not entries.
namespace FtpListParser {

// The entry of `line` (its line end may still be attached); an invalid entry when the line
// is not one. `now` decides the year of Unix entries that show a time instead of a year.
FtpUrlInfo parseLine(const QByteArray& line, const QDateTime& now = QDateTime::currentDateTime());

} // namespace FtpListParser
