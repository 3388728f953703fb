#include "ftpconnector.h"

#include "ftpclient.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

FtpConnector::FtpConnector(QObject* parent)
    : QObject(parent)
{
}

FtpConnector::~FtpConnector()
{
    close();
}

void FtpConnector::setHost(const QString& host)
{
    m_host = host;
}

void FtpConnector::setLogin(const QString& login)
{
    m_login = login;
}

void FtpConnector::setPassword(const QString& password)
{
    m_password = password;
}

void FtpConnector::setPort(const QString& port)
{
    bool ok = false;
    const uint value = port.toUInt(&ok);
    m_port = ok ? value : 0;
}

bool FtpConnector::isValidPort(const QString& port)
{
    bool ok = false;
    const uint value = port.toUInt(&ok);
    return ok && isValidPort(quint32(value));
}

void FtpConnector::setTimeout(int ms)
{
    m_timeout = qMax(0, ms);
}

void FtpConnector::setPollInterval(int ms)
{
    m_pollInterval = qMax(1, ms);
}

bool FtpConnector::connectToHost()
{
    // A connection left from before would stay connected to the slots below and leak;
    // callers normally close first, this makes sure.
    close();
    m_done = false;
    m_error = true;

    // A port outside the range would reach the connection cut to 16 bits, that is another
    // port: no connection is made at all.
    if (!hasValidPort()) {
        m_status = QStringLiteral("Connecting to host failed:\nPort %1 is out of range").arg(m_port);
        return false;
    }

    m_sessionPastCeiling = 0;
    m_givenUp = waitBoundReached();
    m_ftp = new FtpClient();
    connect(m_ftp, &FtpClient::done, this, &FtpConnector::done);
    connect(m_ftp, &FtpClient::listInfo, this, &FtpConnector::listInfo);
    m_waitFrom = m_ftp->connectToHost(m_host, static_cast<quint16>(m_port));
    m_ftp->login(m_login, m_password);

    waitForDone(m_timeout);
    return !m_error;
}

void FtpConnector::close()
{
    if (!m_ftp)
        return;
    FtpClient* ftp = m_ftp;
    m_ftp = nullptr;
    disconnect(ftp, nullptr, this, nullptr);
    m_peakHeld = qMax(m_peakHeld, ftp->peakHeld());
    ftp->abort();
    ftp->close();
    delete ftp;
    m_error = true;
    m_done = false;
}

bool FtpConnector::beginCommand()
{
    if (!m_ftp || m_givenUp) {
        // Nothing to send the command on: fail at once, without waiting or signals.
        m_status = m_ftp
            ? QStringLiteral("Session given up: the server sent past its ceilings or kept silent too often")
            : QStringLiteral("Not connected");
        m_error = true;
        m_done = false; // no answer came
        return false;
    }
    m_done = false;
    m_error = true;
    m_fileNotFound = false;
    // The command queued next is the first one the wait is for.
    m_waitFrom = m_ftp->nextId();
    return true;
}

bool FtpConnector::runPlainCommand()
{
    waitForDone(m_timeout);
    return !m_error;
}

bool FtpConnector::cd(const QString& dir)
{
    if (!beginCommand())
        return false;
    m_ftp->cd(dir);
    return runPlainCommand();
}

QString FtpConnector::currentDirectory()
{
    if (!beginCommand())
        return QString();
    m_ftp->pwd();
    return runPlainCommand() && m_ftp ? m_ftp->workingDirectory() : QString();
}

bool FtpConnector::mkdir(const QString& dir)
{
    if (!beginCommand())
        return false;
    m_ftp->mkdir(dir);
    return runPlainCommand();
}

bool FtpConnector::rmdir(const QString& dir)
{
    if (!beginCommand())
        return false;
    m_ftp->rmdir(dir);
    return runPlainCommand();
}

bool FtpConnector::remove(const QString& file)
{
    if (!beginCommand())
        return false;
    m_ftp->remove(file);
    return runPlainCommand();
}

bool FtpConnector::put(const QByteArray& data, const QString& file)
{
    if (!beginCommand())
        return false;
    m_ftp->put(data, file);
    return runPlainCommand();
}

QByteArray FtpConnector::get(const QString& file, bool* timedOut, qint64 expectedSize, qint64 maxSize)
{
    if (timedOut)
        *timedOut = false;
    if (!beginCommand())
        return QByteArray();
    const int id = m_ftp->get(file, nullptr, expectedSize, maxSize);
    const bool ranOut = waitForDone(m_timeout * 4);
    if (timedOut)
        *timedOut = ranOut;
    if (ranOut)
        endTimedOutTransfer(id);
    if (ranOut || !m_ftp)
        return QByteArray();
    // A failed transfer's bytes are a part at best: nothing of it reaches the caller.
    const QByteArray bytes = m_ftp->readAll();
    return m_done && !m_error ? bytes : QByteArray();
}

void FtpConnector::awaitCutTransfer(int id)
{
    // The connection ends a cut transfer within FtpClient::CutReplyWait, answered or not; the
    // tick only lets a cancel through meanwhile.
    QTimer tick;
    tick.setInterval(m_pollInterval);
    tick.start();
    while (m_ftp && m_ftp->currentId() == id) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        if (m_cancel.loadAcquire())
            return;
    }
}

QString FtpConnector::entryName(const QString& entry)
{
    const int backslash = entry.lastIndexOf(QLatin1Char('\\'));
    return backslash < 0 ? entry : entry.left(backslash);
}

