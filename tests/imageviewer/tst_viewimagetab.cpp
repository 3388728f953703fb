/*
 * Tests the ViewImageTab widget: a picture view, a path button that drops down a table of
 * registered display paths, a search line that filters the rows, and a context menu that toggles a
 * path's download flag or deletes it. Each test writes the image register into Settings with
 * setRegister first, then builds a fresh tab, which reads the register when it is constructed.
 * init gives every test four new empty directories paired by index with FourPaths, and resets the
 * search word, the register and the Answers stub. The stub stands in for UserDialogs, so deletion
 * questions are answered at once without a real message box. The checks read the tab's named
 * children, its signals through QSignalSpy, and the values Settings holds in memory and in its ini
 * store.
 */
#include <QtTest>

#include <QAction>
#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QThread>
#include <QTranslator>

#include <functional>

#include "imagefoldermap.h"
#include "../dataservice/imagetreefixture.h"
#include "imagetestutil.h"
#include "resourceinit.h"
#include "settings.h"
#include "shownasplaintext.h"
#include "testenv.h"
#include "userdialogs.h"
#include "pathbutton.h"
#include "viewimagetab.h"
#include "viewimagetree.h"

namespace {

// Background colours the rows must carry. The tests expect rows whose path is in the exception
// list to read back as Red and every other row as Blue.
const QColor Red(255, 88, 87);
const QColor Blue(139, 207, 244);

// Finds a named child of any type. A missing child stops the whole run through qFatal instead of
// returning null, so callers use the pointer without checking it. The names must match the object
// names the tab gives its widgets.
template <typename T>
T *part(const QWidget &tab, const char *name)
{
    T *w = tab.findChild<T *>(QString::fromLatin1(name));
    if (!w)
        qFatal("no widget %s", name);
    return w;
}

QTableView *table(const ViewImageTab &tab) { return part<QTableView>(tab, "tableView"); }
QPushButton *button(const ViewImageTab &tab) { return part<QPushButton>(tab, "pathButton"); }
QLineEdit *search(const ViewImageTab &tab) { return part<QLineEdit>(tab, "searchLineEdit"); }

// Reads the background brush of column 0 through the table's model. It therefore reports the
// colour the model holds even while the table is hidden or not yet refreshed.
QColor rowColour(const ViewImageTab &tab, int row)
{
    return table(tab)->model()->index(row, 0).data(Qt::BackgroundRole).value<QBrush>().color();
}

// Sets only the view's current index. deletePath, isDownload, the download action and the context
// menu act on this row, and guardsWithoutCurrentRow shows that they do nothing when no row is
// current.
void makeCurrent(const ViewImageTab &tab, int row)
{
    table(tab)->setCurrentIndex(table(tab)->model()->index(row, 0));
}

// The register as the settings hold it.
void setRegister(const QStringList &paths, const QStringList &dirs, const QString &lastPath = QString(),
                 const QString &lastDir = QString(), const QStringList &exceptionPaths = QStringList(QString()),
                 const QStringList &exceptionDirs = QStringList(QString()))
{
    // Replaces all six register fields in one update. The exception defaults are a list holding
    // one empty string, not an empty list; startWithEmptyRegister shows that this placeholder form
    // counts as having no entries.
    Settings::instance()->updateImageRegister([&](Settings::ImageRegister &reg) {
        reg.pathList = paths;
        reg.dirList = dirs;
        reg.lastPath = lastPath;
        reg.lastDir = lastDir;
        reg.exceptionPathList = exceptionPaths;
        reg.exceptionDirList = exceptionDirs;
        return true;
    }, false);
}

// Answers the deletion question; runs `meanwhile` as if during the box's own event loop.
class Answers : public UserDialogs
{
public:
    // Records each question as "title|text", so tests can compare the exact wording. It then runs
    // meanwhile, if one is set, before it returns the canned answer, so work can happen while the
    // tab is still waiting for the reply.
    QMessageBox::StandardButton showMessage(QWidget *, QMessageBox::Icon, const QString &title,
                                            const QString &text, QMessageBox::StandardButtons,
                                            QMessageBox::StandardButton) override
    {
        asked << title + QLatin1Char('|') + text;
        if (meanwhile)
            meanwhile();
        return answer;
    }
    // Yes by default and reset to Yes in init. deleteAnsweredNo sets No to check that a refusal
    // changes nothing.
    QMessageBox::StandardButton answer = QMessageBox::Yes;
    // Runs inside the question, standing in for events that arrive during a real box's event loop.
    // registrationDuringQuestion uses it to register a directory while a deletion is pending.
    std::function<void()> meanwhile;
    QStringList asked;
};

const QStringList FourPaths = {QStringLiteral("North \\ Mall \\ Gate"), QStringLiteral("North \\ Mall \\ Door"),
                               QStringLiteral("South \\ Shop \\ Gate"), QStringLiteral("South \\ Shop \\ Door")};

} // namespace

// Qt Test runs the private slots in declaration order and calls init before each test and cleanup
// after it. The _data slots supply rows for the test of the same name.
class tst_ViewImageTab : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startWithSearchWord();
    void folderToolTipLiteral();
    void startWithEmptyRegister_data();
    void startWithEmptyRegister();
    void clearSceneBothWays();
    void openingAndClosing();
    void twelveRowsTenHigh();
    void removeRowOutOfRange();
    void coloursFollowExceptions();
    void contextMenuMark();
    void ctrlFAndPressesClose();
    void pictureStretched();
    void refusedPictureNotice();
    void largePictureHeldToTheScreen();
    void backgroundGradient();
    void firstDirectoryArrives();
    void laterDirectoryArrives();
    void setPathByDoubleClick();
    void editSearch();
    void downloadFlag();
    void rowFollowsFolderRenamedByMirror();
    void deleteAnsweredNo();
    void deleteNotCurrent();
    void deleteCurrent_data();
    void deleteCurrent();
    void deleteOnlyPath();
    void deleteWithOthersHidden();
    void guardsWithoutCurrentRow();
    void registrationDuringQuestion();
    void screenshots();
    void pictureScreenshots();
    void longPathNeverWidens_data();
    void longPathNeverWidens();

private:
    // Four registered directories on disk, the first current.
    void registerFour();

    // Owned raw pointer. init creates a new one and cleanup deletes it, which also removes the
    // directories from disk, so tests that check a directory still exists see only their own.
    QTemporaryDir *m_root = nullptr;
    // Native-separator paths of subject0 to subject3, index-paired with FourPaths. They are kept
    // native because tool tips and sendDir report directories in that form.
    QStringList m_dirs;
    // Its address is handed to UserDialogs::setInstance for the whole run, so it must live as long
    // as the test object. Its fields are reset in init.
    Answers m_answers;
};

// Runs once before all tests.
void tst_ViewImageTab::initTestCase()
{
    initVistrellaResources();
    // Sets a fixed font so that button heights, row heights and text widths in the layout checks
    // do not depend on the platform's default font.
    QApplication::setFont(QFont(QStringLiteral("Verdana"), 8));
    // Every question the tab asks from here on goes to m_answers.
    UserDialogs::setInstance(&m_answers);
    // The first load reads the whole store; later ones keep what the tests set in memory.
    Settings::instance()->load();
}

