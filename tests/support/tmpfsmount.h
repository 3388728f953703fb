#pragma once

#include <QString>

// A small tmpfs that a test mounts for a full or read-only disk (see TestEnv::mountTmpfs),
// unmounted when the object goes or by unmount(). Only root may mount; mount() is false
// elsewhere (or when the system refuses), and the test skips.
class TmpfsMount
{
public:
    TmpfsMount() = default;
    ~TmpfsMount();
    TmpfsMount(const TmpfsMount &) = delete;
    TmpfsMount &operator=(const TmpfsMount &) = delete;

    // Whether this process may mount at all (it runs as root).
    static bool mayMount();

    // Mounts a tmpfs of `size` ("128k") at `folder`, which is made when missing.
    bool mount(const QString &folder, const QString &size);
    // Mounts it again read-only.
    bool makeReadOnly();
    void unmount();
    QString folder() const { return m_folder; }

    // Writes bytes to `path` until its file system is full.
    static void fillUp(const QString &path);

private:
    QString m_folder;
};
