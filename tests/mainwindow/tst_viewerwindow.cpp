/*
 * Builds the main window over a temporary picture folder and drives its viewer tab as a user
 * would: the directory table, the player buttons and the keys. It then checks the scene, the image
 * list, ViewImageManager and the window sizes. init saves settings that fix the date window, the
 * time filter, type DN and camera 01, and ViewerClock pins today, so dated file names pass or fail
 * the filters the same way on every run. Tests write folders, files and the image register before
 * openWindow. When the register changes, the window is reopened. Message boxes go to
 * SilentDialogs, which records them instead of showing them.
 */
#include <QtTest>

#include <QElapsedTimer>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>

#include <memory>

#include "../imageviewer/imagetestutil.h"
#include "mainwindow.h"
#include "settings.h"
#include "tabwidget.h"
#include "testenv.h"
#include "textcodec.h"
#include "userdialogs.h"
#include "viewerclock.h"
#include "viewimagecontrolpanel.h"
#include "viewimagemanager.h"
#include "viewimagetab.h"

using namespace ImageTest;

namespace {

// Pinned as ViewerClock's today; the pictures dated on this day fall inside the date window.
const QDate Today(2016, 9, 22);

template <typename T>
T *part(const QWidget *parent, const char *name)
{
    // qFatal ends the whole run rather than failing one check, since callers use the returned
    // widget at once.
    T *w = parent->findChild<T *>(QString::fromLatin1(name));
    if (!w)
        qFatal("no widget %s", name);
    return w;
}

QStringList rows(const QListWidget *list)
{
    // Texts in row order, so a list can be compared with QCOMPARE as a whole.
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Message boxes are answered at once; none is expected.
class SilentDialogs : public UserDialogs
{
public:
    QMessageBox::StandardButton showMessage(QWidget *, QMessageBox::Icon, const QString &title,
                                            const QString &text, QMessageBox::StandardButtons,
                                            QMessageBox::StandardButton) override
    {
        // Records each box as "title|text" and answers Ok whatever buttons were offered, so
        // nothing modal blocks the run.
        shown << title + QLatin1Char('|') + text;
        return QMessageBox::Ok;
    }
    QStringList shown;
};

} // namespace

// The picture viewer of the main window: its tab, control panel and image list together.
class tst_ViewerWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void emptyListAfterPictures_data();
    void emptyListAfterPictures();
    void oversizedAndLargePictures();
    void longNamesKeepTheWindowWidth_data();
    void longNamesKeepTheWindowWidth();

private:
    // Registers the directories by their names under the temporary root; the first is the
    // last one viewed.
    QStringList registerDirs(const QStringList &names);
    void openWindow();
    // Chooses a directory as the user does: the path button opens the table, a double click
    // on the row takes it.
    void choose(int row);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<MainWindow> m_window;
    // Installed as the UserDialogs instance in initTestCase; as a member it lives as long as the
    // test object.
    SilentDialogs m_dialogs;
};

void tst_ViewerWindow::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("VISTRELLA Statistics"));
    QCoreApplication::setOrganizationName(QStringLiteral("VISTRELLA"));
    Settings::instance()->load();
    UserDialogs::setInstance(&m_dialogs);
    MainWindow::setTrayMode(MainWindow::TrayMode::Unavailable);
}

void tst_ViewerWindow::init()
{
    // Pinned again before each test, because cleanup resets it to a null date.
    ViewerClock::setToday(Today);
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    Settings *s = Settings::instance();
    // The database lives in the temporary folder, so it is deleted with m_dir after each test.
    s->setDatabaseName(m_dir->filePath(QStringLiteral("database.vsdb")));
    s->setFtpUse(false);
    s->setCheckVersion(false);
    s->setAutorun(false);
    s->setLanguage(0);
    s->setViewImageEnable(true);
    // The trailing slash is kept; registerDirs makes its folders directly under this root.
    s->setViewImageDir(m_dir->path() + QLatin1Char('/'));
    // With the pinned today this sets the date window; the 2015 row of emptyListAfterPictures
    // falls outside it.
    s->setDisplayDataFor(7);
    s->setBeginTimeFilter(QTime(0, 0));
    s->setEndTimeFilter(QTime(23, 0));
    // Only type DN and camera 01 pass; the TD row of emptyListAfterPictures is filtered out by
    // type alone.
    s->setTypeFilter(QStringLiteral("DN"));
    s->setCameraFilter(QStringLiteral("01"));
    // Looping is on, so the player's next button wraps from the last picture back to the first.
    s->setLoopSwitch(true);
    s->setSearchWord(QString());
    // Cleared so a last directory saved by an earlier test does not choose the folder the window
    // opens on.
    s->setLastDir(QString());
    s->setLastPath(QString());
    s->save();
    m_dialogs.shown.clear();
}

