#pragma once

#include <QByteArray>
#include <QString>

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

// A small tmpfs of a test, for a full disk or a read-only file system: mounted at a folder
// (made when missing), unmounted when the object goes. Only root may mount; tests skip
// otherwise.
class ScratchMount
{
public:
    ScratchMount() = default;
    ~ScratchMount();
    ScratchMount(const ScratchMount&) = delete;
    ScratchMount& operator=(const ScratchMount&) = delete;

    // Mounts a tmpfs of `size` ("128k", "2m") at `folder`; false when not root or refused.
    bool mount(const QString& folder, const QString& size);
    // Makes the mounted file system read-only; permissions do not stop root, this does.
    bool remountReadOnly();
    // Unmounts at once; files still open keep their file system until they are closed.
    void unmount();
    QString path() const { return m_path; }

private:
    QString m_path;
};

// Writes into the file at `path` until the file system is full.
void fillUp(const QString& path);

// A zone whose clocks jump forward at midnight: 2017-10-01 has no 00:00 there.
inline QByteArray zoneWithoutMidnight() { return QByteArrayLiteral("America/Asuncion"); }

} // namespace TestEnv
