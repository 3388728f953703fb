#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>

#include <time.h>
#include <unistd.h>

namespace {

bool runCommand(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
}

} // namespace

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

TestEnv::ScratchMount::~ScratchMount()
{
    unmount();
}

bool TestEnv::ScratchMount::mount(const QString& folder, const QString& size)
{
    unmount();
    if (geteuid() != 0 || !QDir().mkpath(folder)
        || !runCommand(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                                 QStringLiteral("size=") + size, QStringLiteral("tmpfs"), folder}))
        return false;
    m_path = folder;
    return true;
}

bool TestEnv::ScratchMount::remountReadOnly()
{
    return !m_path.isEmpty()
        && runCommand(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,ro"), m_path});
}

void TestEnv::ScratchMount::unmount()
{
    if (m_path.isEmpty())
        return;
    runCommand(QStringLiteral("umount"), {QStringLiteral("-l"), m_path});
    m_path.clear();
}

void TestEnv::fillUp(const QString& path)
{
    QFile filler(path);
    if (!filler.open(QIODevice::WriteOnly))
        return;
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
}