void tst_ViewerWindow::cleanup()
{
    m_window.reset();
    m_dir.reset();
    ViewerClock::setToday(QDate());
}

QStringList tst_ViewerWindow::registerDirs(const QStringList &names)
{
    QStringList dirs;
    QStringList paths;
    for (const QString &name : names) {
        const QString dir = m_dir->filePath(name);
        QDir().mkpath(dir);
        // The register keeps native separators; the path strings are what the path button shows.
        dirs << QDir::toNativeSeparators(dir);
        paths << QStringLiteral("Shop \\ ") + name;
    }
    Settings::instance()->updateImageRegister([&](Settings::ImageRegister &reg) {
        reg.pathList = paths;
        reg.dirList = dirs;
        // The first name becomes the last-viewed entry, so openWindow starts in that folder.
        reg.lastPath = paths.first();
        reg.lastDir = dirs.first();
        reg.exceptionPathList = QStringList(QString());
        reg.exceptionDirList = QStringList(QString());
        return true;
    }, true);
    // Returned with forward slashes for building file names; compare with the register through
    // toNativeSeparators.
    for (QString &dir : dirs)
        dir = QDir::fromNativeSeparators(dir);
    return dirs;
}

void tst_ViewerWindow::openWindow()
{
    m_window = std::make_unique<MainWindow>();
    // Chosen before show, so the viewer tab is the one exposed first.
    m_window->tabWidget()->setCurrentWidget(m_window->viewImageTab());
    m_window->show();
    // Clicks, visual rects and sizes are only meaningful once the window is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void tst_ViewerWindow::choose(int row)
{
    ViewImageTab *tab = m_window->viewImageTab();
    auto *view = part<QTableView>(tab, "tableView");
    // The table stays hidden until the path button is pressed, so choose works whether it is open
    // or not.
    if (view->isHidden())
        QTest::mouseClick(part<QPushButton>(tab, "pathButton"), Qt::LeftButton);
    QVERIFY(view->isVisible());
    const QPoint cell = view->visualRect(view->model()->index(row, 0)).center();
    // The single click selects the row, and the double click at the same point takes it.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    // Taking a row closes the table again, which also shows the choice was accepted.
    QVERIFY(view->isHidden());
}

void tst_ViewerWindow::emptyListAfterPictures_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("unfinished");

    // Every row leaves the second folder with nothing to show: no files, an empty file with a
    // valid name, a picture dated before the window, or one of the wrong type.
    QTest::newRow("pictures removed") << QStringList() << false;
    QTest::newRow("only an unfinished transfer") << QStringList() << true;
    QTest::newRow("all before the date window")
        << QStringList{scheduledName(QStringLiteral("DN"), QStringLiteral("01"), at(2015, 3, 10, 12, 0))} << false;
    QTest::newRow("all of the other type")
        << QStringList{scheduledName(QStringLiteral("TD"), QStringLiteral("01"), at(2016, 9, 22, 12, 0))} << false;
}

