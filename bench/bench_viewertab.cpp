// Builds the viewer tab over a register of many image directories and types one keystroke of
// the search word.
//
// The register holds `paths` display paths (every tenth one with its download off). Figures:
// the tab's construction, which fills the path table from the register, and one editSearch
// keystroke that refills it with every path that still matches. The reference, measured in
// the same run, fills a second tab's table row by row through fillTable(), which recolours
// every row after each appended one.

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTextStream>

#include <algorithm>
#include <vector>

#include "settings.h"
#include "viewimagetab.h"

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 2000;
    const int runs = argc > 2 ? QString::fromLatin1(argv[2]).toInt() : 5;
    QTextStream out(stdout);

    Settings *settings = Settings::instance();
    settings->load();
    QStringList paths, dirs, exceptionPaths, exceptionDirs;
    for (int i = 0; i < count; ++i) {
        paths << QStringLiteral("Organization %1 \\ Country \\ Region \\ City \\ Mall %2 \\ Entrance %3")
                     .arg(i % 7).arg(i / 10).arg(i);
        dirs << QStringLiteral("/images/org%1/country/region/city/mall%2/entrance%3").arg(i % 7).arg(i / 10).arg(i);
        if (i % 10 == 0) {
            exceptionPaths << paths.last();
            exceptionDirs << dirs.last();
        }
    }
    settings->updateImageRegister([&](Settings::ImageRegister &reg) {
        reg.pathList = paths;
        reg.dirList = dirs;
        reg.lastPath = paths.first();
        reg.lastDir = dirs.first();
        reg.exceptionPathList = exceptionPaths;
        reg.exceptionDirList = exceptionDirs;
        return true;
    }, false);
    settings->setSearchWord(QString());

    std::vector<double> constructMs, keystrokeMs, broadKeyMs, rowByRowMs;
    int rows = 0, rowsAfterKey = 0;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer timer;
        timer.start();
        auto *tab = new ViewImageTab;
        constructMs.push_back(timer.nsecsElapsed() / 1e6);
        rows = tab->rowCount();
        tab->QWidget::resize(1000, 700);

        // "Organization 1" matches a seventh of the paths (and those of 10 to 19 ...).
        auto *search = tab->findChild<QLineEdit *>(QStringLiteral("searchLineEdit"));
        search->setText(QStringLiteral("Organization "));
        timer.start();
        search->setText(QStringLiteral("Organization 1"));
        keystrokeMs.push_back(timer.nsecsElapsed() / 1e6);
        rowsAfterKey = tab->rowCount();
        search->setText(QString());
        timer.start();
        search->setText(QStringLiteral("O"));   // every path matches
        broadKeyMs.push_back(timer.nsecsElapsed() / 1e6);
        search->setText(QString());
        delete tab;

        settings->setSearchWord(QStringLiteral("no such path"));
        auto *reference = new ViewImageTab;
        timer.start();
        for (int i = 0; i < count; ++i)
            reference->fillTable(paths.at(i), dirs.at(i));
        rowByRowMs.push_back(timer.nsecsElapsed() / 1e6);
        delete reference;
        settings->setSearchWord(QString());
    }

    out << "register " << count << " paths, runs " << runs << "\n";
    out << "construction (" << rows << " rows): " << QString::number(median(constructMs), 'f', 1) << " ms\n";
    out << "one editSearch keystroke (" << rowsAfterKey << " rows): "
        << QString::number(median(keystrokeMs), 'f', 1) << " ms\n";
    out << "one editSearch keystroke that every path matches (" << count << " rows): "
        << QString::number(median(broadKeyMs), 'f', 1) << " ms\n";
    out << "reference: the same rows appended with a recolouring after each: "
        << QString::number(median(rowByRowMs), 'f', 1) << " ms\n";
    return 0;
}
