/*
 * Points XDG_CONFIG_HOME at a "config" folder inside a temporary directory and saves the settings
 * there, so the settings file lives in that folder. For root the folder is a tmpfs mount;
 * otherwise it is a plain folder. setWritable then remounts the mount or changes owner
 * permissions. The destructor makes the folder writable again, unmounts it and restores the
 * variable.
 */
#include "scratchstore.h"

#include "settings.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

ScratchStore::ScratchStore()
{
    // Whether the variable was set is kept apart from its value, because qgetenv gives the same
    // empty result for an unset and an empty variable; the destructor restores the exact state.
    m_hadConfig = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    m_config = qgetenv("XDG_CONFIG_HOME");
    if (!m_scratch.isValid())
        return;
    m_folder = m_scratch.filePath(QStringLiteral("config"));
    // On failure m_valid stays false and the environment is left unchanged.
    if (TmpfsMount::mayMount() ? !m_mount.mount(m_folder, QStringLiteral("4m")) : !QDir().mkpath(m_folder))
        return;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_folder));
    m_valid = Settings::instance()->save() && QFileInfo(file()).isFile();
}

ScratchStore::~ScratchStore()
{
    // Writability comes back first, so the scratch directory's later removal is not blocked by
    // folders without write rights.
    setWritable(true);
    m_mount.unmount();
    if (m_hadConfig)
        qputenv("XDG_CONFIG_HOME", m_config);
    else
        qunsetenv("XDG_CONFIG_HOME");
}

QString ScratchStore::file() const
{
    return Settings::instance()->storeFileName();
}

bool ScratchStore::setWritable(bool writable)
{
    if (m_folder.isEmpty())
        return false;
    if (TmpfsMount::mayMount()) {
        if (!writable)
            return m_mount.makeReadOnly();
        return TestEnv::runProgram(QStringLiteral("mount"), { QStringLiteral("-o"), QStringLiteral("remount,rw"), m_folder });
    }
    const QFile::Permissions rights = QFile::ReadOwner | QFile::ExeOwner | (writable ? QFile::WriteOwner : QFile::Permissions());
    // Read and execute rights stay, so the store remains readable. Because of `&& ok`, every
    // folder is tried even after one fails. The loop climbs from the store's folder while the path
    // starts with m_folder. For m_folder/app/x.conf it sets app, then m_folder, and stops at
    // m_folder's parent.
    bool ok = true;
    // The store's own folder and those between it and the scratch folder.
    for (QString folder = QFileInfo(file()).absolutePath(); folder.startsWith(m_folder); folder = QFileInfo(folder).absolutePath())
        ok = QFile::setPermissions(folder, rights) && ok;
    return ok;
}
