/*
 * Starts the real program with the temp dir as its working directory and checks that a later start
 * ends by itself with exit code 0 while the first keeps running, also after the first was killed.
 * Because the output channels are forwarded, readiness is judged by connecting to the
 * single-instance socket. The socket name comes from the executable's canonical path. m_processes
 * owns every launched process until cleanup() kills it.
 */
#include <QtTest>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>

#include <memory>

#include "singleapplication.h"

// Starts the program itself, in the test's scratch home, and checks how its starts meet.
class tst_Startup : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();

    void secondStartEndsAndFirstRuns();
    void startAfterCrashBecomesFirst();

private:
    QProcess *launch();
    // Waits until the started program answers on its single-instance socket.
    bool waitUntilServing(QProcess *process);
    void expectSecondStartEnds();

    std::vector<std::unique_ptr<QProcess>> m_processes;
};

void tst_Startup::cleanup()
{
    for (auto &process : m_processes) {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(5000);
        }
    }
    m_processes.clear();
}

QProcess *tst_Startup::launch()
{
    m_processes.push_back(std::make_unique<QProcess>());
    QProcess *process = m_processes.back().get();
    process->setWorkingDirectory(QDir::tempPath());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start(QStringLiteral(VISTRELLA_EXECUTABLE), QStringList());
    return process;
}

bool tst_Startup::waitUntilServing(QProcess *process)
{
    const QString name = SingleApplication::serverNameFor(
        QFileInfo(QStringLiteral(VISTRELLA_EXECUTABLE)).canonicalFilePath());
    QElapsedTimer timer;
    timer.start();
    // Gives up as soon as the program has ended, since an ended program will never serve.
    while (timer.elapsed() < 20000 && process->state() != QProcess::NotRunning) {
        QLocalSocket probe;
        probe.connectToServer(name);
        // Each attempt waits 200 ms, and qWait pauses 50 ms between attempts while still running
        // events.
        if (probe.waitForConnected(200)) {
            // The probe only checks that the socket accepts connections and sends nothing.
            probe.disconnectFromServer();
            return true;
        }
        QTest::qWait(50);
    }
    return false;
}

void tst_Startup::expectSecondStartEnds()
{
    QProcess *second = launch();
    QVERIFY(second->waitForStarted(5000));
    QVERIFY2(second->waitForFinished(15000), "a second start must end by itself");
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);
}

void tst_Startup::secondStartEndsAndFirstRuns()
{
    QProcess *first = launch();
    QVERIFY(waitUntilServing(first));

    expectSecondStartEnds();
    expectSecondStartEnds();

    // The short wait lets a first start that reacted to the later starts by quitting actually stop
    // before its state is checked.
    QTest::qWait(200);
    QCOMPARE(first->state(), QProcess::Running);
}

void tst_Startup::startAfterCrashBecomesFirst()
{
    QProcess *crashed = launch();
    QVERIFY(waitUntilServing(crashed));
    crashed->kill();
    QVERIFY(crashed->waitForFinished(5000));

    QProcess *next = launch();
    // The killed instance's leftovers must not stop this start from serving.
    QVERIFY(waitUntilServing(next));
    expectSecondStartEnds();
    QCOMPARE(next->state(), QProcess::Running);
}

QTEST_GUILESS_MAIN(tst_Startup)
#include "tst_startup.moc"