void tst_ViewImageTab::init()
{
    // New temporary root with subject0 to subject3 inside it. mkpath creates each one so that
    // renames and existence checks have real directories to work on.
    m_root = new QTemporaryDir;
    m_dirs.clear();
    for (int i = 0; i < 4; ++i) {
        const QString dir = m_root->filePath(QStringLiteral("subject%1").arg(i));
        QDir().mkpath(dir);
        m_dirs << QDir::toNativeSeparators(dir);
    }
    // Clears what the previous test left in the stub, for example a meanwhile that captured that
    // test's locals by reference.
    m_answers.answer = QMessageBox::Yes;
    m_answers.meanwhile = nullptr;
    m_answers.asked.clear();
    // Clears the search word and the register, so a tab built later starts unfiltered and empty
    // unless the test registers something.
    Settings::instance()->setSearchWord(QString());
    ImageTreeTest::clearRegister();
}

void tst_ViewImageTab::cleanup()
{
    // Deleting the temporary directory removes everything under it; the pointer is nulled before
    // init creates the next one.
    delete m_root;
    m_root = nullptr;
}

void tst_ViewImageTab::registerFour()
{
    // All four pairs registered, with the first path and directory as the current pair.
    setRegister(FourPaths, m_dirs, FourPaths.at(0), m_dirs.at(0));
}

// Search word "abc" with a register holding an empty placeholder at index 1. The match ignores
// case, so "x ABC y" and "aBcd" stay while "def" and the empty entry drop out.
void tst_ViewImageTab::startWithSearchWord()
{
    Settings::instance()->setSearchWord(QStringLiteral("abc"));
    setRegister({QStringLiteral("x ABC y"), QString(), QStringLiteral("def"), QStringLiteral("aBcd")},
                {QStringLiteral("/d/1"), QString(), QStringLiteral("/d/3"), QStringLiteral("/d/4")},
                QStringLiteral("def"), QStringLiteral("/d/3"));
    ViewImageTab tab;
    // Only the two matching paths become rows, in register order.
    QCOMPARE(tab.rowPaths(), (QStringList{"x ABC y", "aBcd"}));
    QCOMPARE(search(tab)->text(), QStringLiteral("abc"));
    // The stored last path shows although it has no row.
    QCOMPARE(button(tab)->text(), QStringLiteral("def"));
    QVERIFY(search(tab)->isEnabled());
    QVERIFY(button(tab)->isEnabled());
    // Row 1 shows "aBcd", which sits at register index 3, so its tool tip is /d/4. The tool tip
    // follows the path's place in the register, not the row number.
    QCOMPARE(table(tab)->model()->index(1, 0).data(Qt::ToolTipRole).toString(),
             QDir::toNativeSeparators(QStringLiteral("/d/4")));
    // Rows cannot be selected, only made current.
    QVERIFY(!(table(tab)->model()->flags(table(tab)->model()->index(0, 0)) & Qt::ItemIsSelectable));
    // The table starts hidden; only the button or showHideTableView opens it.
    QVERIFY(table(tab)->isHidden());
    // Construction did not run the search: the stored current pair stands.
    QCOMPARE(Settings::instance()->lastPath(), QStringLiteral("def"));
    // A row past the end gives an empty string rather than failing.
    QCOMPARE(tab.pathAt(5), QString());
}

// A folder named from the server reads in its tooltip as written.
void tst_ViewImageTab::folderToolTipLiteral()
{
    // shownText gives what the tool tip displays. Comparing it with the raw directory shows that
    // markup-like characters in a folder name come out as literal text.
    const QString dir = QStringLiteral("/d/") + markupLikeName();
    setRegister({QStringLiteral("shop")}, {dir});
    ViewImageTab tab;
    QCOMPARE(shownText(table(tab)->model()->index(0, 0).data(Qt::ToolTipRole).toString()),
             QDir::toNativeSeparators(dir));
}

void tst_ViewImageTab::startWithEmptyRegister_data()
{
    // Two forms of an empty directory list: no elements at all, and one empty string.
    QTest::addColumn<QStringList>("dirs");
    QTest::newRow("no directory") << QStringList();
    QTest::newRow("placeholder") << QStringList(QString());
}

void tst_ViewImageTab::startWithEmptyRegister()
{
    QFETCH(QStringList, dirs);
    // Paths hold only the placeholder in both rows, so either form must leave the tab with no rows
    // and its controls off.
    setRegister(QStringList(QString()), dirs);
    ViewImageTab tab;
    QCOMPARE(tab.rowCount(), 0);
    QVERIFY(!search(tab)->isEnabled());
    QVERIFY(!button(tab)->isEnabled());
    QVERIFY(button(tab)->text().isEmpty());
}

// Search word "north" leaves two of the four rows. clearScene is run once with directories
// registered and once after the register has been emptied.
void tst_ViewImageTab::clearSceneBothWays()
{
    registerFour();
    Settings::instance()->setSearchWord(QStringLiteral("north"));
    ViewImageTab tab;
    // A 40x30 picture becomes the scene's single item.
    tab.setPixmap(QPixmap::fromImage(QImage(40, 30, QImage::Format_RGB32)));
    QGraphicsScene *scene = part<QGraphicsView>(tab, "graphicsView")->scene();
    QCOMPARE(scene->items().size(), 1);

    // With directories registered: only the picture goes.
    search(tab)->setEnabled(false);
    // The search line was turned off by hand just before; clearScene turns it back on while
    // directories are registered and keeps the word and the two filtered rows.
    tab.clearScene();
    QVERIFY(scene->items().isEmpty());
    QVERIFY(search(tab)->isEnabled());
    QVERIFY(button(tab)->isEnabled());
    QCOMPARE(tab.rowCount(), 2);
    QCOMPARE(search(tab)->text(), QStringLiteral("north"));

    // Nothing registered: the search line is emptied and off, the table and button emptied.
    setRegister(QStringList(QString()), QStringList(QString()));
    // The register is emptied under the tab, and the same call now empties the search line, the
    // rows and the button. So clearScene looks at the register as it stands when called.
    tab.clearScene();
    QVERIFY(search(tab)->text().isEmpty());
    QVERIFY(!search(tab)->isEnabled());
    QVERIFY(!button(tab)->isEnabled());
    QCOMPARE(tab.rowCount(), 0);
    QVERIFY(button(tab)->text().isEmpty());
}

