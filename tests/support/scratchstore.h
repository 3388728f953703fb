#pragma once

#include "tmpfsmount.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// The settings file in a scratch folder of its own for as long as the object lives, which the
// test can make read-only and writable again, as a full disk or a folder without rights makes
// it: by permissions for an ordinary user, by a read-only tmpfs for root (whom permissions do
// not stop). The settings in memory are saved there at the start.
class ScratchStore
{
public:
    ScratchStore();
    ~ScratchStore();
    ScratchStore(const ScratchStore &) = delete;
    ScratchStore &operator=(const ScratchStore &) = delete;

    // False when the folder could not be made or mounted (the test skips).
    bool isValid() const { return m_valid; }
    QString file() const;
    bool setWritable(bool writable);

private:
    QTemporaryDir m_scratch;
    TmpfsMount m_mount;
    QString m_folder;
    QByteArray m_config;
    bool m_hadConfig = false;
    bool m_valid = false;
};
