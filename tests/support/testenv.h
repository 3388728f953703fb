#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Paths of the source and build trees, for tests that need fixture files or helper programs,
// and small values several network tests share.
namespace TestEnv {

inline QString sourceDir() { return QStringLiteral(VISTRELLA_TEST_SOURCE_DIR); }
inline QString binaryDir() { return QStringLiteral(VISTRELLA_TEST_BINARY_DIR); }

// A port on 127.0.0.1 on which nothing listens (it was free a moment ago).
quint16 closedPort();

// Every byte value once, 0 to 255: a binary transfer must carry them unchanged.
QByteArray allByteValues();

// Sets the process's time zone (a TZ value such as "America/Asuncion") for its lifetime and
// puts back the zone that was set before. Local dates made while it lives follow that zone.
class ZoneGuard
{
public:
    explicit ZoneGuard(const QByteArray& zone);
    ~ZoneGuard();
    ZoneGuard(const ZoneGuard&) = delete;
    ZoneGuard& operator=(const ZoneGuard&) = delete;

private:
    QByteArray m_previous;
    bool m_hadZone;
};

// Runs one case of the running test (a "function:data tag" argument) in a copy of it started
// with LANG and LC_ALL set to `locale`: Qt reads the system locale once, when a process starts.
// The copy's log goes into this one's when the case fails there.
bool passesUnderLocale(const QByteArray& locale, const QString& testCase);

// For a case that must run under `locale`: true when this process runs under it and should go
// on with the case. Otherwise runs the current case in a copy started under it, fails the case
// here when it failed there, and returns false: the caller returns at once.
bool runsUnderLocale(const QByteArray& locale);

// The program's language (0 English, 1 Russian) installed for the scope's lifetime.
class LanguageScope
{
public:
    explicit LanguageScope(int language);
    ~LanguageScope();
    LanguageScope(const LanguageScope&) = delete;
    LanguageScope& operator=(const LanguageScope&) = delete;
};

// Runs a program to its end; true when it exited normally with status 0.
bool runProgram(const QString& program, const QStringList& arguments);

// Small file systems for tests of full disks and read-only folders. Only root may mount, and
// permissions do not stop root from writing: a full or read-only mount does.
// mountTmpfs mounts a tmpfs of `size` (mount's size option, e.g. "128k") at `folder`, made when
// missing; false when not root or the mount is refused. The test unmounts it when done.
bool mountTmpfs(const QString& folder, const QString& size);
bool remountReadOnly(const QString& folder);
bool unmount(const QString& folder);
// Writes bytes into the file `path` until its file system is full.
void fillUp(const QString& path);

// A zone whose clocks jump forward at midnight: 2017-10-01 has no 00:00 there.
inline QByteArray zoneWithoutMidnight() { return QByteArrayLiteral("America/Asuncion"); }

} // namespace TestEnv