// The isOpen spy counts only openings: the second click closes the table and the count stays at 1.
void tst_ViewImageTab::openingAndClosing()
{
    registerFour();
    ViewImageTab tab;
    tab.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tab));
    QSignalSpy open(&tab, &ViewImageTab::isOpen);

    QTest::mouseClick(button(tab), Qt::LeftButton);
    QVERIFY(table(tab)->isVisible());
    QCOMPARE(open.count(), 1);
    // The table hangs from the button.
    QCOMPARE(table(tab)->x(), button(tab)->x() + 1);
    QCOMPARE(table(tab)->y(), button(tab)->y() + button(tab)->sizeHint().height() - 2);
    QCOMPARE(table(tab)->width(), button(tab)->width() - 2);
    QCOMPARE(table(tab)->height(), 4 * button(tab)->sizeHint().height());
    QTest::mouseClick(button(tab), Qt::LeftButton);
    QVERIFY(table(tab)->isHidden());
    QCOMPARE(open.count(), 1);

    // The overloads close it whatever their argument.
    tab.showHideTableView();
    // Both hideTableView overloads close the table, whatever their argument.
    tab.hideTableView(QDate());
    QVERIFY(table(tab)->isHidden());
    tab.showHideTableView();
    tab.hideTableView(QModelIndex());
    QVERIFY(table(tab)->isHidden());

    // Without rows the table opens at height 0 and still says so.
    tab.clearTable();
    tab.showHideTableView();
    QCOMPARE(table(tab)->height(), 0);
    QCOMPARE(open.count(), 4);
}

// Twelve rows, but the height is capped at ten rows of button height; every row is still exactly
// one button height.
void tst_ViewImageTab::twelveRowsTenHigh()
{
    QStringList paths, dirs;
    for (int i = 0; i < 12; ++i) {
        paths << QStringLiteral("Org \\ Subject %1").arg(i);
        dirs << QStringLiteral("/img/%1").arg(i);
    }
    setRegister(paths, dirs, paths.first(), dirs.first());
    ViewImageTab tab;
    tab.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tab));
    tab.showHideTableView();
    QCOMPARE(tab.rowCount(), 12);
    QCOMPARE(table(tab)->height(), 10 * button(tab)->sizeHint().height());
    for (int row = 0; row < 12; ++row)
        QCOMPARE(table(tab)->rowHeight(row), button(tab)->sizeHint().height());
}

// Rows 4 and -1 lie outside 0 to 3 and are ignored. Removing row 1 then leaves three rows, and the
// table shrinks to three rows of button height.
void tst_ViewImageTab::removeRowOutOfRange()
{
    registerFour();
    ViewImageTab tab;
    tab.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tab));
    tab.removeRow(4);
    tab.removeRow(-1);
    QCOMPARE(tab.rowCount(), 4);
    QCOMPARE(table(tab)->height(), 4 * button(tab)->sizeHint().height());
    tab.removeRow(1);
    QCOMPARE(tab.rowPaths(), (QStringList{FourPaths.at(0), FourPaths.at(2), FourPaths.at(3)}));
    QCOMPARE(table(tab)->model()->rowCount(), 3);
    QCOMPARE(table(tab)->height(), 3 * button(tab)->sizeHint().height());
}

void tst_ViewImageTab::coloursFollowExceptions()
{
    // The second pair is excluded, so its row is Red and the first row Blue.
    setRegister(FourPaths, m_dirs, FourPaths.at(0), m_dirs.at(0), {FourPaths.at(1)}, {m_dirs.at(1)});
    ViewImageTab tab;
    QCOMPARE(rowColour(tab, 0), Blue);
    QCOMPARE(rowColour(tab, 1), Red);
    // A path excluded while the table is closed shows red when it opens next.
    setRegister(FourPaths, m_dirs, FourPaths.at(0), m_dirs.at(0), {FourPaths.at(1), FourPaths.at(3)},
                {m_dirs.at(1), m_dirs.at(3)});
    QCOMPARE(rowColour(tab, 3), Blue);
    tab.showHideTableView();
    QCOMPARE(rowColour(tab, 3), Red);
    QCOMPARE(rowColour(tab, 2), Blue);
}

// The download action is checked for rows that are not excepted. Row 1 is excepted, so it shows
// unchecked with the uncheck icon; row 2 is not, so it shows checked with the check icon.
void tst_ViewImageTab::contextMenuMark()
{
    setRegister(FourPaths, m_dirs, FourPaths.at(0), m_dirs.at(0), {FourPaths.at(1)}, {m_dirs.at(1)});
    ViewImageTab tab;
    tab.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tab));
    tab.showHideTableView();
    auto *download = tab.findChild<QAction *>(QStringLiteral("downloadAction"));
    auto *menu = part<QMenu>(tab, "contextMenu");

    makeCurrent(tab, 1);
    tab.slotCustomMenuRequested(QPoint(5, 5));
    QVERIFY(!download->isChecked());
    QVERIFY(menu->isVisible());
    QCOMPARE(download->icon().pixmap(32, 32).toImage(),
             QIcon(QStringLiteral(":/images/uncheckIcon.ico")).pixmap(32, 32).toImage());
    menu->hide();

    makeCurrent(tab, 2);
    tab.slotCustomMenuRequested(QPoint(5, 5));
    QVERIFY(download->isChecked());
    QCOMPARE(download->icon().pixmap(32, 32).toImage(),
             QIcon(QStringLiteral(":/images/checkIcon.ico")).pixmap(32, 32).toImage());
    // Action 1 of the menu is the one deleteAnsweredNo triggers to delete; it must carry an icon.
    QVERIFY(!part<QMenu>(tab, "contextMenu")->actions().at(1)->icon().isNull());
    menu->hide();
}

