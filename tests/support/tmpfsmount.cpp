/*
 * Remembers the folder of the tmpfs it mounted; an empty folder means nothing is mounted, which
 * turns unmount and makeReadOnly into no-ops.
 */
#include "tmpfsmount.h"

#include "testenv.h"

#include <unistd.h>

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
    // A second mount releases the first.
    unmount();
    if (!TestEnv::mountTmpfs(folder, size))
        return false;
    m_folder = folder;
    return true;
}

bool TmpfsMount::makeReadOnly()
{
    return !m_folder.isEmpty() && TestEnv::remountReadOnly(m_folder);
}

void TmpfsMount::unmount()
{
    if (m_folder.isEmpty())
        return;
    TestEnv::unmount(m_folder);
    m_folder.clear();
}

void TmpfsMount::fillUp(const QString &path)
{
    TestEnv::fillUp(path);
}
