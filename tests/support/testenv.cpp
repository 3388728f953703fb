#include "testenv.h"

#include <QHostAddress>
#include <QTcpServer>

#include <time.h>

quint16 TestEnv::closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

QByteArray TestEnv::allByteValues()
{
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(static_cast<char>(i));
    return bytes;
}

TestEnv::ZoneGuard::ZoneGuard(const QByteArray& zone)
    : m_previous(qgetenv("TZ"))
    , m_hadZone(qEnvironmentVariableIsSet("TZ"))
{
    qputenv("TZ", zone);
    tzset();
}

TestEnv::ZoneGuard::~ZoneGuard()
{
    if (m_hadZone)
        qputenv("TZ", m_previous);
    else
        qunsetenv("TZ");
    tzset();
}