// Ctrl+F closes the table and moves focus to the search line.
void tst_ViewImageTab::ctrlFAndPressesClose()
{
    registerFour();
    ViewImageTab tab;
    tab.show();
    QApplication::setActiveWindow(&tab);
    QVERIFY(QTest::qWaitForWindowActive(&tab));

    tab.showHideTableView();
    button(tab)->setFocus();
    QTest::keyClick(&tab, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(table(tab)->isHidden());
    QVERIFY(search(tab)->hasFocus());

    // A press in the filter field closes the table and still reaches the field.
    button(tab)->setFocus();
    tab.showHideTableView();
    // "Gate" leaves two rows. The cursor is put at 0 so the click's effect can be measured.
    search(tab)->setText(QStringLiteral("Gate"));   // two rows
    search(tab)->setCursorPosition(0);
    // A click 4 pixels from the right end of the field lands after the last letter; cursor
    // position 4 is the length of "Gate". So the press closed the table and still reached the line
    // edit.
    QTest::mouseClick(search(tab), Qt::LeftButton, Qt::NoModifier,
                      QPoint(search(tab)->width() - 4, search(tab)->height() / 2));
    QVERIFY(table(tab)->isHidden());
    QVERIFY(search(tab)->hasFocus());
    QCOMPARE(search(tab)->cursorPosition(), 4);

    // A press on the picture view closes it as well.
    tab.showHideTableView();
    QTest::mousePress(part<QGraphicsView>(tab, "graphicsView")->viewport(), Qt::LeftButton);
    // The tab does not filter the viewport, so a press on it leaves the table open. Calling
    // eventFilter directly with the view as watched object closes the table, and the false result
    // lets the press go on to the view.
    QVERIFY(table(tab)->isVisible());   // the viewport is no watched child
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QVERIFY(!tab.eventFilter(part<QGraphicsView>(tab, "graphicsView"), &press));
    QVERIFY(table(tab)->isHidden());
}

void tst_ViewImageTab::pictureStretched()
{
    registerFour();
    ViewImageTab tab;
    // The QWidget:: qualification reaches the two-argument overload past the tab's own resize.
    tab.QWidget::resize(1200, 900);
    tab.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tab));
    auto *view = part<QGraphicsView>(tab, "graphicsView");
    // With no picture the view's least size is 704x464.
    QCOMPARE(view->minimumSize(), QSize(704, 464));

    // (A picture that fits the screen; larger ones are held to it, see below.)
    tab.setPixmap(QPixmap::fromImage(QImage(640, 480, QImage::Format_RGB32)));
    // A picture that fits the screen sets the view's least size and the scene rectangle to the
    // picture's own size.
    QCOMPARE(view->minimumSize(), QSize(640, 480));
    QCOMPARE(view->scene()->sceneRect(), QRectF(0, 0, 640, 480));
    // Stretched to the view's full size in each direction on its own.
    // (fitInView keeps a margin of a few pixels.)
    const QRect shown = view->mapFromScene(view->scene()->sceneRect()).boundingRect();
    const QString sizes = QStringLiteral("%1x%2 in %3x%4").arg(shown.width()).arg(shown.height())
                              .arg(view->viewport()->width()).arg(view->viewport()->height());
    QVERIFY2(qAbs(shown.width() - view->viewport()->width()) <= 6, qPrintable(sizes));
    QVERIFY2(qAbs(shown.height() - view->viewport()->height()) <= 6, qPrintable(sizes));
    QVERIFY(view->width() >= 640 && view->height() >= 480);

    // A tab switch fits the picture again and hangs the table under the button again.
    tab.QWidget::resize(1300, 950);
    view->resize(900, 700);
    // After the sizes are changed by hand, the tab's own resize(int) fits the picture to the new
    // viewport and hangs the table under the button again.
    tab.resize(3);
    const QRect refitted = view->mapFromScene(view->scene()->sceneRect()).boundingRect();
    QVERIFY(qAbs(refitted.width() - view->viewport()->width()) <= 6);
    QVERIFY(qAbs(refitted.height() - view->viewport()->height()) <= 6);
    QCOMPARE(table(tab)->x(), button(tab)->x() + 1);
    QCOMPARE(table(tab)->width(), button(tab)->width() - 2);

    // A null picture leaves an empty view with no minimum size.
    tab.setPixmap(QPixmap());
    // A null pixmap leaves one empty item, a zero scene rectangle and no least size.
    QCOMPARE(view->minimumSize(), QSize(0, 0));
    QCOMPARE(view->scene()->items().size(), 1);
    QCOMPARE(view->scene()->sceneRect().size(), QSizeF(0, 0));
}

void tst_ViewImageTab::refusedPictureNotice()
{
    registerFour();
    ViewImageTab tab;
    tab.QWidget::resize(760, 560);
    tab.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tab));
    auto *view = part<QGraphicsView>(tab, "graphicsView");
    // The notice label starts hidden and takes the picture's place when one is refused.
    auto *notice = part<QLabel>(tab, "pictureNotice");
    QVERIFY(notice->isHidden());
    tab.setPixmap(QPixmap::fromImage(QImage(320, 240, QImage::Format_RGB32)));
    QCOMPARE(view->scene()->items().size(), 1);

    // In place of the picture: the notice, the view's least size as it was.
    tab.showRefusedPicture(QSize(16000, 16000));
    QVERIFY(notice->isVisible());
    QCOMPARE(notice->text(), QStringLiteral("The picture is too large to show: 16000 x 16000 pixels"));
    QVERIFY(view->scene()->items().isEmpty());
    QCOMPARE(view->minimumSize(), QSize(320, 240));
    QVERIFY(view->viewport()->rect().contains(notice->geometry()));

    // A picture, or no picture at all, takes the notice away.
    tab.setPixmap(QPixmap::fromImage(QImage(300, 200, QImage::Format_RGB32)));
    QVERIFY(notice->isHidden());
    QCOMPARE(view->scene()->items().size(), 1);
    // Each pass shows the notice again before clearing, so clearScene and setDisabled are each
    // checked for hiding it.
    for (const auto &clear : {std::function<void()>([&] { tab.clearScene(); }),
                              std::function<void()>([&] { tab.setDisabled(); })}) {
        tab.showRefusedPicture(QSize(9000, 9000));
        QVERIFY(notice->isVisible());
        clear();
        QVERIFY(notice->isHidden());
    }
}

void tst_ViewImageTab::largePictureHeldToTheScreen()
{
    registerFour();
    ViewImageTab tab;
    tab.QWidget::resize(760, 560);
    tab.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tab));
    auto *view = part<QGraphicsView>(tab, "graphicsView");
    // The available screen size, without task bars; the picture is three times it in each
    // direction.
    const QSize screen = tab.screen()->availableSize();

    // Taller and wider than the screen: the window may still fit it, the picture fills the view.
    tab.setPixmap(QPixmap::fromImage(QImage(screen * 3, QImage::Format_RGB32)));
    // The tab's least size hint must still fit on the screen, although the scene keeps the
    // picture's full size.
    const QSize hint = tab.minimumSizeHint();
    QVERIFY2(hint.width() <= screen.width() && hint.height() <= screen.height(),
             qPrintable(QStringLiteral("%1x%2").arg(hint.width()).arg(hint.height())));
    QCOMPARE(view->scene()->sceneRect().size(), QSizeF(screen * 3));
    // Proportions kept in the least size.
    QVERIFY(qAbs(view->minimumWidth() * screen.height() - view->minimumHeight() * screen.width())
            <= screen.width() + screen.height());
    const QRect shown = view->mapFromScene(view->scene()->sceneRect()).boundingRect();
    QVERIFY(qAbs(shown.width() - view->viewport()->width()) <= 6);
    QVERIFY(qAbs(shown.height() - view->viewport()->height()) <= 6);
}

void tst_ViewImageTab::backgroundGradient()
{
    // The view's window brush becomes a vertical linear gradient from the given colour to white,
    // ending at the view's height, in both the active and the inactive palette.
    ViewImageTab tab;
    auto *view = part<QGraphicsView>(tab, "graphicsView");
    tab.setBackgroundColor(QColor(QStringLiteral("#102030")));
    const QBrush brush = view->palette().brush(QPalette::Window);
    QCOMPARE(brush.style(), Qt::LinearGradientPattern);
    const auto *gradient = static_cast<const QLinearGradient *>(brush.gradient());
    QCOMPARE(gradient->stops().first().second, QColor(QStringLiteral("#102030")));
    QCOMPARE(gradient->stops().last().second, QColor(Qt::white));
    QCOMPARE(gradient->finalStop().y(), qreal(view->height()));
    QCOMPARE(view->palette().brush(QPalette::Inactive, QPalette::Window).style(), Qt::LinearGradientPattern);
}

