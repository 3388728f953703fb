/*
 * Lets the program start itself again as a new process. instance() returns the ProgramRestart
 * installed through setInstance, or a function-local default whose startDetached passes straight
 * to QProcess::startDetached. Installing a subclass changes what every later instance() call
 * returns; installing null goes back to the default.
 */
#include "programrestart.h"

#include <QProcess>

namespace {
// The installed restart, not owned; null means the default is used.
ProgramRestart *s_installed = nullptr;
}

ProgramRestart::~ProgramRestart() = default;

bool ProgramRestart::startDetached(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}

ProgramRestart *ProgramRestart::instance()
{
    static ProgramRestart real;
    return s_installed ? s_installed : &real;
}

void ProgramRestart::setInstance(ProgramRestart *restart)
{
    s_installed = restart;
}