// A directory with nothing to show after one with pictures: the picture, the list and the
// player of the first must not stay behind.
void tst_ViewerWindow::emptyListAfterPictures()
{
    QFETCH(QStringList, names);
    QFETCH(bool, unfinished);
    const QStringList dirs = registerDirs({QStringLiteral("Gate"), QStringLiteral("Door")});
    // Minutes 0, 10 and 20 give three pictures 40, 50 and 60 pixels wide, so the width tells which
    // one is shown.
    for (int minute = 0; minute < 30; minute += 10)
        QVERIFY(writeFile(dirs.at(0) + QLatin1Char('/')
                              + scheduledName(QStringLiteral("DN"), QStringLiteral("01"), at(2016, 9, 22, 12, minute)),
                          jpeg(40 + minute, 30)));
    for (const QString &name : names)
        QVERIFY(writeFile(dirs.at(1) + QLatin1Char('/') + name, jpeg(99, 77, Qt::red)));
    if (unfinished)
        QVERIFY(writeFile(dirs.at(1) + QStringLiteral("/DN_01_160922_1200.jpg"), QByteArray()));
    openWindow();

    ViewImageTab *tab = m_window->viewImageTab();
    ViewImageControlPanel *panel = m_window->viewImageControlPanel();
    ViewImageManager *manager = m_window->viewImageManager();
    auto *scene = part<QGraphicsView>(tab, "graphicsView")->scene();
    auto *list = part<QListWidget>(panel, "imageListWidget");
    auto *player = part<QGroupBox>(panel, "playerGroupBox");
    auto *next = part<QPushButton>(panel, "nextButton");

    // The first directory shows its pictures; step to the second one.
    QCOMPARE(list->count(), 3);
    QVERIFY(next->isEnabled());
    QTest::mouseClick(next, Qt::LeftButton);
    QCOMPARE(manager->index(), 1);
    // The scene holds just the one pixmap item of the current picture.
    QVERIFY(scene && scene->items().size() == 1);

    choose(1);
    // Choosing saves the folder as the last one, in native form.
    QCOMPARE(Settings::instance()->lastDir(), QDir::toNativeSeparators(dirs.at(1)));
    QVERIFY(scene->items().isEmpty());
    QCOMPARE(rows(list), QStringList{"No images with preset filters"});
    QVERIFY(!player->isEnabled());
    for (const char *button : {"prevButton", "playButton", "nextButton"})
        QVERIFY2(!part<QPushButton>(panel, button)->isEnabled(), button);
    QVERIFY(manager->filteredList().isEmpty());
    QVERIFY(panel->imageList().isEmpty());

    // Neither the keys nor the panel's requests bring back a picture of the first directory.
    QSignalSpy pixmaps(manager, &ViewImageManager::sendPixmap);
    QTest::keyClick(m_window.get(), Qt::Key_Right, Qt::ControlModifier);
    QTest::keyClick(m_window.get(), Qt::Key_Left, Qt::ControlModifier);
    emit panel->nextImage();
    emit panel->prevImage();
    // Index 1 was valid in the first folder; here it must not bring back that folder's picture.
    emit panel->sendIndex(1);
    emit panel->slideShowSwitched(true);
    // Nothing decoded, and the slide show request was refused as well as the steps.
    QCOMPARE(pixmaps.count(), 0);
    QVERIFY(scene->items().isEmpty());
    QVERIFY(!manager->isSlideShowRunning());
    QVERIFY(!panel->isSlideShowOn());

    // Back to the first directory: its list and player return.
    choose(0);
    QCOMPARE(list->count(), 3);
    QVERIFY(player->isEnabled() && next->isEnabled());
    QCOMPARE(scene->items().size(), 1);
    QCOMPARE(pixmaps.count(), 1);
    // The first argument of sendPixmap is the decoded QPixmap.
    QCOMPARE(pixmaps.at(0).at(0).value<QPixmap>().width(), 40);
}

