// Lists, filters and sorts a large image directory with ViewImageManager::setFileList.
//
// The directory holds `count` small JPEG pictures of one camera and type, half under the
// 21-character scheduled name and half under the 27-character listing name, one every ten
// minutes over as many days as needed; the date and hour window lets every picture pass, so
// all of them are sorted. Beside the figure stand, measured in the same run on the same
// directory: the bare directory listing with the same name filter and sort, and the sort that
// reads both names' timestamps at each comparison, as a plain comb-then-bubble sort would.

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <vector>

#include "imagename.h"
#include "settings.h"
#include "viewimagemanager.h"

namespace {

QByteArray smallJpeg()
{
    QImage image(16, 12, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

bool lessByNames(const QFileInfo &a, const QFileInfo &b)
{
    const QString x = a.fileName();
    const QString y = b.fileName();
    const QDate dx = ImageName::date(x), dy = ImageName::date(y);
    if (dx != dy)
        return dx < dy;
    return ImageName::time(x) < ImageName::time(y);
}

// Comb then bubble, reading the names at every comparison.
void sortReadingNames(QList<QFileInfo> &list)
{
    const int n = list.size();
    if (n - 1 >= 2) {
        for (int gap = n - 1; gap > 1; gap = int(gap / 1.24733)) {
            for (int i = 0; i + gap < n; ++i) {
                if (lessByNames(list.at(i + gap), list.at(i)))
                    list.swapItemsAt(i, i + gap);
            }
        }
    }
    for (int pass = 0; pass < n - 1; ++pass) {
        bool swapped = false;
        for (int i = 0; i <= n - 2 - pass; ++i) {
            if (lessByNames(list.at(i + 1), list.at(i))) {
                list.swapItemsAt(i, i + 1);
                swapped = true;
            }
        }
        if (!swapped)
            break;
    }
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    // Pictures need a GUI application; no screen is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 20000;
    const int runs = argc > 2 ? QString::fromLatin1(argv[2]).toInt() : 5;
    QTextStream out(stdout);

    QTemporaryDir dir;
    const QByteArray jpeg = smallJpeg();
    const QDateTime start(QDate(2016, 1, 1), QTime(0, 0));
    for (int i = 0; i < count; ++i) {
        const QDateTime t = start.addSecs(qint64(i / 2) * 600);
        const QString name = (i % 2)
            ? QStringLiteral("DN_01") + t.toString(QStringLiteral("_hhmm_ddMMyy")) + QStringLiteral("_00000.jpg")
            : QStringLiteral("DN_01") + t.toString(QStringLiteral("_yyMMdd_hhmm")) + QStringLiteral(".jpg");
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(jpeg) != jpeg.size()) {
            out << "cannot write " << name << "\n";
            return 1;
        }
    }
    Settings::instance()->setLastDir(dir.path());
    const QDate last = start.addSecs(qint64(count / 2) * 600).date();

    ViewImageManager manager;
    std::vector<double> listMs, bareMs, namesSortMs;
    int passed = 0;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer timer;
        timer.start();
        manager.setFileList(dir.path(), start.date(), last, QTime(0, 0), QTime(23, 59),
                            QStringLiteral("DN"), QStringLiteral("01"));
        listMs.push_back(timer.nsecsElapsed() / 1e6);
        passed = manager.filteredList().size();

        timer.start();
        const QList<QFileInfo> bare = QDir(dir.path()).entryInfoList(
            QStringList(QStringLiteral("*.jpg")), QDir::Files | QDir::NoDotAndDotDot, QDir::Type);
        bareMs.push_back(timer.nsecsElapsed() / 1e6);

        // The same entries in listing order, sorted by reading names at each comparison.
        QList<QFileInfo> unsorted = manager.fileList();
        timer.start();
        sortReadingNames(unsorted);
        namesSortMs.push_back(timer.nsecsElapsed() / 1e6);
        if (unsorted.size() != passed || bare.size() != count) {
            out << "unexpected sizes\n";
            return 1;
        }
    }

    out << "pictures " << count << ", passing the filters " << passed << ", runs " << runs << "\n";
    out << "setFileList (list, clean, cameras, filter, sort, first picture): "
        << QString::number(median(listMs), 'f', 1) << " ms\n";
    out << "reference: bare directory listing: " << QString::number(median(bareMs), 'f', 1) << " ms\n";
    out << "reference: sort reading both names per comparison: "
        << QString::number(median(namesSortMs), 'f', 1) << " ms\n";
    return 0;
}
