/*
 * Tests single-instance behaviour by starting the helper program as separate processes and reading
 * what they print on standard output, one line at a time. start() keeps every QProcess in
 * m_processes, so cleanup() can kill any that still run after each test. waitForLine() reads the
 * next line from a long-lived first instance, and runSecond() drives a short-lived later start to
 * its end. Where a test touches the socket or lock file itself, it computes the server name from
 * the helper's canonical path and relies on the helper using that same identity.
 */
#include <QtTest>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QtEndian>

#include <memory>

#include "singleapplication.h"

// Every start is a real process of the helper program; the test itself plays no instance.
class tst_SingleApplication : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void laterStartsReachTheRunningInstance();
    void crashLeftSocketDoesNotBlock();
    void hungInstanceLosesTheMessage();
    void separateIdentitiesDoNotMeet();
    void oversizedMessageIsDropped();

private:
    // The returned process has only been asked to start and may not be running yet. m_processes
    // keeps owning it until cleanup().
    QProcess *start(const QStringList &args);
    void waitForLine(QProcess *process, const QString &line);
    // Runs a later start to its end and returns what it printed.
    QString runSecond(const QStringList &args, qint64 *pid = nullptr);
    static QString helperId() { return QFileInfo(QStringLiteral(SINGLEAPP_HELPER)).canonicalFilePath(); }

    std::vector<std::unique_ptr<QProcess>> m_processes;
};

void tst_SingleApplication::init()
{
    m_processes.clear();
}

void tst_SingleApplication::cleanup()
{
    // A first instance left running would still hold the identity and turn the next test's first
    // start into a later one.
    for (auto &process : m_processes) {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(5000);
        }
    }
    m_processes.clear();
}

QProcess *tst_SingleApplication::start(const QStringList &args)
{
    m_processes.push_back(std::make_unique<QProcess>());
    QProcess *process = m_processes.back().get();
    // Only standard error is forwarded, so standard output stays readable here and holds just the
    // lines the helper prints.
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(QStringLiteral(SINGLEAPP_HELPER), args);
    return process;
}

void tst_SingleApplication::waitForLine(QProcess *process, const QString &line)
{
    QElapsedTimer timer;
    timer.start();
    // Polls for up to 10 s in 100 ms waits.
    while (timer.elapsed() < 10000) {
        if (process->canReadLine()) {
            const QString got = QString::fromUtf8(process->readLine()).trimmed();
            // Only the next line is compared and then consumed, so callers must wait for every
            // line in the order it is printed: a message line, then its state line.
            QCOMPARE(got, line);
            return;
        }
        // An ended process may still have buffered lines, so this fails only when none are left.
        if (process->state() == QProcess::NotRunning && !process->canReadLine())
            QFAIL(qPrintable(QStringLiteral("helper ended before printing ") + line));
        process->waitForReadyRead(100);
    }
    QFAIL(qPrintable(QStringLiteral("no line ") + line));
}

QString tst_SingleApplication::runSecond(const QStringList &args, qint64 *pid)
{
    QProcess *process = start(args);
    if (!process->waitForStarted(5000))
        return QStringLiteral("<did not start>");
    if (pid)
        *pid = process->processId();
    if (!process->waitForFinished(10000))
        return QStringLiteral("<did not finish>");
    // A crash or a nonzero exit becomes, for example, "<exit 3>", so the caller's QCOMPARE shows
    // why the output is missing.
    if (process->exitStatus() != QProcess::NormalExit || process->exitCode() != 0)
        return QStringLiteral("<exit %1>").arg(process->exitCode());
    return QString::fromUtf8(process->readAllStandardOutput()).trimmed();
}

void tst_SingleApplication::laterStartsReachTheRunningInstance()
{
    // The first instance is told to take two messages; the test expects it to exit with 0
    // afterwards.
    QProcess *first = start({QStringLiteral("--messages"), QStringLiteral("2")});
    waitForLine(first, QStringLiteral("primary"));

    for (int i = 0; i < 2; ++i) {
        QProcess *second = start({});
        QVERIFY(second->waitForStarted(5000));
        // The pid is read while the process runs, because processId() returns 0 once it has ended.
        // It is the number the message must carry.
        const qint64 pid = second->processId();
        QVERIFY(second->waitForFinished(10000));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);
        QCOMPARE(QString::fromUtf8(second->readAllStandardOutput()).trimmed(),
                 QStringLiteral("sent:1"));

        waitForLine(first, QStringLiteral("message:Hi master, I am %1.").arg(pid));
        // The window was hidden and minimised; each message brings it back.
        waitForLine(first, QStringLiteral("state:visible=1 minimized=0"));
    }
    QVERIFY(first->waitForFinished(10000));
    QCOMPARE(first->exitCode(), 0);
}

