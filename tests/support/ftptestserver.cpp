/*
 * Runs a Python FTP server as a child process over a scratch folder, and builds that folder's
 * contents directly on disk. The add and set methods only collect command-line options, so they
 * take effect only when called before start(). start() launches the process and waits for it to
 * print its port; stop() and the destructor end the process. The file helpers work on raw byte
 * paths below the root, so they can be used before or while the server runs.
 */
#include "ftptestserver.h"

#include "testenv.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// nftw callback: with FTW_DEPTH a folder's entries come before the folder itself, so remove()
// always finds each folder empty; a nonzero return stops the walk.
int removeEntry(const char* path, const struct stat*, int, struct FTW*)
{
    return ::remove(path);
}

} // namespace

FtpTestServer::FtpTestServer()
    : m_root(QDir::tempPath() + QStringLiteral("/ftp-root-XXXXXX"))
{
    addUser(fullUser(), password(), QStringLiteral("elradfmwMT"));
    addUser(readOnlyUser(), password(), QStringLiteral("elr"));
    addUser(noStoreUser(), password(), QStringLiteral("elrm"));
}

FtpTestServer::~FtpTestServer()
{
    // The process is ended before its root is deleted under it.
    stop();
    // Byte names in a foreign code page are beyond Qt's own removal: remove the tree by bytes.
    if (m_root.isValid()) {
        ::nftw(QFile::encodeName(m_root.path()).constData(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
        // The tree is already gone, so QTemporaryDir must not try to remove it again.
        m_root.setAutoRemove(false);
    }
}

void FtpTestServer::addUser(const QString& name, const QString& password, const QString& perms,
                            const QString& home)
{
    // One option value per login, "name:password:perms:home"; an empty home leaves the last field
    // empty.
    m_users << QStringLiteral("%1:%2:%3:%4").arg(name, password, perms, home);
}

void FtpTestServer::addLateCommand(const QString& verb, const QString& pattern, int ms)
{
    m_lateCommands << QStringLiteral("%1:%2:%3").arg(verb, pattern).arg(ms);
}

void FtpTestServer::addCutTransfer(const QString& pattern, int bytes, bool reset)
{
    m_faults << QStringLiteral("--cut")
             << QStringLiteral("%1:%2:%3").arg(pattern).arg(bytes).arg(reset ? "reset" : "close");
}

void FtpTestServer::addDroppedCommand(const QString& verb, const QString& pattern)
{
    m_faults << QStringLiteral("--drop") << QStringLiteral("%1:%2").arg(verb, pattern);
}

void FtpTestServer::useOwnWording()
{
    m_faults << QStringLiteral("--own-words");
}

void FtpTestServer::setThrottle(int bytesPerSecond)
{
    m_faults << QStringLiteral("--throttle") << QString::number(bytesPerSecond);
}

bool FtpTestServer::start()
{
    // Calling start() again while the server runs changes nothing, so options added since then are
    // not used.
    if (isRunning())
        return true;
    if (!m_root.isValid()) {
        m_error = QStringLiteral("no scratch folder for the FTP root");
        return false;
    }
    QStringList args;
    args << TestEnv::sourceDir() + QStringLiteral("/tests/support/ftpserver.py")
         << QStringLiteral("--root") << m_root.path();
    for (const QString& user : m_users)
        args << QStringLiteral("--user") << user;
    for (const QString& late : m_lateCommands)
        args << QStringLiteral("--late") << late;
    args << m_faults;

    // The two output channels stay apart: standard output carries the PORT line, and standard
    // error the text shown when start fails.
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(QStringLiteral("/usr/bin/python3"), args);
    if (!m_process.waitForStarted(10000)) {
        m_error = QStringLiteral("cannot start /usr/bin/python3: %1").arg(m_process.errorString());
        return false;
    }
    // The server prints its port once it listens.
    QDeadlineTimer deadline(15000);
    QByteArray out;
    while (!deadline.hasExpired()) {
        // Lines that are already buffered are read without waiting; otherwise the wait gets the
        // time left, at least 1 ms, so it is never a zero-time poll.
        if (m_process.canReadLine() || m_process.waitForReadyRead(static_cast<int>(qMax<qint64>(1, deadline.remainingTime())))) {
            while (m_process.canReadLine()) {
                const QByteArray line = m_process.readLine().trimmed();
                if (line.startsWith("PORT ")) {
                    // "PORT 2121" gives 2121; a value that does not parse gives 0, and start()
                    // returns false.
                    m_port = static_cast<quint16>(line.mid(5).toUInt());
                    return m_port != 0;
                }
            }
        }
        if (m_process.state() != QProcess::Running)
            break;
    }
    m_error = QStringLiteral("the FTP server did not start: %1")
                  .arg(QString::fromLocal8Bit(m_process.readAllStandardError()));
    stop();
    return false;
}

void FtpTestServer::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.closeWriteChannel(); // the server ends when its input closes
    // The process gets three seconds to end on its own; then it is killed, and a second wait
    // collects it.
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

bool FtpTestServer::isRunning() const
{
    return m_process.state() == QProcess::Running && m_port != 0;
}

QString FtpTestServer::rootPath() const
{
    return m_root.path();
}

QString FtpTestServer::localPath(const QString& relativePath) const
{
    return m_root.path() + QLatin1Char('/') + relativePath;
}

QByteArray FtpTestServer::rawPath(const QByteArray& relativePath) const
{
    return QFile::encodeName(m_root.path()) + '/' + relativePath;
}

bool FtpTestServer::makeDir(const QByteArray& relativePath)
{
    // Component by component with raw bytes, so that names in any code page survive.
    const QList<QByteArray> parts = relativePath.split('/');
    // Empty parts are skipped, so leading, doubled or trailing slashes do no harm; EEXIST counts
    // as success, so existing folders are kept.
    QByteArray path = QFile::encodeName(m_root.path());
    for (const QByteArray& part : parts) {
        if (part.isEmpty())
            continue;
        path += '/' + part;
        if (::mkdir(path.constData(), 0755) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

bool FtpTestServer::makeLink(const QByteArray& relativePath, const QByteArray& target)
{
    const int slash = relativePath.lastIndexOf('/');
    // Parent folders are made first; a path with no folder part, or whose only slash is its first
    // byte, makes none.
    if (slash > 0 && !makeDir(relativePath.left(slash)))
        return false;
    return ::symlink(target.constData(), rawPath(relativePath).constData()) == 0;
}

bool FtpTestServer::makeDir(const QString& relativePath)
{
    return makeDir(QFile::encodeName(relativePath));
}

bool FtpTestServer::writeFile(const QByteArray& relativePath, const QByteArray& data)
{
    const int slash = relativePath.lastIndexOf('/');
    if (slash > 0 && !makeDir(relativePath.left(slash)))
        return false;
    FILE* file = std::fopen(rawPath(relativePath).constData(), "wb");
    if (!file)
        return false;
    // Empty data writes nothing and leaves an empty file.
    const size_t written = data.isEmpty() ? 0 : std::fwrite(data.constData(), 1, static_cast<size_t>(data.size()), file);
    // fclose can fail while it flushes buffered data, so its result counts too.
    const bool ok = std::fclose(file) == 0 && written == static_cast<size_t>(data.size());
    return ok;
}

bool FtpTestServer::writeFile(const QString& relativePath, const QByteArray& data)
{
    return writeFile(QFile::encodeName(relativePath), data);
}

QByteArray FtpTestServer::readFile(const QByteArray& relativePath, bool* ok) const
{
    // ok stays false until the whole file has been read, so each early return reports failure.
    if (ok)
        *ok = false;
    FILE* file = std::fopen(rawPath(relativePath).constData(), "rb");
    if (!file)
        return QByteArray();
    QByteArray data;
    char chunk[8192];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        data.append(chunk, static_cast<int>(n));
    // fread returns 0 both at end of file and on error; ferror tells the two apart.
    const bool good = !std::ferror(file);
    std::fclose(file);
    if (ok)
        *ok = good;
    return data;
}

QByteArray FtpTestServer::readFile(const QString& relativePath, bool* ok) const
{
    return readFile(QFile::encodeName(relativePath), ok);
}

bool FtpTestServer::exists(const QByteArray& relativePath) const
{
    struct stat info;
    // stat follows symbolic links, so a link whose target is missing counts as absent.
    return ::stat(rawPath(relativePath).constData(), &info) == 0;
}

bool FtpTestServer::exists(const QString& relativePath) const
{
    return exists(QFile::encodeName(relativePath));
}

bool FtpTestServer::removeTree(const QByteArray& relativePath)
{
    // An empty path would name the root itself, which this method never removes.
    if (relativePath.isEmpty() || !exists(relativePath))
        return false;
    // FTW_PHYS removes a link itself rather than following it; the last check confirms that
    // nothing is left at the path.
    return ::nftw(rawPath(relativePath).constData(), removeEntry, 16, FTW_DEPTH | FTW_PHYS) == 0
        && !exists(relativePath);
}
