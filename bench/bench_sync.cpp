// A synchronisation run against the local test FTP server: the first run, which downloads and
// imports every day log of every sensor, and a second run over the unchanged tree, which
// downloads nothing and only walks the tree and compares sizes. As the reference, `lftp
// mirror` fetches the same tree from the same server into a scratch folder in the same run.
// Each is measured `rounds` times (each first run into a new database) and the medians are
// printed. Every file transfer leaves a socket in TIME_WAIT for a minute, and thousands of them
// slow every later connection; before each measurement the benchmark waits until they have
// drained (at most 90 s), as `ss -s` would show them.
//
//   bench_sync [sensors=50] [days=31] [directory] [rounds=3]
//
// The tree is one organization > country > region > city > object with one subobject per
// five sensors; each sensor has one log of 144 ten-minute records per day. The database is
// created in a temporary folder (or in the directory given, e.g. /dev/shm). The settings
// store lives in a scratch home, never in the user's.

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "datamanager.h"
#include "ftpconnector.h"
#include "ftptestserver.h"
#include "settings.h"

namespace {

constexpr int kSensorsPerSubobject = 5;

QByteArray signedFile(const QByteArray &content)
{
    return content + '\n' + QCryptographicHash::hash(content, QCryptographicHash::Md5).toHex();
}

QByteArray dayLog(int sensor, int dayIndex)
{
    QByteArray log;
    log.reserve(144 * 18 + 3);
    char line[32];
    for (int slot = 0; slot < 144; ++slot) {
        const int in = (sensor * 7 + dayIndex * 3 + slot) % 97;
        const int out = (sensor * 5 + dayIndex + slot * 2) % 89;
        std::snprintf(line, sizeof line, "%02d:%02d %05d %05d\n", slot / 6, (slot % 6) * 10, in, out);
        log += line;
    }
    return log + "EOF";
}

bool buildTree(FtpTestServer &server, int sensors, int days, const QDate &first)
{
    const char *const levels[] = { "organization", "country", "region", "city", "object" };
    QString path;
    for (int level = 0; level < 5; ++level) {
        path += (level ? QStringLiteral("/") : QString()) + QStringLiteral("l%1").arg(level);
        if (!server.writeFile(path + QLatin1Char('/') + QLatin1String(levels[level]),
                              signedFile(QByteArray("Bench ") + levels[level])))
            return false;
    }
    const int subobjects = (sensors + kSensorsPerSubobject - 1) / kSensorsPerSubobject;
    for (int s = 0; s < subobjects; ++s) {
        const QString dir = path + QStringLiteral("/s%1/").arg(s);
        QByteArray devices;
        for (int n = s * kSensorsPerSubobject; n < qMin(sensors, (s + 1) * kSensorsPerSubobject); ++n) {
            devices += QByteArray::number(100 + n) + " Sensor " + QByteArray::number(n) + '\n';
            for (int d = 0; d < days; ++d) {
                const QString name = QStringLiteral("%1_%2").arg(100 + n).arg(first.addDays(d).toString(Qt::ISODate));
                if (!server.writeFile(dir + name, signedFile(dayLog(n, d))))
                    return false;
            }
        }
        if (!server.writeFile(dir + QStringLiteral("subject"), signedFile("Subobject " + QByteArray::number(s)))
            || !server.writeFile(dir + QStringLiteral("devices"), signedFile(devices)))
            return false;
    }
    return true;
}

// Sockets of this machine in TIME_WAIT, from the kernel's socket summary; -1 when unknown.
int timeWaitSockets()
{
    QFile stat(QStringLiteral("/proc/net/sockstat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = stat.readAll().simplified().split(' ');
    const int tw = fields.indexOf("tw");
    return tw >= 0 && tw + 1 < fields.size() ? fields.at(tw + 1).toInt() : -1;
}

// Waits until the sockets left in TIME_WAIT by earlier transfers are (nearly) gone.
void drainTimeWait()
{
    QElapsedTimer waited;
    waited.start();
    int left = timeWaitSockets();
    while (left > 50 && waited.elapsed() < 90000) {
        QThread::msleep(500);
        left = timeWaitSockets();
    }
    std::printf("  (waited %.0f s for TIME_WAIT sockets to drain: %d left)\n", waited.elapsed() / 1000.0, left);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    QCoreApplication app(argc, argv);

    const QStringList args = app.arguments();
    const int sensors = args.size() > 1 ? args.at(1).toInt() : 50;
    const int days = args.size() > 2 ? args.at(2).toInt() : 31;
    QTemporaryDir scratch;
    const QString dir = args.size() > 3 && !args.at(3).isEmpty() ? args.at(3) : scratch.path();
    const int rounds = args.size() > 4 ? args.at(4).toInt() : 3;
    if (sensors <= 0 || days <= 0 || rounds <= 0 || !scratch.isValid()) {
        std::fprintf(stderr, "usage: bench_sync [sensors=50] [days=31] [directory] [rounds=3]\n");
        return 1;
    }

    FtpTestServer server;
    const QDate first(2016, 8, 1);
    if (!buildTree(server, sensors, days, first) || !server.start()) {
        std::fprintf(stderr, "test server: %s\n", qPrintable(server.errorString()));
        return 1;
    }

    Settings *settings = Settings::instance();
    settings->load();
    settings->setFtpHost(server.host());
    settings->setFtpPort(server.portText());
    settings->setFtpLogin(FtpTestServer::readOnlyUser());
    settings->setFtpPassword(FtpTestServer::password());
    settings->setDownloadRange(0);
    const QString database = dir + QStringLiteral("/bench_sync_%1.vsdb").arg(QCoreApplication::applicationPid());
    settings->setDatabaseName(database);

    const int files = sensors * days;
    std::printf("cores: %d\n", QThread::idealThreadCount());
    std::printf("%d sensors x %d days = %d log files, database %s\n", sensors, days, files, qPrintable(database));

    std::vector<double> firstRuns, secondRuns, mirrors;
    for (int round = 1; round <= rounds; ++round) {
        double seconds[2] = { 0, 0 };
        for (int run = 0; run < 2; ++run) {
            drainTimeWait();
            auto manager = std::make_unique<DataManager>();
            QElapsedTimer timer;
            timer.start();
            const bool ok = manager->downloadFiles();
            seconds[run] = timer.elapsed() / 1000.0;
            if (!ok) {
                std::fprintf(stderr, "run %d failed: %s\n", run + 1,
                             qPrintable(manager->ftpConnector()->serverResponse()));
                return 1;
            }
        }
        QFile::remove(database);
        QFile::remove(database + QStringLiteral("-wal"));
        QFile::remove(database + QStringLiteral("-shm"));

        // The reference: the same files by lftp's mirror, one transfer at a time.
        drainTimeWait();
        QTemporaryDir mirror;
        QElapsedTimer mirrorTimer;
        mirrorTimer.start();
        QProcess lftp;
        lftp.start(QStringLiteral("lftp"),
                   { QStringLiteral("-c"),
                     QStringLiteral("set ftp:ssl-allow no; set net:max-retries 1; set net:timeout 20; "
                                    "open -u %1,%2 -p %3 %4; mirror / '%5'")
                         .arg(FtpTestServer::readOnlyUser(), FtpTestServer::password(), server.portText(),
                              server.host(), mirror.filePath(QStringLiteral("tree"))) });
        const bool mirrored = lftp.waitForFinished(600000) && lftp.exitStatus() == QProcess::NormalExit
            && lftp.exitCode() == 0;
        const double mirrorSeconds = mirrorTimer.elapsed() / 1000.0;
        if (!mirrored) {
            std::printf("lftp mirror failed: %s\n", lftp.readAllStandardError().constData());
            return 1;
        }
        std::printf("round %d: first run %.2f s, second run %.2f s, lftp mirror %.2f s; first run / mirror %.2f\n",
                    round, seconds[0], seconds[1], mirrorSeconds, seconds[0] / mirrorSeconds);
        std::fflush(stdout);
        firstRuns.push_back(seconds[0]);
        secondRuns.push_back(seconds[1]);
        mirrors.push_back(mirrorSeconds);
    }

    const double firstRun = median(firstRuns);
    const double mirror = median(mirrors);
    std::printf("medians of %d rounds:\n", rounds);
    std::printf("first run:  %.2f s, %.1f log files/s\n", firstRun, files / firstRun);
    std::printf("second run: %.2f s (no file changed)\n", median(secondRuns));
    std::printf("lftp mirror of the same tree: %.2f s, %.1f log files/s; first run / mirror: %.2f\n",
                mirror, files / mirror, firstRun / mirror);
    return 0;
}