// Empty register and search word "zzz". The search line is enabled by hand because an empty
// register leaves it off.
void tst_ViewImageTab::firstDirectoryArrives()
{
    // Empty register, a search word that hides the new path.
    Settings::instance()->setSearchWord(QStringLiteral("zzz"));
    ViewImageTab tab;
    QVERIFY(!button(tab)->isEnabled());
    QSignalSpy dirs(&tab, &ViewImageTab::sendDir);
    search(tab)->setEnabled(true);
    search(tab)->setText(QStringLiteral("zzz"));
    // writeChain builds a directory chain under the root, and registerImageDir enters it in the
    // register and returns its display path.
    const QString rel = ImageTreeTest::writeChain(m_root->path() + QLatin1Char('/'),
                                                  {QStringLiteral("org")}, {QStringLiteral("Org")}, 5);
    QString display;
    QVERIFY(ViewImageTree::registerImageDir(m_root->filePath(rel), Qt::CaseInsensitive, &display, false));
    // "zzz" hides the new path, so it gets no row. The button still shows it and is enabled, and
    // sendDir fires twice, each time with the stored native directory.
    tab.addPath(display);

    QCOMPARE(tab.rowCount(), 0);
    QCOMPARE(button(tab)->text(), display);
    QVERIFY(button(tab)->isEnabled());
    QVERIFY(search(tab)->isEnabled());
    QCOMPARE(dirs.count(), 2);
    const QString stored = QDir::toNativeSeparators(m_root->filePath(rel));
    QCOMPARE(dirs.at(0).at(0).toString(), stored);
    QCOMPARE(dirs.at(1).at(0).toString(), stored);
}

void tst_ViewImageTab::laterDirectoryArrives()
{
    // Two pairs registered, with the third pair's path and directory already on the exception
    // lists.
    setRegister(FourPaths.mid(0, 2), m_dirs.mid(0, 2), FourPaths.at(0), m_dirs.at(0),
                {FourPaths.at(2)}, {m_dirs.at(2)});
    ViewImageTab tab;
    QSignalSpy dirs(&tab, &ViewImageTab::sendDir);

    // Registered while the search word hides it: no row until the word lets it in.
    search(tab)->setText(QStringLiteral("north"));
    // The register is updated first and addPath gets only the display path. While "north" hides
    // it, no row is added and no sendDir fires.
    setRegister(FourPaths.mid(0, 3), m_dirs.mid(0, 3), FourPaths.at(0), m_dirs.at(0),
                {FourPaths.at(2)}, {m_dirs.at(2)});
    tab.addPath(FourPaths.at(2));
    QCOMPARE(tab.rowCount(), 2);
    QCOMPARE(dirs.count(), 0);
    // "gate" now matches the first and third paths; the third is excepted, so its row is Red.
    search(tab)->setText(QStringLiteral("gate"));
    QCOMPARE(tab.rowPaths(), (QStringList{FourPaths.at(0), FourPaths.at(2)}));
    QCOMPARE(rowColour(tab, 1), Red);

    // A matching one gets its row at the end, with its directory as tool tip.
    setRegister(FourPaths, m_dirs, FourPaths.at(0), m_dirs.at(0));
    search(tab)->setText(QString());
    // addPath appends without checking existing rows, so the fourth path appears twice, giving 5
    // rows, with its directory as the tool tip. The register was not empty, so no sendDir fires.
    tab.addPath(FourPaths.at(3));
    QCOMPARE(tab.rowCount(), 5);   // the arrival is not looked up among the rows
    QCOMPARE(tab.pathAt(4), FourPaths.at(3));
    QCOMPARE(table(tab)->model()->index(4, 0).data(Qt::ToolTipRole).toString(), m_dirs.at(3));
    QCOMPARE(dirs.count(), 0);
}

void tst_ViewImageTab::setPathByDoubleClick()
{
    registerFour();
    ViewImageTab tab;
    tab.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tab));
    tab.showHideTableView();
    QSignalSpy dirs(&tab, &ViewImageTab::sendDir);
    QTableView *view = table(tab);
    const QRect cell = view->visualRect(view->model()->index(2, 0));
    QSignalSpy clicks(view, &QTableView::doubleClicked);
    // A double click as the window system delivers it: press, release, double click.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QVERIFY(view->isVisible());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());

    // Choosing row 2 closes the table, shows its path on the button, stores it as the current pair
    // and sends its directory once.
    QCOMPARE(clicks.count(), 1);
    QVERIFY(view->isHidden());
    QCOMPARE(button(tab)->text(), FourPaths.at(2));
    QCOMPARE(Settings::instance()->lastPath(), FourPaths.at(2));
    QCOMPARE(Settings::instance()->lastDir(), m_dirs.at(2));
    QCOMPARE(dirs.count(), 1);
    QCOMPARE(dirs.at(0).at(0).toString(), m_dirs.at(2));

    // An invalid index changes nothing.
    tab.setPath(QModelIndex());
    QCOMPARE(dirs.count(), 1);
}

void tst_ViewImageTab::editSearch()
{
    registerFour();
    ViewImageTab tab;
    QSignalSpy names(&tab, &ViewImageTab::sendNameOfDir);
    QSignalSpy dirs(&tab, &ViewImageTab::sendDir);
    Settings *s = Settings::instance();

    // Several matches: the first becomes current without a reload.
    search(tab)->setText(QStringLiteral("DOOR"));
    QCOMPARE(tab.rowPaths(), (QStringList{FourPaths.at(1), FourPaths.at(3)}));
    QCOMPARE(button(tab)->text(), FourPaths.at(1));
    QCOMPARE(s->lastPath(), FourPaths.at(1));
    QCOMPARE(s->lastDir(), m_dirs.at(1));
    QCOMPARE(s->searchWord(), QStringLiteral("DOOR"));
    QCOMPARE(names.count(), 1);
    QCOMPARE(names.at(0).at(0).toString(), m_dirs.at(1));
    QCOMPARE(dirs.count(), 0);

    // The same word in the other case selects the same rows.
    search(tab)->setText(QStringLiteral("door"));
    QCOMPARE(tab.rowPaths(), (QStringList{FourPaths.at(1), FourPaths.at(3)}));

    // No match: no rows, the button and the current pair emptied.
    search(tab)->setText(QStringLiteral("nothing"));
    QCOMPARE(tab.rowCount(), 0);
    QVERIFY(button(tab)->text().isEmpty());
    QVERIFY(s->lastPath().isEmpty());
    QVERIFY(s->lastDir().isEmpty());
    QCOMPARE(names.last().at(0).toString(), QString());
    QCOMPARE(table(tab)->height(), 0);

    // A register without any entry: nothing is stored, the table stays.
    setRegister(QStringList(), QStringList());
    search(tab)->setText(QStringLiteral("x"));
    QCOMPARE(s->searchWord(), QStringLiteral("nothing"));
}

