#pragma once

#include <QByteArray>

// The pieces of an FTP control connection that the scripted test servers share: cutting the
// client's input into command lines, splitting a command, and the replies every one of them
// gives the same way.
namespace FtpControlLines {

// Takes the next whole line (ended by CRLF) off the front of `buffer` into `line`, without
// its line end; false, with `buffer` untouched, while no whole line has arrived.
bool takeLine(QByteArray* buffer, QByteArray* line);

struct Command
{
    QByteArray verb;     // upper case
    QByteArray argument; // all after the first space, as sent; empty where there is none
};
Command split(const QByteArray& line);

// "227 Entering Passive Mode (127,0,0,1,p1,p2)." for a data port on 127.0.0.1.
QByteArray passiveReply(quint16 port);
// "229 Entering Extended Passive Mode (|||port|)".
QByteArray extendedPassiveReply(quint16 port);

// The answer to USER (331), PASS (230) or TYPE (200), with its CRLF; empty for any other verb.
QByteArray loginReply(const QByteArray& verb);

} // namespace FtpControlLines