// A picture whose header declares 16000 x 16000 pixels is refused at once with a notice; a
// picture larger than the screen is shown shrunk, and neither makes the window larger than
// the screen. Each step decodes its picture once.
void tst_ViewerWindow::oversizedAndLargePictures()
{
    const QStringList dirs = registerDirs({QStringLiteral("Gate"), QStringLiteral("Door")});
    // The header claims 16000 x 16000 while the file stays under 1000 bytes, so the refusal has to
    // come from the header and not from the file size.
    const QByteArray oversized = declaredJpeg(16000, 16000);
    QVERIFY(!oversized.isEmpty() && oversized.size() < 1000);
    // One small picture in the first folder, so the window opens on something ordinary.
    QVERIFY(writeFile(dirs.at(0) + QStringLiteral("/DN_01_160922_1200.jpg"), jpeg(32, 24)));
    QVERIFY(writeFile(dirs.at(1) + QStringLiteral("/DN_01_160922_1200.jpg"), oversized));
    QVERIFY(writeFile(dirs.at(1) + QStringLiteral("/DN_01_160922_1210.jpg"), jpeg(64, 48)));
    QVERIFY(writeFile(dirs.at(1) + QStringLiteral("/DN_01_160922_1220.jpg"), jpeg(3000, 2000, Qt::darkGreen)));
    openWindow();

    ViewImageTab *tab = m_window->viewImageTab();
    ViewImageManager *manager = m_window->viewImageManager();
    auto *view = part<QGraphicsView>(tab, "graphicsView");
    const QSize screen = m_window->screen()->availableSize();
    // The bound is the screen, widened only to the window's own minimum hint at start, so a window
    // already larger than a small screen is not failed for that.
    const QSize bound = m_window->minimumSizeHint().expandedTo(screen);
    const auto withinBound = [&bound](const QSize &size) {
        return size.width() <= bound.width() && size.height() <= bound.height();
    };
    QSignalSpy pixmaps(manager, &ViewImageManager::sendPixmap);

    QElapsedTimer clock;
    clock.start();
    // Files in the second folder are taken in time order, so the oversized 12:00 picture is at
    // index 0.
    choose(1);
    // Decoding the declared picture took 6 to 7 s and 2 GB.
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(manager->index(), 0);
    QVERIFY2(withinBound(m_window->minimumSizeHint()), qPrintable(QStringLiteral("%1x%2")
             .arg(m_window->minimumSizeHint().width()).arg(m_window->minimumSizeHint().height())));
    QVERIFY(withinBound(m_window->minimumSize()));
    auto *notice = tab->findChild<QLabel *>(QStringLiteral("pictureNotice"));
    QVERIFY(notice && notice->isVisible());
    QCOMPARE(notice->text(), QStringLiteral("The picture is too large to show: 16000 x 16000 pixels"));
    QVERIFY(view->scene()->items().isEmpty());
    QCOMPARE(pixmaps.count(), 0);

    // One decoding per step, though the panel answers the step with its position.
    QTest::mouseClick(part<QPushButton>(m_window->viewImageControlPanel(), "nextButton"), Qt::LeftButton);
    QCOMPARE(pixmaps.count(), 1);
    QCOMPARE(pixmaps.at(0).at(0).value<QPixmap>().size(), QSize(64, 48));
    QVERIFY(notice->isHidden());
    QCOMPARE(view->scene()->items().size(), 1);

    // Larger than the screen: decoded to fit it, the window held within it as well.
    QTest::mouseClick(part<QPushButton>(m_window->viewImageControlPanel(), "nextButton"), Qt::LeftButton);
    QCOMPARE(pixmaps.count(), 2);
    const QSize shown = pixmaps.at(1).at(0).value<QPixmap>().size();
    QCOMPARE(shown, QSize(3000, 2000).scaled(screen, Qt::KeepAspectRatio));
    // The view's minimum must not exceed the shown picture, or the window would grow past the
    // screen.
    QVERIFY(view->minimumWidth() <= shown.width() && view->minimumHeight() <= shown.height());
    QVERIFY(withinBound(m_window->minimumSizeHint()));
    QVERIFY(withinBound(m_window->minimumSize()));
    // Lets the layout settle and paint before the grab.
    QTest::qWait(50);
    const QString shots = TestEnv::binaryDir() + QStringLiteral("/screenshots");
    QVERIFY(QDir().mkpath(shots));
    QVERIFY(m_window->grab().save(shots + QStringLiteral("/viewerwindow-large.png")));

    // Back to the refused picture with the player: the notice again, nothing decoded.
    QTest::mouseClick(part<QPushButton>(m_window->viewImageControlPanel(), "nextButton"), Qt::LeftButton);
    QCOMPARE(manager->index(), 0);
    // The count stays at 2: the refused picture is not decoded on the way back either.
    QCOMPARE(pixmaps.count(), 2);
    QVERIFY(notice->isVisible());
    QVERIFY(view->scene()->items().isEmpty());
    QVERIFY(m_window->grab().save(shots + QStringLiteral("/viewerwindow-refused.png")));
    // The refusal is reported in the tab's notice label, never through a message box.
    QVERIFY(m_dialogs.shown.isEmpty());
}