void tst_SingleApplication::crashLeftSocketDoesNotBlock()
{
    QProcess *crashed = start({});
    waitForLine(crashed, QStringLiteral("primary"));
    // Killing the process gives it no chance to remove its lock file or socket.
    crashed->kill();
    QVERIFY(crashed->waitForFinished(5000));

    // What the crash left behind: the lock file and the socket.
    const QString name = SingleApplication::serverNameFor(helperId());
    QVERIFY(QFile::exists(QDir(QDir::tempPath()).filePath(name + QStringLiteral(".lock"))));
    QVERIFY(QFile::exists(QDir(QDir::tempPath()).filePath(name)));

    // Despite those leftovers, the next start must become primary and serve later starts.
    QProcess *next = start({});
    waitForLine(next, QStringLiteral("primary"));
    qint64 pid = 0;
    QCOMPARE(runSecond({}, &pid), QStringLiteral("sent:1"));
    waitForLine(next, QStringLiteral("message:Hi master, I am %1.").arg(pid));
}

void tst_SingleApplication::hungInstanceLosesTheMessage()
{
    QProcess *hung = start({QStringLiteral("--hang")});
    waitForLine(hung, QStringLiteral("primary"));

    QElapsedTimer timer;
    timer.start();
    // "sent:0" means the later start got no confirmation, yet it still ends with exit code 0.
    QCOMPARE(runSecond({QStringLiteral("--timeout"), QStringLiteral("300")}),
             QStringLiteral("sent:0"));
    // Bounded by the timeout, not by the hung instance (which sleeps for a minute).
    QVERIFY2(timer.elapsed() < 30000, qPrintable(QString::number(timer.elapsed())));
    // The later start must not end or disturb the hung instance.
    QCOMPARE(hung->state(), QProcess::Running);
}

void tst_SingleApplication::separateIdentitiesDoNotMeet()
{
    QProcess *a = start({QStringLiteral("--id"), QStringLiteral("program-a")});
    waitForLine(a, QStringLiteral("primary"));
    QProcess *b = start({QStringLiteral("--id"), QStringLiteral("program-b")});
    waitForLine(b, QStringLiteral("primary"));
    QVERIFY(SingleApplication::serverNameFor(QStringLiteral("program-a"))
            != SingleApplication::serverNameFor(QStringLiteral("program-b")));

    qint64 pid = 0;
    // Only b should get this message, since both starts use the same identity.
    QCOMPARE(runSecond({QStringLiteral("--id"), QStringLiteral("program-b")}, &pid),
             QStringLiteral("sent:1"));
    waitForLine(b, QStringLiteral("message:Hi master, I am %1.").arg(pid));
    // At this point a has no line waiting.
    QVERIFY(!a->canReadLine());
}

void tst_SingleApplication::oversizedMessageIsDropped()
{
    QProcess *first = start({});
    waitForLine(first, QStringLiteral("primary"));

    // A peer that announces more than any message may hold is cut off unanswered.
    QLocalSocket rogue;
    rogue.connectToServer(SingleApplication::serverNameFor(helperId()));
    QVERIFY(rogue.waitForConnected(5000));
    // A four-byte big-endian length of MaxMessageSize + 1 is followed by 64 bytes of payload.
    QByteArray header(4, Qt::Uninitialized);
    qToBigEndian<quint32>(SingleApplication::MaxMessageSize + 1, header.data());
    rogue.write(header + QByteArray(64, 'x'));
    QVERIFY(rogue.waitForBytesWritten(5000));
    // The instance must close the connection within 10 s, and the next line checks that it sent no
    // reply bytes first.
    QTRY_COMPARE_WITH_TIMEOUT(rogue.state(), QLocalSocket::UnconnectedState, 10000);
    QCOMPARE(rogue.bytesAvailable(), qint64(0));

    // The instance goes on serving real starts.
    qint64 pid = 0;
    QCOMPARE(runSecond({}, &pid), QStringLiteral("sent:1"));
    waitForLine(first, QStringLiteral("message:Hi master, I am %1.").arg(pid));
}

QTEST_GUILESS_MAIN(tst_SingleApplication)
#include "tst_singleapplication.moc"
