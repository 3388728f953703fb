#pragma once

#include <QString>
#include <QStringList>

// Starts the program again as a new process (after a language switch). The default starts a
// detached process; tests install their own to see the call without starting anything.
class ProgramRestart
{
public:
    virtual ~ProgramRestart();

    // True when the new process was started.
    virtual bool startDetached(const QString &program, const QStringList &arguments);

    // The restart in use; never null.
    static ProgramRestart *instance();
    // Installs another restart (not owned); null restores the real one.
    static void setInstance(ProgramRestart *restart);
};