void tst_ViewImageTab::downloadFlag()
{
    registerFour();
    ViewImageTab tab;
    auto *download = tab.findChild<QAction *>(QStringLiteral("downloadAction"));
    Settings *s = Settings::instance();
    makeCurrent(tab, 2);

    // Off: one entry each, red, saved.
    download->setChecked(true);
    download->trigger();
    QCOMPARE(s->exceptionPathList(), QStringList{FourPaths.at(2)});
    QCOMPARE(s->exceptionDirList(), QStringList{m_dirs.at(2)});
    QCOMPARE(rowColour(tab, 2), Red);
    QSettings store(s->storeFileName(), QSettings::IniFormat);
    QCOMPARE(store.value(QStringLiteral("/ViewImage/exceptionPathList")).toStringList(), QStringList{FourPaths.at(2)});

    // Off again: no second entry.
    download->setChecked(true);
    download->trigger();
    QCOMPARE(s->exceptionPathList(), QStringList{FourPaths.at(2)});
    QCOMPARE(s->exceptionDirList(), QStringList{m_dirs.at(2)});

    // A second path off, then the first on again.
    makeCurrent(tab, 0);
    download->setChecked(true);
    download->trigger();
    QCOMPARE(s->exceptionPathList(), (QStringList{FourPaths.at(2), FourPaths.at(0)}));
    // Unchecked-then-trigger switches row 2 back on: both of its entries leave the lists and the
    // row turns Blue.
    makeCurrent(tab, 2);
    download->setChecked(false);
    download->trigger();
    QCOMPARE(s->exceptionPathList(), QStringList{FourPaths.at(0)});
    QCOMPARE(s->exceptionDirList(), QStringList{m_dirs.at(0)});
    QCOMPARE(rowColour(tab, 2), Blue);
    // sync rereads the store, so the value written by the last toggle is seen.
    store.sync();
    QCOMPARE(store.value(QStringLiteral("/ViewImage/exceptionDirList")).toStringList(), QStringList{m_dirs.at(0)});
}

// The mirror renames a registered folder while the tab lists it: the row opens the folder
// where it is now, and a download switched off names that folder.
void tst_ViewImageTab::rowFollowsFolderRenamedByMirror()
{
    registerFour();
    ViewImageTab tab;
    // The folder is renamed on disk and the move is recorded with ImageFolderMap, to a name in
    // non-Latin letters.
    const QString moved = m_root->filePath(QString::fromUtf8("Вход"));
    QVERIFY(QDir().rename(QDir::fromNativeSeparators(m_dirs.at(2)), moved));
    QVERIFY(ImageFolderMap::moveFolder(m_dirs.at(2), moved, Qt::CaseSensitive));
    // The row's tool tip names the folder where it is now.
    QCOMPARE(shownText(table(tab)->model()->index(2, 0).data(Qt::ToolTipRole).toString()),
             QDir::toNativeSeparators(moved));
    QSignalSpy dirs(&tab, &ViewImageTab::sendDir);
    tab.setPath(table(tab)->model()->index(2, 0));
    QCOMPARE(dirs.count(), 1);
    QCOMPARE(dirs.at(0).at(0).toString(), QDir::toNativeSeparators(moved));
    QCOMPARE(Settings::instance()->lastPath(), FourPaths.at(2));

    auto *download = tab.findChild<QAction *>(QStringLiteral("downloadAction"));
    makeCurrent(tab, 2);
    // Switching the download off records the new directory alongside the unchanged display path.
    download->setChecked(true);
    download->trigger();
    QCOMPARE(Settings::instance()->exceptionDirList(), QStringList{QDir::toNativeSeparators(moved)});
    QCOMPARE(Settings::instance()->exceptionPathList(), QStringList{FourPaths.at(2)});
}

void tst_ViewImageTab::deleteAnsweredNo()
{
    registerFour();
    ViewImageTab tab;
    tab.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tab));
    // With answer No, the question is asked once with this exact wording, and the rows and the
    // register stay as they were.
    m_answers.answer = QMessageBox::No;
    makeCurrent(tab, 1);
    part<QMenu>(tab, "contextMenu")->actions().at(1)->trigger();
    QCOMPARE(m_answers.asked, QStringList{"Delete?|Are you sure that want to delete this path?"});
    QCOMPARE(tab.rowCount(), 4);
    QCOMPARE(Settings::instance()->pathList(), FourPaths);
    QVERIFY(table(tab)->isVisible());
}

void tst_ViewImageTab::deleteNotCurrent()
{
    // The current pair is row 0, and the third pair is excepted. Deleting row 2, which is not
    // current, drops it from the rows, both lists and both exception lists.
    setRegister(FourPaths, m_dirs, FourPaths.at(0), m_dirs.at(0), {FourPaths.at(2)}, {m_dirs.at(2)});
    ViewImageTab tab;
    QSignalSpy dirs(&tab, &ViewImageTab::sendDir);
    QSignalSpy none(&tab, &ViewImageTab::noDirs);
    makeCurrent(tab, 2);
    tab.deletePath();

    Settings *s = Settings::instance();
    QCOMPARE(tab.rowPaths(), (QStringList{FourPaths.at(0), FourPaths.at(1), FourPaths.at(3)}));
    QCOMPARE(s->pathList(), tab.rowPaths());
    QCOMPARE(s->dirList(), (QStringList{m_dirs.at(0), m_dirs.at(1), m_dirs.at(3)}));
    // Its download exception goes with it.
    QVERIFY(s->exceptionPathList().isEmpty());
    QVERIFY(s->exceptionDirList().isEmpty());
    // The current pair and button are unchanged, and neither sendDir nor noDirs fires.
    QCOMPARE(s->lastPath(), FourPaths.at(0));
    QCOMPARE(button(tab)->text(), FourPaths.at(0));
    QCOMPARE(dirs.count(), 0);
    QCOMPARE(none.count(), 0);
    QVERIFY(!table(tab)->isHidden());
    // Nothing leaves the disk.
    QVERIFY(QDir(m_dirs.at(2)).exists());
    QSettings store(s->storeFileName(), QSettings::IniFormat);
    QCOMPARE(store.value(QStringLiteral("/ViewImage/pathList")).toStringList(), tab.rowPaths());
}

void tst_ViewImageTab::deleteCurrent_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("next");
    // Deleting row 1 of four makes the former row 2 current. Deleting the last row, 3, makes the
    // new last row, 2, current.
    QTest::newRow("row 2 of 4") << 1 << 2;
    QTest::newRow("last row") << 3 << 2;
}

void tst_ViewImageTab::deleteCurrent()
{
    QFETCH(int, row);
    QFETCH(int, next);
    // The deleted row is also the current pair, so a new current pair is chosen, shown on the
    // button and sent once through sendDir.
    setRegister(FourPaths, m_dirs, FourPaths.at(row), m_dirs.at(row));
    ViewImageTab tab;
    QSignalSpy dirs(&tab, &ViewImageTab::sendDir);
    makeCurrent(tab, row);
    tab.deletePath();

    Settings *s = Settings::instance();
    QCOMPARE(s->lastPath(), FourPaths.at(next));
    QCOMPARE(s->lastDir(), m_dirs.at(next));
    QCOMPARE(button(tab)->text(), FourPaths.at(next));
    QCOMPARE(dirs.count(), 1);
    QCOMPARE(dirs.at(0).at(0).toString(), m_dirs.at(next));
    QCOMPARE(s->pathList().size(), 3);
    QCOMPARE(s->dirList().size(), 3);
}

