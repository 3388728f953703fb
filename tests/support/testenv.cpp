/*
 * Carries out the shared test helpers: a port nobody listens on, scoped TZ and language changes,
 * and a rerun of one test case in a child process under another locale. It also wraps the mount
 * and umount programs to build small tmpfs file systems for full and read-only disks. Every mount
 * helper reports success only when runProgram sees a normal exit with status 0.
 */
#include "testenv.h"

#include "language.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QCoreApplication>
#include <QDebug>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTcpServer>
#include <QTest>

#include <time.h>
#include <unistd.h>

quint16 TestEnv::closedPort()
{
    QTcpServer probe;
    // Port 0 makes the system choose a free port. The probe closes when it goes out of scope, so
    // the returned port was free but has no listener. If listen fails, the result is 0.
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

QByteArray TestEnv::allByteValues()
{
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(static_cast<char>(i));
    return bytes;
}

TestEnv::ZoneGuard::ZoneGuard(const QByteArray& zone)
    : m_previous(qgetenv("TZ"))
    , m_hadZone(qEnvironmentVariableIsSet("TZ"))
{
    qputenv("TZ", zone);
    // tzset makes the C library's local time conversions read the new TZ; the destructor calls it
    // again after restoring.
    tzset();
}

TestEnv::ZoneGuard::~ZoneGuard()
{
    if (m_hadZone)
        qputenv("TZ", m_previous);
    else
        qunsetenv("TZ");
    tzset();
}

bool TestEnv::passesUnderLocale(const QByteArray& locale, const QString& testCase)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LANG"), QString::fromLatin1(locale));
    environment.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(locale));
    QProcess copy;
    copy.setProcessEnvironment(environment);
    // Merged channels let readAll return the child's stdout and stderr together for the warning.
    copy.setProcessChannelMode(QProcess::MergedChannels);
    copy.start(QCoreApplication::applicationFilePath(), {testCase});
    // A child still running after 120 seconds is killed and reaped, so its abnormal exit counts as
    // a failure.
    if (!copy.waitForFinished(120000)) {
        copy.kill();
        copy.waitForFinished();
    }
    const bool passed = copy.exitStatus() == QProcess::NormalExit && copy.exitCode() == 0;
    if (!passed)
        qWarning().noquote() << QString::fromUtf8(copy.readAll());
    return passed;
}

bool TestEnv::runsUnderLocale(const QByteArray& locale)
{
    // A child started by passesUnderLocale has LC_ALL equal to the locale, so this check stops the
    // recursion: the child runs the case and the parent does not.
    if (qgetenv("LC_ALL") == locale)
        return true;
    // Function "parse" with tag "empty" gives "parse:empty"; without a tag the argument ends in a
    // colon.
    const QString testCase = QLatin1String(QTest::currentTestFunction()) + QLatin1Char(':')
        + QString::fromUtf8(QTest::currentDataTag());
    if (!passesUnderLocale(locale, testCase))
        QTest::qFail(qPrintable(QStringLiteral("failed under ") + QString::fromLatin1(locale)), __FILE__, __LINE__);
    return false;
}

TestEnv::LanguageScope::LanguageScope(int language)
{
    Language::createInstance();
    Language::instance()->setLanguage(language);
}

TestEnv::LanguageScope::~LanguageScope()
{
    Language::destroyInstance();
}

bool TestEnv::runProgram(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
}

bool TestEnv::mountTmpfs(const QString& folder, const QString& size)
{
    // The euid check comes first, so a non-root run returns false without making the folder.
    return geteuid() == 0 && QDir().mkpath(folder)
        && runProgram(QStringLiteral("mount"),
                      {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                       QStringLiteral("size=") + size, QStringLiteral("tmpfs"), folder});
}

bool TestEnv::remountReadOnly(const QString& folder)
{
    return runProgram(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,ro"), folder});
}

bool TestEnv::unmount(const QString& folder)
{
    // Lazily: a file a test still holds open keeps its file system until it is closed.
    return runProgram(QStringLiteral("umount"), {QStringLiteral("-l"), folder});
}

void TestEnv::fillUp(const QString& path)
{
    QFile filler(path);
    if (!filler.open(QIODevice::WriteOnly))
        return;
    const QByteArray block(4096, 'f');
    // The loop ends at the first short write or failed flush, that is, once the file system
    // refuses more bytes.
    while (filler.write(block) == block.size() && filler.flush()) {
    }
}