qint64 FtpConnector::entrySize(const QString& entry)
{
    const int backslash = entry.lastIndexOf(QLatin1Char('\\'));
    bool ok = false;
    const qint64 size = backslash < 0 ? -1 : entry.mid(backslash + 1).toLongLong(&ok, 10);
    return ok && size >= 0 ? size : -1;
}

QStringList FtpConnector::list(const QString& dir, bool* ok)
{
    if (ok)
        *ok = false;
    m_listing.clear();
    if (!beginCommand())
        return QStringList();
    m_listId = m_ftp->list(dir);
    if (waitForDone(m_timeout))
        endTimedOutTransfer(m_listId);
    if (ok)
        *ok = m_done && !m_error;
    return m_listing;
}

void FtpConnector::endTimedOutTransfer(int id)
{
    if (!m_ftp)
        return;
    // Left alone, the transfer would go on receiving while later commands wait behind it.
    if (m_ftp->currentId() == id) {
        // Still arriving when the longest wait ran out: past the ceiling of time, as a flood
        // is past that of size.
        if (m_waitedLongest)
            notePastCeiling();
        m_ftp->cutTransfer();
        // The session is kept or lost over this transfer, not over the next command's wait.
        awaitCutTransfer(id);
    } else {
        m_ftp->clearPendingCommands(); // still behind an earlier command: never sent
    }
    // A cut that ends the transfer at once reports it failed; the wait still ran out.
    m_status = QLatin1String(TimeoutStatus);
}

void FtpConnector::limitWaitsRunOut(int waits)
{
    m_maxWaitsRunOut = qMax(0, waits);
    if (m_maxWaitsRunOut > 0)
        m_waitsRunOut = 0;
}

bool FtpConnector::waitBoundReached() const
{
    return m_maxWaitsRunOut > 0 && m_waitsRunOut >= m_maxWaitsRunOut;
}

void FtpConnector::notePastCeiling()
{
    if (++m_sessionPastCeiling >= FtpClient::MaxOversizedReplies)
        m_givenUp = true;
}

bool FtpConnector::finishPending()
{
    if (!m_ftp)
        return false;
    if (!m_done)
        waitForDone(m_timeout);
    return m_done && !m_error;
}

qint64 FtpConnector::peakHeld() const
{
    return qMax(m_peakHeld, m_ftp ? m_ftp->peakHeld() : qint64(0));
}

bool FtpConnector::sessionLost() const
{
    return m_ftp && (m_givenUp || m_ftp->state() == FtpClient::Unconnected);
}

void FtpConnector::cancel()
{
    m_cancel.storeRelease(1);
}

bool FtpConnector::waitForDone(int timeoutMs)
{
    emit stateFTP(0);

    // Silence since the last byte from the server, and the whole wait.
    QElapsedTimer stopwatch;
    stopwatch.start();
    QElapsedTimer whole;
    whole.start();
    const qint64 longest = qMax<qint64>(timeoutMs, qint64(m_timeout) * MaxWaitFactor);
    FtpCommandProgress progress(m_waitFrom);
    const auto ranOut = [&] {
        if (progress.advanced(m_ftp))
            stopwatch.restart();
        return stopwatch.elapsed() >= timeoutMs || whole.elapsed() >= longest;
    };
    // Wakes the dispatcher while no event comes, so that the clock and the cancel flag
    // are looked at regularly.
    QTimer tick;
    tick.setInterval(m_pollInterval);
    tick.start();

    for (;;) {
        if (m_done) {
            emit stateFTP(1);
            return false;
        }
        if (ranOut()) {
            if (m_done) {
                emit stateFTP(1);
                return false;
            }
            m_status = QLatin1String(TimeoutStatus);
            m_waitedLongest = whole.elapsed() >= longest;
            ++m_waitsRunOut;
            if (waitBoundReached())
                m_givenUp = true;
            return true;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (m_cancel.testAndSetOrdered(1, 0))
            return false;
        if (!m_done && !ranOut()) {
            // Sleep until something happens: the connection's sockets, the tick, or any
            // other event of this thread.
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
            if (m_cancel.testAndSetOrdered(1, 0))
                return false;
        }
    }
}

void FtpConnector::done(bool error)
{
    m_done = true;
    m_fileNotFound = error && m_ftp && m_ftp->fileNotFound();
    if (!error) {
        m_status = QStringLiteral("all_right");
        m_error = false;
    } else {
        m_status = m_ftp ? m_ftp->errorString() : QStringLiteral("Unknown error");
        m_error = true;
        // Only what came past a ceiling counts: a file refused for its listed size cost
        // nothing and tells nothing of the server.
        if (m_ftp && m_ftp->error() == FtpClient::ReplyTooLarge) {
            ++m_oversizedReplies;
            notePastCeiling();
        }
    }
}

void FtpConnector::listInfo(const FtpUrlInfo& urlInfo)
{
    if (!urlInfo.isValid())
        return;
    // A listing that timed out earlier may still be under way; its entries belong to no one.
    if (m_ftp && m_ftp->currentId() != m_listId)
        return;
    // A symbolic link lists its own size, not that of its file: its entry carries none.
    if (urlInfo.isSymLink())
        m_listing.append(urlInfo.name() + QLatin1Char('\\'));
    else
        m_listing.append(urlInfo.name() + QLatin1Char('\\') + QString::number(urlInfo.size()));
}