void tst_ViewerWindow::longNamesKeepTheWindowWidth_data()
{
    // Each row exercises one source of a long text in the path button and the camera name.
    QTest::addColumn<bool>("serverNames");   // long level and camera names, or a hand-edited last path
    QTest::newRow("long names from the server") << true;
    QTest::newRow("hand-edited last path") << false;
}

// Names from the server 300 characters longer than usual, or a last path of 60000 characters,
// leave the window as wide as usual, within the screen.
void tst_ViewerWindow::longNamesKeepTheWindowWidth()
{
    QFETCH(bool, serverNames);
    const QStringList dirs = registerDirs({QStringLiteral("Gate")});
    QVERIFY(writeFile(dirs.at(0) + QLatin1Char('/')
                          + scheduledName(QStringLiteral("DN"), QStringLiteral("01"), at(2016, 9, 22, 12, 0)),
                      jpeg(40, 30)));
    openWindow();
    // The widths with ordinary names are the reference; the window is then dropped so the next one
    // reads the changed register.
    const int usualLeast = m_window->minimumSizeHint().width();
    const int usualWidth = m_window->width();
    m_window.reset();

    // A space and 300 copies of one non-Latin character, added to each name to make it far longer
    // than usual.
    const QString tail = QLatin1Char(' ') + QString(300, QChar(0x0436));
    // The other case: a last path of more than 60000 characters that is not among the registered
    // paths.
    QString lastPath = QStringLiteral("Ручная правка ") + QString(60000, QLatin1Char('W'));
    if (serverNames) {
        QStringList levels;
        for (const char *name : {"Сеть", "Россия", "Центр", "Москва", "ТЦ Север", "Вход"})
            levels << QString::fromUtf8(name) + tail;
        lastPath = levels.join(QStringLiteral(" \\ "));
        // The camera description file: the long camera name in CP1251 through TextCodec, then
        // tab-separated fields as given.
        QVERIFY(writeFile(dirs.at(0) + QStringLiteral("/vdevice_01"),
                          TextCodec::toCp1251(QStringLiteral("Камера") + tail)
                              + "\tvideocount\t0900\t2300\t11\t10\t"));
    }
    Settings::instance()->updateImageRegister([&](Settings::ImageRegister &reg) {
        // With server names the long path is also the registered path; otherwise only the last
        // path is long.
        if (serverNames)
            reg.pathList = QStringList{lastPath};
        reg.lastPath = lastPath;
        return true;
    }, true);
    openWindow();
    ViewImageTab *tab = m_window->viewImageTab();
    // The button keeps the full text, so the width has to be held by the layout, not by cutting
    // the text.
    QCOMPARE(part<QPushButton>(tab, "pathButton")->text(), lastPath);
    // The picture is still found and listed despite the long names.
    QCOMPARE(m_window->viewImageManager()->filteredList().size(), 1);
    QVERIFY2(m_window->minimumSizeHint().width() <= usualLeast,
             qPrintable(QStringLiteral("%1 > %2").arg(m_window->minimumSizeHint().width()).arg(usualLeast)));
    QVERIFY2(m_window->width() <= usualWidth,
             qPrintable(QStringLiteral("%1 > %2").arg(m_window->width()).arg(usualWidth)));
    QVERIFY(m_window->minimumSizeHint().width() <= m_window->screen()->availableSize().width());
    const QString shots = TestEnv::binaryDir() + QStringLiteral("/screenshots");
    QVERIFY(QDir().mkpath(shots));
    QVERIFY(m_window->grab().save(shots + QStringLiteral("/viewerwindow-long-%1.png")
                                              .arg(serverNames ? QStringLiteral("names") : QStringLiteral("lastpath"))));
}

QTEST_MAIN(tst_ViewerWindow)
#include "tst_viewerwindow.moc"
