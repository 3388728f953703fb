// The camera image mirror against the local test FTP server, and the rebuild of the image
// directory register from the disk.
//
//   bench_imagesync [images=5000] [subjects=50]
//
// Mirror: one organization > ... > object with `subjects` subject directories, each with a
// devices file and images/subjects pictures in the 27-character listing form (no schedule, so
// every subject is listed), range "everything". The first walk fetches every picture, the
// second finds them all present. Reference in the same run: lftp's "mirror" of the same tree
// into another folder, first and again unchanged.
//
// Rebuild: ViewImageRestore::restore over 2,000 and 5,000 qualifying subject directories
// (level name files, devices file, one picture each); reference: a bare directory walk that
// opens the same files.

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

#include "ftptestserver.h"
#include "settings.h"
#include "viewimagedownloader.h"
#include "viewimagerestore.h"
#include "viewimagetree.h"

namespace {

QByteArray signedFile(const QByteArray &content)
{
    return content + '\n' + QCryptographicHash::hash(content, QCryptographicHash::Md5).toHex();
}

const char *const kLevels[] = { "organization", "country", "region", "city", "object", "subject" };

QString listingName(int index)
{
    const QDate day = QDate(2016, 1, 1).addDays(index / 144);
    const int minute = (index % 144) * 10;
    return QStringLiteral("DN_01_%1%2_%3_abcde.jpg")
        .arg(minute / 60, 2, 10, QLatin1Char('0'))
        .arg(minute % 60, 2, 10, QLatin1Char('0'))
        .arg(day.toString(QStringLiteral("ddMMyy")));
}

// The five upper levels under `base` (written with `write`), returning the object's path.
template<typename Write>
QString upperLevels(Write write)
{
    QString path;
    for (int level = 0; level < 5; ++level) {
        path += (level ? QStringLiteral("/") : QString()) + QStringLiteral("l%1").arg(level);
        write(path + QLatin1Char('/') + QLatin1String(kLevels[level]), signedFile(QByteArray("Bench ") + kLevels[level]));
    }
    return path;
}

double runLftp(const FtpTestServer &server, const QString &target)
{
    QProcess lftp;
    const QString script = QStringLiteral("set net:max-retries 1; set ftp:passive-mode on; mirror --parallel=1 . '%1'; quit")
                               .arg(target);
    QElapsedTimer timer;
    timer.start();
    lftp.start(QStringLiteral("lftp"), { QStringLiteral("-u"), FtpTestServer::readOnlyUser() + QLatin1Char(',') + FtpTestServer::password(),
                                         QStringLiteral("-p"), server.portText(), QStringLiteral("-e"), script, server.host() });
    if (!lftp.waitForFinished(600000) || lftp.exitCode() != 0) {
        std::fprintf(stderr, "lftp: %s\n", lftp.readAllStandardError().constData());
        return -1;
    }
    return timer.elapsed() / 1000.0;
}

bool mirrorBench(int images, int subjects, const QString &scratch)
{
    FtpTestServer server;
    const QString object = upperLevels([&](const QString &path, const QByteArray &data) { server.writeFile(path, data); });
    const int perSubject = qMax(1, images / subjects);
    for (int s = 0; s < subjects; ++s) {
        const QString dir = object + QStringLiteral("/s%1/").arg(s);
        server.writeFile(dir + QStringLiteral("subject"), signedFile("Door " + QByteArray::number(s)));
        server.writeFile(dir + QStringLiteral("devices"), signedFile("0101 camera\n"));
        for (int i = 0; i < perSubject; ++i)
            server.writeFile(dir + listingName(i), QByteArray(2048, char('a' + i % 26)));
    }
    if (!server.start()) {
        std::fprintf(stderr, "test server: %s\n", qPrintable(server.errorString()));
        return false;
    }
    const int total = perSubject * subjects;

    Settings *settings = Settings::instance();
    settings->setFtpHost(server.host());
    settings->setFtpPort(server.portText());
    settings->setFtpLogin(FtpTestServer::readOnlyUser());
    settings->setFtpPassword(FtpTestServer::password());
    settings->setViewImageEnable(true);
    settings->setConfigFilesEnable(false);
    settings->setDownloadRange(13);
    settings->setViewImageDir(scratch + QStringLiteral("/mirror/"));
    QDir().mkpath(scratch + QStringLiteral("/mirror"));

    double seconds[2] = { 0, 0 };
    for (int run = 0; run < 2; ++run) {
        ViewImageDownloader downloader;
        downloader.setParameters();
        QElapsedTimer timer;
        timer.start();
        if (!downloader.downloadStructures()) {
            std::fprintf(stderr, "walk %d failed\n", run + 1);
            return false;
        }
        seconds[run] = timer.elapsed() / 1000.0;
    }
    const double lftpFirst = runLftp(server, scratch + QStringLiteral("/lftp"));
    const double lftpSecond = runLftp(server, scratch + QStringLiteral("/lftp"));

    std::printf("mirror of %d listed pictures in %d subjects (2 KB each)\n", total, subjects);
    std::printf("  first walk:  %.1f s, %.0f pictures/s   (lftp mirror: %.1f s, %.0f files/s)\n", seconds[0],
                total / seconds[0], lftpFirst, lftpFirst > 0 ? (total + 2 * subjects + 5) / lftpFirst : 0.0);
    std::printf("  second walk: %.2f s, nothing fetched  (lftp mirror again: %.2f s)\n", seconds[1], lftpSecond);
    return true;
}

void restoreBench(int subjects, const QString &scratch)
{
    const QString root = scratch + QStringLiteral("/restore%1/").arg(subjects);
    const auto write = [&](const QString &path, const QByteArray &data) {
        QDir().mkpath(QFileInfo(root + path).absolutePath());
        QFile file(root + path);
        if (file.open(QIODevice::WriteOnly))
            file.write(data);
    };
    const QString object = upperLevels(write);
    for (int s = 0; s < subjects; ++s) {
        const QString dir = object + QStringLiteral("/s%1/").arg(s);
        // Every tenth name repeats one before it: the suffix rule has work to do.
        write(dir + QStringLiteral("subject"), signedFile("Door " + QByteArray::number(s % 10 ? s : s / 10)));
        write(dir + QStringLiteral("devices"), signedFile("0101 camera\n"));
        write(dir + QStringLiteral("DN_01_160922_1200.jpg"), "jpeg");
    }

    // Reference: the same directories listed and the same small files opened and read.
    QElapsedTimer timer;
    timer.start();
    qint64 bytes = 0;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            bytes += file.readAll().size();
    }
    const qint64 walkMs = timer.elapsed();

    ViewImageRestore restore;
    timer.restart();
    restore.restore(root);
    const qint64 restoreMs = timer.elapsed();
    std::printf("restore over %d subject directories: %lld ms, %d registered   (bare walk reading every file: %lld ms)\n",
                subjects, restoreMs, int(Settings::instance()->dirList().size()), walkMs);
    Q_UNUSED(bytes);
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int images = args.size() > 1 ? args.at(1).toInt() : 5000;
    const int subjects = args.size() > 2 ? args.at(2).toInt() : 50;
    QTemporaryDir scratch;
    if (images <= 0 || subjects <= 0 || !scratch.isValid()) {
        std::fprintf(stderr, "usage: bench_imagesync [images=5000] [subjects=50]\n");
        return 1;
    }
    Settings::instance()->load();
    if (!mirrorBench(images, subjects, scratch.path()))
        return 1;
    for (int count : { 2000, 5000 })
        restoreBench(count, scratch.path());
    return 0;
}
