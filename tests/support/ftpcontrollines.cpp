/*
 * Helpers for the scripted FTP servers' control connections: splitting input into lines at CRLF,
 * splitting a command into verb and argument, and the fixed reply texts.
 */
#include "ftpcontrollines.h"

namespace FtpControlLines {

bool takeLine(QByteArray* buffer, QByteArray* line)
{
    const int end = buffer->indexOf("\r\n");
    if (end < 0)
        return false;
    *line = buffer->left(end);
    // Drops the line and its two-byte CRLF together; a lone LF never ends a line.
    buffer->remove(0, end + 2);
    return true;
}

Command split(const QByteArray& line)
{
    const int space = line.indexOf(' ');
    if (space < 0)
        return {line.toUpper(), QByteArray()};
    return {line.left(space).toUpper(), line.mid(space + 1)};
}

QByteArray passiveReply(quint16 port)
{
    // The port is written as high byte and low byte: 50000 gives 195,80, since 195*256+80 = 50000.
    return "227 Entering Passive Mode (127,0,0,1," + QByteArray::number(port / 256) + ','
        + QByteArray::number(port % 256) + ").\r\n";
}

QByteArray extendedPassiveReply(quint16 port)
{
    return "229 Entering Extended Passive Mode (|||" + QByteArray::number(port) + "|)\r\n";
}

QByteArray loginReply(const QByteArray& verb)
{
    if (verb == "USER")
        return "331 password please\r\n";
    if (verb == "PASS")
        return "230 logged in\r\n";
    if (verb == "TYPE")
        return "200 type set\r\n";
    return QByteArray();
}

} // namespace FtpControlLines