void tst_ViewImageTab::deleteOnlyPath()
{
    // Deleting the only pair emits noDirs once and no sendDir. It empties the current pair, both
    // lists, the rows and the scene, and turns the button and search line off; the directory stays
    // on disk.
    setRegister({FourPaths.at(0)}, {m_dirs.at(0)}, FourPaths.at(0), m_dirs.at(0));
    ViewImageTab tab;
    tab.setPixmap(QPixmap::fromImage(QImage(40, 30, QImage::Format_RGB32)));
    QSignalSpy none(&tab, &ViewImageTab::noDirs);
    QSignalSpy dirs(&tab, &ViewImageTab::sendDir);
    makeCurrent(tab, 0);
    tab.deletePath();

    Settings *s = Settings::instance();
    QCOMPARE(none.count(), 1);
    QCOMPARE(dirs.count(), 0);
    QVERIFY(s->lastPath().isEmpty());
    QVERIFY(s->lastDir().isEmpty());
    QVERIFY(ViewImageTree::hasNoEntries(s->dirList()));
    QVERIFY(ViewImageTree::hasNoEntries(s->pathList()));
    QVERIFY(button(tab)->text().isEmpty());
    QVERIFY(!button(tab)->isEnabled());
    QVERIFY(!search(tab)->isEnabled());
    QCOMPARE(tab.rowCount(), 0);
    QVERIFY(part<QGraphicsView>(tab, "graphicsView")->scene()->items().isEmpty());
    QVERIFY(QDir(m_dirs.at(0)).exists());
}

void tst_ViewImageTab::deleteWithOthersHidden()
{
    registerFour();
    // The exact first path as search word leaves one row. Deleting it empties the rows and the
    // current pair, but three pairs remain registered, so noDirs does not fire and the button
    // stays enabled.
    Settings::instance()->setSearchWord(QStringLiteral("North \\ Mall \\ Gate"));
    ViewImageTab tab;
    QCOMPARE(tab.rowCount(), 1);
    QSignalSpy none(&tab, &ViewImageTab::noDirs);
    QSignalSpy dirs(&tab, &ViewImageTab::sendDir);
    makeCurrent(tab, 0);
    tab.deletePath();

    Settings *s = Settings::instance();
    QCOMPARE(tab.rowCount(), 0);
    QVERIFY(button(tab)->text().isEmpty());
    QVERIFY(s->lastPath().isEmpty());
    QVERIFY(s->lastDir().isEmpty());
    QCOMPARE(s->pathList(), FourPaths.mid(1));
    QCOMPARE(s->dirList(), m_dirs.mid(1));
    QCOMPARE(none.count(), 0);
    QCOMPARE(dirs.count(), 0);
    QVERIFY(button(tab)->isEnabled());
}

void tst_ViewImageTab::guardsWithoutCurrentRow()
{
    registerFour();
    ViewImageTab tab;
    // No current row: the menu, the flag and the deletion do nothing.
    tab.slotCustomMenuRequested(QPoint(2, 2));
    QVERIFY(!part<QMenu>(tab, "contextMenu")->isVisible());
    tab.isDownload();
    tab.deletePath();
    QVERIFY(m_answers.asked.isEmpty());
    QCOMPARE(Settings::instance()->pathList(), FourPaths);

    // A stored pathList longer than dirList: the missing directories are empty.
    setRegister(FourPaths, m_dirs.mid(0, 2), FourPaths.at(0), m_dirs.at(0));
    ViewImageTab uneven;
    QCOMPARE(uneven.rowCount(), 4);
    QCOMPARE(table(uneven)->model()->index(3, 0).data(Qt::ToolTipRole).toString(), QString());
    QSignalSpy dirs(&uneven, &ViewImageTab::sendDir);
    uneven.setPath(table(uneven)->model()->index(3, 0));
    QCOMPARE(dirs.count(), 1);
    QCOMPARE(dirs.at(0).at(0).toString(), QString());
}

void tst_ViewImageTab::registrationDuringQuestion()
{
    // The synchronisation thread registers a directory while the question is open; its
    // announcement arrives queued. The deletion afterwards keeps the lists paired.
    const QString base = m_root->path() + QLatin1Char('/');
    QStringList displays;
    QStringList dirs;
    for (int i = 0; i < 3; ++i) {
        const QString rel = ImageTreeTest::writeChain(base, {QStringLiteral("org%1").arg(i)},
                                                      {QStringLiteral("Org %1").arg(i)}, 5);
        QString display;
        QVERIFY(ViewImageTree::registerImageDir(base + rel, Qt::CaseInsensitive, &display, false));
        displays << display;
        dirs << ViewImageTree::registerForm(base + rel);
    }
    ViewImageTab tab;
    QCOMPARE(tab.rowPaths(), displays);

    QObject relay;
    const QString late = ImageTreeTest::writeChain(base, {QStringLiteral("late")}, {QStringLiteral("Late")}, 5);
    // Registers the late directory from another thread and queues addPath to the tab, so the call
    // runs only when the GUI thread handles events.
    QThread *sync = QThread::create([&] {
        QString display;
        if (ViewImageTree::registerImageDir(base + late, Qt::CaseInsensitive, &display, true))
            QMetaObject::invokeMethod(&tab, "addPath", Qt::QueuedConnection, Q_ARG(QString, display));
    });
    // Inside the question, the thread is run to the end and processEvents delivers the queued
    // addPath before the deletion goes on.
    m_answers.meanwhile = [&] {
        sync->start();
        QVERIFY(sync->wait(10000));
        QCoreApplication::processEvents();
    };
    makeCurrent(tab, 1);
    tab.deletePath();
    delete sync;

    Settings *s = Settings::instance();
    // Row 1 is gone, the late path is appended, and the register lists match the rows.
    QCOMPARE(tab.rowPaths(), (QStringList{displays.at(0), displays.at(2), QStringLiteral("Late")}));
    QCOMPARE(s->pathList(), tab.rowPaths());
    QCOMPARE(s->dirList(), (QStringList{dirs.at(0), dirs.at(2), ViewImageTree::registerForm(base + late)}));
    // For every index the directory's display path must equal the path at the same index, so the
    // two lists never shift against each other.
    for (int i = 0; i < s->dirList().size(); ++i)
        QCOMPARE(ViewImageTree::displayPath(s->dirList().at(i)), s->pathList().at(i));
}

