#include "tmpfsmount.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>

#include <unistd.h>

namespace {

bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
}

} // namespace

TmpfsMount::~TmpfsMount()
{
    unmount();
}

bool TmpfsMount::mayMount()
{
    return geteuid() == 0;
}

bool TmpfsMount::mount(const QString &folder, const QString &size)
{
    unmount();
    if (!mayMount() || !QDir().mkpath(folder)
        || !run(QStringLiteral("mount"), {"-t", "tmpfs", "-o", "size=" + size, "tmpfs", folder}))
        return false;
    m_folder = folder;
    return true;
}

bool TmpfsMount::makeReadOnly()
{
    return !m_folder.isEmpty() && run(QStringLiteral("mount"), {"-o", "remount,ro", m_folder});
}

void TmpfsMount::unmount()
{
    if (m_folder.isEmpty())
        return;
    run(QStringLiteral("umount"), {m_folder});
    m_folder.clear();
}

void TmpfsMount::fillUp(const QString &path)
{
    QFile filler(path);
    if (!filler.open(QIODevice::WriteOnly))
        return;
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
}
