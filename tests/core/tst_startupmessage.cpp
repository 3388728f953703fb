#include <QtTest>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QWidget>

#include "singleapplication.h"

// This test process plays the running instance of the program: it holds the program's
// single-instance identity, so every start of the real program is a second start.
class tst_StartupMessage : public QObject
{
    Q_OBJECT
public:
    explicit tst_StartupMessage(SingleApplication *app) : m_app(app) {}

private slots:
    void secondStartHandsItsMessageAndEnds();
    void secondStartEndsWhenTheInstanceDoesNotAnswer();

private:
    // Starts the program; fails the test when it does not start.
    void launch(QProcess &process);

    SingleApplication *m_app;
};

void tst_StartupMessage::launch(QProcess &process)
{
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(QStringLiteral(VISTRELLA_EXECUTABLE), QStringList());
    QVERIFY(process.waitForStarted(5000));
}

void tst_StartupMessage::secondStartHandsItsMessageAndEnds()
{
    // A window closed to the tray and minimised before that.
    QWidget window;
    window.showMinimized();
    window.hide();
    m_app->setActivationWindow(&window, true);
    QSignalSpy received(m_app, &SingleApplication::messageReceived);
    connect(m_app, &SingleApplication::messageReceived, &window, [&window] { window.show(); });

    QProcess second;
    launch(second);
    const qint64 pid = second.processId();
    QTRY_COMPARE_WITH_TIMEOUT(received.count(), 1, 15000);
    QCOMPARE(received.first().first().toString(), QStringLiteral("Hi master, I am %1.").arg(pid));

    QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 15000);
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);

    // The window came back to the front, and the second start left nothing behind.
    QVERIFY(window.isVisible());
    QVERIFY(!window.isMinimized());
    const QString config = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"));
    QVERIFY(!config.isEmpty());
    QVERIFY(!QFileInfo::exists(config + QStringLiteral("/VISTRELLA")));
    QVERIFY(!QFileInfo::exists(config + QStringLiteral("/autostart")));
    m_app->setActivationWindow(nullptr, false);
}

void tst_StartupMessage::secondStartEndsWhenTheInstanceDoesNotAnswer()
{
    // This thread blocks in waitForFinished and never serves the socket: the message is not
    // confirmed, and the second start still ends with 0 once its wait is over.
    QProcess second;
    launch(second);
    QVERIFY2(second.waitForFinished(20000), "a second start must end without an answer");
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
}

int main(int argc, char *argv[])
{
    // The program's identity is its executable's path, as the program itself takes it.
    const QString programId = QFileInfo(QStringLiteral(VISTRELLA_EXECUTABLE)).canonicalFilePath();
    SingleApplication app(programId, argc, argv);
    if (app.isRunning()) {
        qWarning("An instance of the program is running already in this test's scratch folder");
        return 1;
    }
    tst_StartupMessage test(&app);
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startupmessage.moc"