// Saves two images under the build's screenshots directory: a tab with an empty register, and a
// tab with the table open over a drawn picture and two excepted rows.
void tst_ViewImageTab::screenshots()
{
    const QString dir = TestEnv::binaryDir() + QStringLiteral("/screenshots");
    QVERIFY(QDir().mkpath(dir));

    setRegister({}, {});
    ViewImageTab empty;
    empty.QWidget::resize(760, 560);
    empty.show();
    QVERIFY(QTest::qWaitForWindowExposed(&empty));
    QVERIFY(empty.grab().save(dir + QStringLiteral("/viewimagetab-empty.png")));

    setRegister(FourPaths, m_dirs, FourPaths.at(0), m_dirs.at(0), {FourPaths.at(1), FourPaths.at(3)},
                {m_dirs.at(1), m_dirs.at(3)});
    ViewImageTab tab;
    tab.QWidget::resize(760, 560);
    tab.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tab));
    // A 320x240 picture with a yellow ellipse and diagonal; the painter must end before the image
    // is turned into a pixmap.
    QImage picture(320, 240, QImage::Format_RGB32);
    picture.fill(QColor(30, 60, 90));
    QPainter painter(&picture);
    painter.setPen(QPen(Qt::yellow, 6));
    painter.drawEllipse(QRect(60, 40, 200, 160));
    painter.drawLine(0, 0, 320, 240);
    painter.end();
    tab.setPixmap(QPixmap::fromImage(picture));
    tab.showHideTableView();
    QVERIFY(tab.grab().save(dir + QStringLiteral("/viewimagetab-table.png")));
}

// For each language, loads the Qt translation from resources, saves the refused-picture notice and
// a large picture, then removes the translator so the next pass starts untranslated.
void tst_ViewImageTab::pictureScreenshots()
{
    const QString dir = TestEnv::binaryDir() + QStringLiteral("/screenshots");
    QVERIFY(QDir().mkpath(dir));
    registerFour();
    QImage picture(3200, 2400, QImage::Format_RGB32);
    picture.fill(QColor(30, 60, 90));
    QPainter painter(&picture);
    painter.setPen(QPen(Qt::yellow, 40));
    painter.drawEllipse(QRect(600, 400, 2000, 1600));
    painter.drawLine(0, 0, 3200, 2400);
    painter.end();
    for (const QString &language : {QStringLiteral("en"), QStringLiteral("ru")}) {
        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral(":/qt_%1.qm").arg(language)));
        QCoreApplication::installTranslator(&translator);
        ViewImageTab tab;
        tab.QWidget::resize(760, 560);
        tab.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tab));
        tab.showRefusedPicture(QSize(16000, 16000));
        // Under the Russian translation the notice text is translated, numbers included.
        if (language == QLatin1String("ru"))
            QCOMPARE(part<QLabel>(tab, "pictureNotice")->text(),
                     QStringLiteral("Изображение слишком велико для показа: 16000 x 16000 пикселей"));
        QVERIFY(tab.grab().save(dir + QStringLiteral("/viewimagetab-refused-%1.png").arg(language)));
        tab.setPixmap(QPixmap::fromImage(picture));
        // As a window system would: the window grows to its least size, within the screen.
        tab.QWidget::resize(tab.size().expandedTo(tab.minimumSizeHint()));
        QVERIFY(tab.width() <= tab.screen()->availableSize().width()
                && tab.height() <= tab.screen()->availableSize().height());
        QVERIFY(tab.grab().save(dir + QStringLiteral("/viewimagetab-large-%1.png").arg(language)));
        QCoreApplication::removeTranslator(&translator);
    }
}

void tst_ViewImageTab::longPathNeverWidens_data()
{
    // Each row gives the display path of the one registered directory, the stored last path, and a
    // name for the screenshot files.
    QTest::addColumn<QString>("registered");   // the display path of the one registered directory
    QTest::addColumn<QString>("lastPath");
    QTest::addColumn<QString>("shot");

    // Level names 300 characters longer than usual, one of them with markup and an ampersand.
    QStringList levels;
    for (const QString &name : {QStringLiteral("Сеть"), QStringLiteral("Россия"), markupLikeName(),
                                QStringLiteral("Москва"), QStringLiteral("ТЦ Север"), QStringLiteral("Вход")})
        levels << name + QLatin1Char(' ') + QString(300, QChar(0x0436));
    const QString longPath = levels.join(QStringLiteral(" \\ "));
    QTest::newRow("long names from the server") << longPath << longPath << QStringLiteral("names");
    // A short registered path, but a hand-edited last path of 60000 characters.
    QTest::newRow("hand-edited last path") << FourPaths.at(0)
                                           << QStringLiteral("Ручная правка ") + QString(60000, QLatin1Char('W'))
                                           << QStringLiteral("lastpath");
}

// However long the path, the tab is no wider than with a short one; the button shows as much
// of the path as fits and the whole of it, literally, in its tooltip.
void tst_ViewImageTab::longPathNeverWidens()
{
    QFETCH(QString, registered);
    QFETCH(QString, lastPath);
    QFETCH(QString, shot);
    // The usual hints come from the tab with the four short paths; the long-path tab's hints may
    // not be wider in either language.
    setRegister(FourPaths, m_dirs, FourPaths.at(0), m_dirs.at(0));
    ViewImageTab usual;
    const QSize usualHint = usual.sizeHint();
    const QSize usualLeast = usual.minimumSizeHint();

    const QString dir = QDir::toNativeSeparators(m_root->filePath(QStringLiteral("subject0")));
    setRegister({registered}, {dir}, lastPath, dir);
    const QString shots = TestEnv::binaryDir() + QStringLiteral("/screenshots");
    QVERIFY(QDir().mkpath(shots));
    for (const QString &language : {QStringLiteral("en"), QStringLiteral("ru")}) {
        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral(":/qt_%1.qm").arg(language)));
        QCoreApplication::installTranslator(&translator);
        ViewImageTab tab;
        QVERIFY(tab.minimumSizeHint().width() <= usualLeast.width());
        QVERIFY(tab.sizeHint().width() <= usualHint.width());
        tab.QWidget::resize(760, 560);
        tab.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tab));

        PathButton *path = qobject_cast<PathButton *>(button(tab));
        QVERIFY(path);
        // The button holds the whole path, and its tool tip shows it literally. The text it draws
        // is shorter, contains the character 0x2026, and is no wider than the button.
        QCOMPARE(path->text(), lastPath);
        QCOMPARE(shownText(path->toolTip()), lastPath);
        const QString shown = path->shownText();
        QVERIFY(shown.size() < lastPath.size());
        QVERIFY(shown.contains(QChar(0x2026)));
        QVERIFY(path->fontMetrics().horizontalAdvance(shown) <= path->width());
        QVERIFY(path->width() < 760);
        // Showing the tab does not widen it past the 760 it was given.
        QCOMPARE(tab.width(), 760);

        QVERIFY(tab.grab().save(shots + QStringLiteral("/viewimagetab-long-%1-%2.png").arg(shot, language)));

        // The table's row of the long path fits the table as well.
        tab.showHideTableView();
        QVERIFY(table(tab)->width() <= tab.width());
        QCOMPARE(tab.width(), 760);
        QVERIFY(tab.grab().save(shots + QStringLiteral("/viewimagetab-long-%1-table-%2.png").arg(shot, language)));
        QCoreApplication::removeTranslator(&translator);
    }
}

// Creates the QApplication and runs every slot. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(tst_ViewImageTab)
#include "tst_viewimagetab.moc"
