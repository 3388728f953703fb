/*
 * Tests ViewImageControlPanel by driving its widgets, slots and shortcuts and watching the signals
 * it sends. Child widgets are found by object name through part(), and the Order recorder notes
 * signal names in the order they arrive. init pins ViewerClock to the fixed Today and StartDay and
 * resets the shared Settings filters before each test, so date and hour defaults are predictable;
 * cleanup drops the temporary directory and the clock's date. Most tests check the panel alone.
 * withImageList and followsFolderMovedByMirror wire a real ViewImageManager to test the round
 * trip, and screenshots saves grabs in English and Russian.
 */
#include <QtTest>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTranslator>
#include <thread>

#include "imagefoldermap.h"
#include "imagetestutil.h"
#include "resourceinit.h"
#include "settings.h"
#include "testenv.h"
#include "viewerclock.h"
#include "viewimagecontrolpanel.h"
#include "viewimagemanager.h"
#include "viewimagetree.h"

using namespace ImageTest;

namespace {

// The day ViewerClock reports as today in every test. Default and reset dates are counted from it.
const QDate Today(2016, 9, 22);
// The program's start date, which resetDateTimeFilters uses as the end date.
const QDate StartDay(2016, 9, 20);

// Looks a child up by object name. A missing name calls qFatal and aborts the whole run, because
// every later check would depend on that widget.
template <typename T>
T *part(const QWidget &panel, const char *name)
{
    T *w = panel.findChild<T *>(QString::fromLatin1(name));
    if (!w)
        qFatal("no widget %s", name);
    return w;
}

// The texts of all rows, used to compare a list, or its single status row, in one step.
QStringList rows(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

QColor rowColour(const QListWidget *list, int row)
{
    const QVariant v = list->item(row)->data(Qt::BackgroundRole);
    return v.isValid() ? v.value<QBrush>().color() : QColor();
}

// The hour fields as the user reads them: "h:mm".
QString hours(const QWidget &panel)
{
    // Each spin box's value and suffix are concatenated, so 9 with ":00" reads "9:00" and 23 with
    // ":59" reads "23:59".
    auto *b = part<QSpinBox>(panel, "beginTimeSpinBox");
    auto *e = part<QSpinBox>(panel, "endTimeSpinBox");
    return QStringLiteral("%1%2-%3%4").arg(b->value()).arg(b->suffix()).arg(e->value()).arg(e->suffix());
}

// Records pressed() and the filter request in the order they come.
struct Order : QObject
{
    // Connected after the panel's own internal connections, so each event is recorded when the
    // panel emits it.
    explicit Order(ViewImageControlPanel *p)
    {
        // qOverload picks among the four pressed overloads, and each overload is recorded under
        // its own name.
        connect(p, qOverload<>(&ViewImageControlPanel::pressed), this, [this] { events << QStringLiteral("pressed"); });
        connect(p, qOverload<int>(&ViewImageControlPanel::pressed), this, [this](int) { events << QStringLiteral("pressed(int)"); });
        connect(p, qOverload<const QDate &>(&ViewImageControlPanel::pressed), this, [this](QDate) { events << QStringLiteral("pressed(QDate)"); });
        connect(p, qOverload<const QModelIndex &>(&ViewImageControlPanel::pressed), this, [this](QModelIndex) { events << QStringLiteral("pressed(QModelIndex)"); });
        connect(p, &ViewImageControlPanel::setFileList, this, [this] { events << QStringLiteral("request"); });
        connect(p, &ViewImageControlPanel::loopSwitched, this, [this] { events << QStringLiteral("loop"); });
        connect(p, &ViewImageControlPanel::prevImage, this, [this] { events << QStringLiteral("prev"); });
        connect(p, &ViewImageControlPanel::nextImage, this, [this] { events << QStringLiteral("next"); });
        connect(p, &ViewImageControlPanel::slideShowSwitched, this, [this](bool on) { events << (on ? QStringLiteral("play") : QStringLiteral("stop")); });
        connect(p, &ViewImageControlPanel::sendSpeed, this, [this](int s) { events << QStringLiteral("speed %1").arg(s); });
    }
    QStringList events;
};

} // namespace

class tst_ViewImageControlPanel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void defaultsAtStart();
    void storedValuesAtStart_data();
    void storedValuesAtStart();
    void registeredDirectoryKeepsNoData();
    void hourPairRule();
    void datePairRule();
    void showDefaultAndReset();
    void typeAndDirectoryRequests();
    void cameraList();
    void cameraStepping();
    void disableAllCases_data();
    void disableAllCases();
    void disableKeepsCameras();
    void marksAndLabels();
    void indexGuards();
    void speedMenu();
    void loopAndPlayButtons();
    void shortcutsByKeys();
    void pressedPrecedesSlots();
    void eventFilterReportsPresses();
    void withImageList();
    void followsFolderMovedByMirror();
    void englishTexts();
    void screenshots();

private:
    // Created anew in init and deleted in cleanup, so each test gets an empty directory.
    QTemporaryDir *m_dir = nullptr;
};

void tst_ViewImageControlPanel::initTestCase()
{
    initVistrellaResources();
    QApplication::setFont(QFont(QStringLiteral("Verdana"), 8));
}

void tst_ViewImageControlPanel::init()
{
    ViewerClock::setToday(Today);
    ViewerClock::setProgramStartDate(StartDay);
    m_dir = new QTemporaryDir;
    Settings *s = Settings::instance();
    // Loads the stored settings first, then overrides the values every test relies on, so
    // leftovers from earlier runs or tests do not matter.
    s->load();
    // A display period of 7 puts the default begin date six days before Today, so the window
    // counts seven days including both ends.
    s->setDisplayDataFor(7);
    s->setDefaultBeginTime(QTime(9, 0));
    s->setDefaultEndTime(QTime(23, 0));
    s->setBeginTimeFilter(QTime(9, 0));
    s->setEndTimeFilter(QTime(23, 0));
    s->setTypeFilter(QStringLiteral("DN"));
    s->setCameraFilter(QStringLiteral("01"));
    s->setLoopSwitch(true);
    s->setSpeed(9);
    s->setLastDir(QString());
    s->setLastPath(QString());
    // A one-element list holding an empty string is the placeholder state an empty register has.
    s->setPathList(QStringList(QString()));
    s->setDirList(QStringList(QString()));
}

void tst_ViewImageControlPanel::cleanup()
{
    delete m_dir;
    // Gives the clock a null date so the fixed Today is not left in place after the test.
    ViewerClock::setToday(QDate());
}

void tst_ViewImageControlPanel::defaultsAtStart()
{
    ViewImageControlPanel panel;
    QCOMPARE(panel.width(), 290);
    QCOMPARE(part<QGroupBox>(panel, "rangeGroupBox")->width(), 272);
    // Six days before Today, following the display period of 7 set in init.
    QCOMPARE(part<QDateEdit>(panel, "beginDateEdit")->date(), QDate(2016, 9, 16));
    QCOMPARE(part<QDateEdit>(panel, "endDateEdit")->date(), Today);
    QCOMPARE(part<QDateEdit>(panel, "beginDateEdit")->displayFormat(), QStringLiteral("dd MMMM yyyy"));
    // Read from the begin and end filters set in init, with a ":00" suffix on both fields.
    QCOMPARE(hours(panel), QStringLiteral("9:00-23:00"));
    QVERIFY(part<QRadioButton>(panel, "densityRadioButton")->isChecked());
    QCOMPARE(part<QPushButton>(panel, "loopButton")->toolTip(), QStringLiteral("Non-repeat (Ctrl+L)"));
    QCOMPARE(part<QPushButton>(panel, "playButton")->toolTip(), QStringLiteral("Play (Ctrl+P)"));
    QVERIFY(!part<QPushButton>(panel, "playButton")->icon().isNull());
    // No row is selected before any list arrives.
    QCOMPARE(panel.currentIndex(), -1);

    QMenu *menu = part<QMenu>(panel, "speedMenu");
    // Nine speed actions. Index i holds "X" followed by i + 1, so index 3 is X4 with the shortcut
    // Ctrl+4.
    QCOMPARE(menu->actions().size(), 9);
    QCOMPARE(menu->activeAction()->text(), QStringLiteral("X9"));
    for (QAction *a : menu->actions())
        QCOMPARE(a->isChecked(), a->text() == QLatin1String("X9"));
    // The delay in the status tip is written with a comma as the decimal separator.
    QCOMPARE(menu->actions().at(3)->statusTip(), QStringLiteral("Delay: 2,5 sec"));
    QCOMPARE(menu->actions().at(3)->shortcut(), QKeySequence(QStringLiteral("Ctrl+4")));
    QVERIFY(part<QPushButton>(panel, "speedButton")->styleSheet().endsWith(
        QStringLiteral("QPushButton:menu-indicator{image: none;}")));

    // Nothing registered: everything off, "No data".
    auto *list = part<QListWidget>(panel, "imageListWidget");
    QCOMPARE(rows(list), QStringList{"No data"});
    QVERIFY(!part<QGroupBox>(panel, "rangeGroupBox")->isEnabled());
    QVERIFY(!part<QGroupBox>(panel, "playerGroupBox")->isEnabled());
    QVERIFY(!part<QGroupBox>(panel, "dataGroupBox")->isEnabled());

    // The list's row signal is connected once although disableAll() ran during construction.
    QSignalSpy index(&panel, &ViewImageControlPanel::sendIndex);
    // The row change is expected to emit sendIndex exactly once. A second connection made during
    // construction would double the count.
    panel.setList({QStringLiteral("DN_01_160922_1230.jpg"), QStringLiteral("DN_01_160922_1240.jpg")});
    list->setCurrentRow(1);
    QCOMPARE(index.count(), 1);
}

void tst_ViewImageControlPanel::storedValuesAtStart_data()
{
    QTest::addColumn<QTime>("endTime");
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("speed");
    QTest::addColumn<QString>("shownHours");
    QTest::addColumn<bool>("trackDensity");
    QTest::addColumn<QString>("checkedSpeed");

    // "TD" checks the track-density button. Every other type, including lower-case "dn", leaves it
    // unchecked.
    QTest::newRow("day end") << QTime(23, 59) << "TD" << 4 << "9:00-23:59" << true << "X4";
    QTest::newRow("23:00") << QTime(23, 0) << "" << 1 << "9:00-23:00" << false << "X1";
    // A stored end of 00:00 is shown as 1:00. Speed 0 is out of range and falls back to X9.
    QTest::newRow("midnight") << QTime(0, 0) << "xx" << 0 << "9:00-1:00" << false << "X9";
    // Minutes of the stored end are dropped (10:30 shows as 10:00), and speed 12 is out of range,
    // so X9 is checked.
    QTest::newRow("speed 12") << QTime(10, 30) << "dn" << 12 << "9:00-10:00" << false << "X9";
}

void tst_ViewImageControlPanel::storedValuesAtStart()
{
    QFETCH(QTime, endTime);
    QFETCH(QString, type);
    QFETCH(int, speed);
    Settings *s = Settings::instance();
    s->setEndTimeFilter(endTime);
    s->setTypeFilter(type);
    s->setSpeed(speed);
    s->setLoopSwitch(false);
    ViewImageControlPanel panel;
    QTEST(hours(panel), "shownHours");
    QTEST(part<QRadioButton>(panel, "trackDensityRadioButton")->isChecked(), "trackDensity");
    QMenu *menu = part<QMenu>(panel, "speedMenu");
    QTEST(menu->activeAction()->text(), "checkedSpeed");
    int checked = 0;
    for (QAction *a : menu->actions())
        checked += a->isChecked();
    // Exactly one speed action is checked, whatever speed was stored.
    QCOMPARE(checked, 1);
    // With the loop off, the button offers to switch it on.
    QCOMPARE(part<QPushButton>(panel, "loopButton")->toolTip(), QStringLiteral("Repeat (Ctrl+L)"));
}

void tst_ViewImageControlPanel::registeredDirectoryKeepsNoData()
{
    Settings *s = Settings::instance();
    // A register whose first entry is a real path, with no current path: range and player are on,
    // data is off, and the list still says "No data".
    s->setPathList({QStringLiteral("A \\ B"), QString()});
    ViewImageControlPanel panel;
    QCOMPARE(rows(part<QListWidget>(panel, "imageListWidget")), QStringList{"No data"});
    QVERIFY(part<QGroupBox>(panel, "rangeGroupBox")->isEnabled());
    QVERIFY(part<QGroupBox>(panel, "playerGroupBox")->isEnabled());
    QVERIFY(!part<QGroupBox>(panel, "dataGroupBox")->isEnabled());
}

void tst_ViewImageControlPanel::hourPairRule()
{
    ViewImageControlPanel panel;
    auto *begin = part<QSpinBox>(panel, "beginTimeSpinBox");
    auto *end = part<QSpinBox>(panel, "endTimeSpinBox");

    // End 23:00 up twice, then down.
    panel.nextEndTime();
    // Starting at 23:00, the end's first step up reaches 23:59 and a second step leaves it there;
    // one step down from 23:59 goes to 22:00.
    QCOMPARE(hours(panel), QStringLiteral("9:00-23:59"));
    panel.nextEndTime();
    QCOMPARE(hours(panel), QStringLiteral("9:00-23:59"));
    panel.prevEndTime();
    QCOMPARE(hours(panel), QStringLiteral("9:00-22:00"));

    // Begin 22, end 23:59, end down: the end pushes the begin.
    begin->setValue(22);
    panel.nextEndTime();
    QCOMPARE(hours(panel), QStringLiteral("22:00-23:59"));
    panel.prevEndTime();
    // Lowering the end from 23:59 to 22:00 would reach the begin of 22, so the begin is pushed
    // down to 21.
    QCOMPARE(hours(panel), QStringLiteral("21:00-22:00"));

    // Begin 22 to 23 while the end is 23:00: the end becomes 23:59, and stays there.
    end->setValue(23);
    begin->setValue(22);
    QCOMPARE(hours(panel), QStringLiteral("22:00-23:00"));
    panel.nextBeginTime();
    QCOMPARE(hours(panel), QStringLiteral("23:00-23:59"));
    panel.nextBeginTime();
    panel.nextEndTime();
    QCOMPARE(hours(panel), QStringLiteral("23:00-23:59"));

    // Begin 10, end lowered onto it.
    begin->setValue(10);
    end->setValue(12);
    end->setValue(10);
    // Lowering the end onto the begin of 10 moves the begin one hour below, to 9.
    QCOMPARE(hours(panel), QStringLiteral("9:00-10:00"));
    // The begin hour raised onto the end puts the end one hour above it.
    begin->setValue(15);
    QCOMPARE(hours(panel), QStringLiteral("15:00-16:00"));
    // The bounds of the steps.
    begin->setValue(0);
    panel.prevBeginTime();
    // The begin cannot step below 0.
    QCOMPARE(begin->value(), 0);
    end->setValue(1);
    panel.prevEndTime();
    // The end cannot step below 1, so the pair stays at the smallest window, 0:00 to 1:00.
    QCOMPARE(hours(panel), QStringLiteral("0:00-1:00"));
}

void tst_ViewImageControlPanel::datePairRule()
{
    ViewImageControlPanel panel;
    auto *begin = part<QDateEdit>(panel, "beginDateEdit");
    auto *end = part<QDateEdit>(panel, "endDateEdit");
    QSignalSpy requests(&panel, &ViewImageControlPanel::setFileList);

    begin->setDate(Today);
    panel.nextBeginDate();
    QCOMPARE(begin->date(), Today);
    panel.prevEndDate();
    QCOMPARE(end->date(), Today);
    // A begin date picked after the end date is pulled back to it; the end stays.
    begin->setDate(Today.addDays(5));
    QCOMPARE(begin->date(), Today);
    QCOMPARE(end->date(), Today);
    // No other bound: both may go past today.
    panel.nextEndDate();
    panel.nextBeginDate();
    // Once the end steps past Today, the begin may follow, so today is not an upper limit.
    QCOMPARE(begin->date(), Today.addDays(1));
    QCOMPARE(end->date(), Today.addDays(1));
    panel.prevBeginDate();
    QCOMPARE(begin->date(), Today);
    // An end date picked before the begin date is set to it.
    end->setDate(Today.addDays(-3));
    QCOMPARE(end->date(), Today);
    // Editing dates makes no request.
    QCOMPARE(requests.count(), 0);
}

void tst_ViewImageControlPanel::showDefaultAndReset()
{
    Settings *s = Settings::instance();
    s->setLastDir(QStringLiteral("/images/a"));
    s->setPathList({QStringLiteral("A")});
    s->setLastPath(QStringLiteral("A"));
    ViewImageControlPanel panel;
    // Only sets the directory the panel will request. No request is sent.
    panel.saveCurrentDir(QStringLiteral("/images/b"));
    panel.setCameraList({QStringLiteral("01 Gate"), QStringLiteral("02 Door")});
    QSignalSpy requests(&panel, &ViewImageControlPanel::setFileList);

    // Show without any change stores and requests what is shown.
    s->setLastDir(QString());
    part<QPushButton>(panel, "showButton")->click();
    QCOMPARE(requests.count(), 1);
    // A request carries, in order: directory, begin date, end date, begin time, end time, type and
    // camera.
    QCOMPARE(requests.at(0), (QVariantList{QStringLiteral("/images/b"), QDate(2016, 9, 16), Today,
                                           QTime(9, 0), QTime(23, 0), QStringLiteral("DN"),
                                           QStringLiteral("01")}));
    QCOMPARE(s->lastDir(), QStringLiteral("/images/b"));
    QCOMPARE(s->beginDateFilter(), QDate(2016, 9, 16));
    QCOMPARE(s->endTimeFilter(), QTime(23, 0));

    // Reset: from the floor date to the day the program started, the whole day.
    s->setLastDir(QStringLiteral("/images/a"));
    panel.resetDateTimeFilters();
    QCOMPARE(requests.count(), 2);
    // Reset requests from the fixed floor date to StartDay over the whole day, 0:00 to 23:59.
    QCOMPARE(requests.at(1), (QVariantList{QStringLiteral("/images/b"), QDate(2015, 1, 1), StartDay,
                                           QTime(0, 0), QTime(23, 59), QStringLiteral("DN"),
                                           QStringLiteral("01")}));
    QCOMPARE(hours(panel), QStringLiteral("0:00-23:59"));
    QCOMPARE(s->beginTimeFilter(), QTime(0, 0));
    QCOMPARE(s->endTimeFilter(), QTime(23, 59));
    QCOMPARE(s->endDateFilter(), StartDay);
    QCOMPARE(s->lastDir(), QStringLiteral("/images/a"));   // not stored by reset

    // Default: the default window and hours, end suffix ":00".
    panel.setDefaultDateTimeFilters();
    QCOMPARE(requests.count(), 3);
    QCOMPARE(requests.at(2), (QVariantList{QStringLiteral("/images/b"), QDate(2016, 9, 16), Today,
                                           QTime(9, 0), QTime(23, 0), QStringLiteral("DN"),
                                           QStringLiteral("01")}));
    // The default pair shows the end with ":00" again, after reset had shown ":59".
    QCOMPARE(hours(panel), QStringLiteral("9:00-23:00"));
    QCOMPARE(s->beginDateFilter(), QDate(2016, 9, 16));
    QCOMPARE(s->endTimeFilter(), QTime(23, 0));

    // A new display period moves the default begin date, not the fields.
    s->setDisplayDataFor(3);
    panel.setDefaultBeginDate();
    // setDefaultBeginDate leaves the date field as it was.
    QCOMPARE(part<QDateEdit>(panel, "beginDateEdit")->date(), QDate(2016, 9, 16));
    panel.setDefaultDateTimeFilters();
    // With a display period of 3, the next default request starts two days before Today.
    QCOMPARE(requests.last().at(1).toDate(), QDate(2016, 9, 20));
}

void tst_ViewImageControlPanel::typeAndDirectoryRequests()
{
    ViewImageControlPanel panel;
    QSignalSpy requests(&panel, &ViewImageControlPanel::setFileList);
    Settings *s = Settings::instance();
    s->setCameraFilter(QStringLiteral("05"));

    // Before a camera list arrives the stored camera stands in; nothing is stored.
    panel.setCurrentDir(QStringLiteral("/images/c"));
    QCOMPARE(requests.count(), 1);
    QCOMPARE(requests.at(0).at(0).toString(), QStringLiteral("/images/c"));
    // Index 6 of the request is the camera, here the stored "05".
    QCOMPARE(requests.at(0).at(6).toString(), QStringLiteral("05"));
    QCOMPARE(s->lastDir(), QString());

    // The type switch checks the other button and applies it at once.
    panel.switchType();
    QCOMPARE(requests.count(), 2);
    QCOMPARE(requests.at(1).at(5).toString(), QStringLiteral("TD"));
    QCOMPARE(requests.at(1).at(6).toString(), QString());   // the box is empty
    QCOMPARE(s->typeFilter(), QStringLiteral("TD"));
    // switchType stores the directory that setCurrentDir only used for its request.
    QCOMPARE(s->lastDir(), QStringLiteral("/images/c"));
    QVERIFY(part<QRadioButton>(panel, "trackDensityRadioButton")->isChecked());
    panel.switchType();
    QCOMPARE(requests.at(2).at(5).toString(), QStringLiteral("DN"));

    // saveCurrentDir only remembers.
    panel.saveCurrentDir(QStringLiteral("/images/d"));
    QCOMPARE(requests.count(), 3);
    QCOMPARE(panel.currentDir(), QStringLiteral("/images/d"));
}

void tst_ViewImageControlPanel::cameraList()
{
    ViewImageControlPanel panel;
    auto *box = part<QComboBox>(panel, "cameraComboBox");
    QSignalSpy requests(&panel, &ViewImageControlPanel::setFileList);
    Settings *s = Settings::instance();

    // The last entry with the stored camera number wins.
    s->setCameraFilter(QStringLiteral("02"));
    panel.setCameraList({QStringLiteral("01 Gate"), QStringLiteral("02 Door"), QStringLiteral("02 Door bis"),
                         QStringLiteral("03 videocount")});
    // Entries 1 and 2 both start with "02"; the later one, at index 2, is chosen and stored as the
    // camera index.
    QCOMPARE(box->currentIndex(), 2);
    QCOMPARE(s->cameraIndex(), 2);

    // No match: the first entry.
    s->setCameraFilter(QStringLiteral("07"));
    panel.setCameraList({QStringLiteral("01 Gate"), QStringLiteral("02 Door")});
    QCOMPARE(box->currentIndex(), 0);
    QCOMPARE(s->cameraIndex(), 0);

    // Empty list: the box stays empty, index 0 stored.
    s->setCameraIndex(5);
    panel.setCameraList({});
    QCOMPARE(box->count(), 0);
    QCOMPARE(s->cameraIndex(), 0);
    // Filling the camera list never sends a request, whether the box ends up filled or empty.
    QCOMPARE(requests.count(), 0);

    // Choosing a camera stores it and requests.
    panel.saveCurrentDir(QStringLiteral("/images/e"));
    panel.setCameraList({QStringLiteral("01 Gate"), QStringLiteral("02 Door")});
    // A user choice sends a request whose camera is the first two characters of the entry text,
    // "02".
    box->setCurrentIndex(1);
    QCOMPARE(requests.count(), 1);
    QCOMPARE(requests.at(0).at(6).toString(), QStringLiteral("02"));
    QCOMPARE(s->cameraFilter(), QStringLiteral("02"));
    QCOMPARE(s->cameraIndex(), 1);
    QCOMPARE(s->lastDir(), QStringLiteral("/images/e"));
}

void tst_ViewImageControlPanel::cameraStepping()
{
    ViewImageControlPanel panel;
    auto *box = part<QComboBox>(panel, "cameraComboBox");
    QSignalSpy requests(&panel, &ViewImageControlPanel::setFileList);
    panel.setCameraList({QStringLiteral("01 A"), QStringLiteral("02 B"), QStringLiteral("03 C")});
    QCOMPARE(box->currentIndex(), 0);
    panel.prevCamera();
    QCOMPARE(box->currentIndex(), 2);
    panel.nextCamera();
    QCOMPARE(box->currentIndex(), 0);
    panel.nextCamera();
    QCOMPARE(box->currentIndex(), 1);
    // Each of the three steps sends one request.
    QCOMPARE(requests.count(), 3);
    QCOMPARE(requests.last().at(6).toString(), QStringLiteral("02"));

    panel.setCameraList({QStringLiteral("01 A")});
    panel.nextCamera();
    panel.prevCamera();
    // With one entry there is nowhere to step, so neither direction sends a request.
    QCOMPARE(requests.count(), 3);
}

void tst_ViewImageControlPanel::disableAllCases_data()
{
    QTest::addColumn<QString>("lastPath");
    QTest::addColumn<bool>("dirExists");
    QTest::addColumn<QStringList>("pathList");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("filtersOn");

    const QStringList registered = {QStringLiteral("A \\ B")};
    // With no current path the list says "No data", even though the directory exists and the
    // register is filled.
    QTest::newRow("no last path") << "" << true << registered << "No data" << false;
    // The current path is set and registered, but its directory is missing, so a missing-directory
    // message is shown instead.
    QTest::newRow("directory gone") << "A \\ B" << false << registered
                                    << "This directory does not exist" << false;
    QTest::newRow("register placeholder") << "A \\ B" << true << QStringList(QString())
                                          << "No data" << false;
    QTest::newRow("empty register") << "A \\ B" << true << QStringList() << "No data" << false;
    // Only when all three are present does the list report an empty filter result, with the range
    // box left on.
    QTest::newRow("everything present") << "A \\ B" << true << registered
                                        << "No images with preset filters" << true;
}

void tst_ViewImageControlPanel::disableAllCases()
{
    QFETCH(QString, lastPath);
    QFETCH(bool, dirExists);
    QFETCH(QStringList, pathList);
    Settings *s = Settings::instance();
    // The panel is first brought to a fully enabled state with a picture listed, so disableAll has
    // something to clear.
    s->setPathList({QStringLiteral("A \\ B")});
    ViewImageControlPanel panel;
    panel.setCameraList({QStringLiteral("01 A")});
    panel.enableAll();
    panel.setList({QStringLiteral("DN_01_160922_1230.jpg")});

    // The row's settings are applied only after construction, so they affect disableAll alone.
    s->setLastPath(lastPath);
    s->setLastDir(dirExists ? m_dir->path() : m_dir->filePath(QStringLiteral("gone")));
    s->setPathList(pathList);
    panel.disableAll();

    auto *list = part<QListWidget>(panel, "imageListWidget");
    QFETCH(QString, status);
    QCOMPARE(rows(list), QStringList{status});
    // The status row cannot be selected.
    QCOMPARE(list->selectionMode(), QAbstractItemView::NoSelection);
    QTEST(part<QGroupBox>(panel, "rangeGroupBox")->isEnabled(), "filtersOn");
    // The player waits for a list with pictures in every case.
    QVERIFY(!part<QGroupBox>(panel, "playerGroupBox")->isEnabled());
    QVERIFY(!part<QGroupBox>(panel, "dataGroupBox")->isEnabled());
    QCOMPARE(part<QComboBox>(panel, "cameraComboBox")->count(), 0);
    QVERIFY(part<QLabel>(panel, "timeLabel")->text().isEmpty());
    QVERIFY(part<QLabel>(panel, "dateLabel")->text().isEmpty());
    // The received list goes: a position sent afterwards selects nothing of it.
    QVERIFY(panel.imageList().isEmpty());
    QCOMPARE(panel.currentIndex(), -1);
    QSignalSpy index(&panel, &ViewImageControlPanel::sendIndex);
    // With the list cleared, index 0 refers to nothing, and no sendIndex follows.
    panel.setIndex(0);
    QCOMPARE(index.count(), 0);
    QVERIFY(part<QLabel>(panel, "timeLabel")->text().isEmpty());
}

void tst_ViewImageControlPanel::disableKeepsCameras()
{
    Settings::instance()->setPathList({QStringLiteral("A")});
    ViewImageControlPanel panel;
    panel.setCameraList({QStringLiteral("01 A"), QStringLiteral("02 B")});
    panel.enableAll();
    panel.setList({QStringLiteral("DN_01_160922_1230.jpg")});
    // Unlike disableAll, disable keeps the camera entries and leaves the range box enabled.
    panel.disable();
    QCOMPARE(rows(part<QListWidget>(panel, "imageListWidget")), QStringList{"No images with preset filters"});
    QVERIFY(panel.imageList().isEmpty());
    QCOMPARE(panel.currentIndex(), -1);
    QVERIFY(part<QGroupBox>(panel, "rangeGroupBox")->isEnabled());
    QVERIFY(!part<QGroupBox>(panel, "playerGroupBox")->isEnabled());
    QVERIFY(!part<QGroupBox>(panel, "dataGroupBox")->isEnabled());
    QCOMPARE(part<QComboBox>(panel, "cameraComboBox")->count(), 2);
    QVERIFY(part<QLabel>(panel, "timeLabel")->text().isEmpty());

    panel.enableAll();
    QVERIFY(part<QGroupBox>(panel, "playerGroupBox")->isEnabled());
    QVERIFY(part<QGroupBox>(panel, "dataGroupBox")->isEnabled());
    // enableAll makes rows selectable again, one at a time.
    QCOMPARE(part<QListWidget>(panel, "imageListWidget")->selectionMode(), QAbstractItemView::SingleSelection);
}

void tst_ViewImageControlPanel::marksAndLabels()
{
    ViewImageControlPanel panel;
    auto *list = part<QListWidget>(panel, "imageListWidget");
    auto *time = part<QLabel>(panel, "timeLabel");
    auto *date = part<QLabel>(panel, "dateLabel");
    QSignalSpy index(&panel, &ViewImageControlPanel::sendIndex);
    const QStringList names = {
        scheduledName(QStringLiteral("DN"), QStringLiteral("01"), at(2016, 9, 21, 12, 30)),
        listingName(QStringLiteral("DN"), QStringLiteral("01"), at(2017, 10, 3, 7, 45)),
        QStringLiteral("DN_short.jpg"),
        scheduledName(QStringLiteral("DN"), QStringLiteral("01"), at(2016, 9, 22, 8, 5)),
    };

    // setList selects row 0, gives it the grey mark and fills the labels from its name, without
    // emitting sendIndex.
    panel.setList(names);
    QCOMPARE(rows(list), names);
    QCOMPARE(list->currentRow(), 0);
    QCOMPARE(rowColour(list, 0), QColor(100, 100, 100));
    // From the scheduled name's "_hhmm" and "_yyMMdd" parts: 12:30, shown as a day.month.year
    // date.
    QCOMPARE(time->text(), QStringLiteral("Time: 12:30"));
    QCOMPARE(date->text(), QStringLiteral("Date: 21.09.2016"));
    QCOMPARE(index.count(), 0);

    // The user picks row 1 (a listing name).
    list->setCurrentRow(1);
    QCOMPARE(index.count(), 1);
    QCOMPARE(index.at(0).at(0).toInt(), 1);
    // The previously marked row turns explicitly white, while row 3, never marked, keeps no
    // background.
    QCOMPARE(rowColour(list, 0), QColor(255, 255, 255));
    QCOMPARE(rowColour(list, 1), QColor(100, 100, 100));
    QVERIFY(!rowColour(list, 3).isValid());
    // The listing name puts the time before the day, month and two-digit year, so "…_0745_031017…"
    // gives 07:45 and a 2017 date.
    QCOMPARE(time->text(), QStringLiteral("Time: 07:45"));
    QCOMPARE(date->text(), QStringLiteral("Date: 03.10.2017"));

    // A name of another length leaves both labels as they were.
    panel.setIndex(2);
    QCOMPARE(time->text(), QStringLiteral("Time: 07:45"));
    // setIndex moves the grey mark to the new row even when its name leaves the labels unchanged.
    QCOMPARE(rowColour(list, 2), QColor(100, 100, 100));
    QCOMPARE(rowColour(list, 1), QColor(255, 255, 255));
    QCOMPARE(panel.currentIndex(), 2);
    // A setIndex call from outside also emits sendIndex, so the count reaches 2.
    QCOMPARE(index.count(), 2);

    // The same index again keeps its grey mark.
    panel.setIndex(2);
    QCOMPARE(rowColour(list, 2), QColor(100, 100, 100));
}

void tst_ViewImageControlPanel::indexGuards()
{
    ViewImageControlPanel panel;
    QSignalSpy index(&panel, &ViewImageControlPanel::sendIndex);
    // Nothing listed yet: no row to mark, no crash.
    panel.setIndex(0);
    panel.setIndex(-1);
    panel.setList({});
    QCOMPARE(part<QListWidget>(panel, "imageListWidget")->count(), 0);
    panel.setIndex(0);
    panel.setList({QStringLiteral("DN_01_160922_1230.jpg")});
    // Index 1 is past the end of a one-name list, so it is ignored and row 0 stays current.
    panel.setIndex(1);
    // None of these calls, including setList, emits sendIndex.
    QCOMPARE(index.count(), 0);
    QCOMPARE(panel.currentIndex(), 0);
}

void tst_ViewImageControlPanel::speedMenu()
{
    Settings::instance()->setPathList({QStringLiteral("A")});
    ViewImageControlPanel panel;
    QMenu *menu = part<QMenu>(panel, "speedMenu");
    QSignalSpy speed(&panel, &ViewImageControlPanel::sendSpeed);
    // Index 3 is the X4 action, as in defaultsAtStart.
    QAction *x4 = menu->actions().at(3);
    x4->trigger();
    QCOMPARE(speed.count(), 1);
    // The triggered action sends its speed and stores it, and only that action is checked
    // afterwards.
    QCOMPARE(speed.at(0).at(0).toInt(), 4);
    QCOMPARE(Settings::instance()->speed(), 4);
    for (QAction *a : menu->actions())
        QCOMPARE(a->isChecked(), a == x4);
    // The same action again: one more request, and it stays checked.
    x4->trigger();
    QCOMPARE(speed.count(), 2);
    QCOMPARE(speed.at(1).at(0).toInt(), 4);
    QVERIFY(x4->isChecked());
}

void tst_ViewImageControlPanel::loopAndPlayButtons()
{
    ViewImageControlPanel panel;
    Order order(&panel);
    auto *loop = part<QPushButton>(panel, "loopButton");
    auto *play = part<QPushButton>(panel, "playButton");

    // Starts from the loop being on, as set in init. After the switch, the tooltip offers to turn
    // repeat back on.
    panel.switchLoop();
    QCOMPARE(Settings::instance()->loopSwitch(), false);
    QCOMPARE(loop->toolTip(), QStringLiteral("Repeat (Ctrl+L)"));
    panel.switchLoop();
    QCOMPARE(Settings::instance()->loopSwitch(), true);
    QCOMPARE(loop->toolTip(), QStringLiteral("Non-repeat (Ctrl+L)"));

    panel.stopSlideShow();   // nothing runs: nothing happens
    panel.switchSlideShow();
    QCOMPARE(play->toolTip(), QStringLiteral("Stop (Ctrl+P)"));
    // The int overload stops a running slide show and restores the play tooltip.
    panel.stopSlideShow(3);
    QCOMPARE(play->toolTip(), QStringLiteral("Play (Ctrl+P)"));
    panel.stopSlideShow();
    QCOMPARE(order.events, (QStringList{"loop", "loop", "play", "stop"}));
}

void tst_ViewImageControlPanel::shortcutsByKeys()
{
    Settings *s = Settings::instance();
    s->setPathList({QStringLiteral("A")});
    s->setLastPath(QStringLiteral("A"));
    s->setLastDir(m_dir->path());
    ViewImageControlPanel panel;
    panel.setCameraList({QStringLiteral("01 A"), QStringLiteral("02 B")});
    // Shortcuts only fire in the active window, so the test waits for activation before sending
    // keys.
    panel.show();
    QApplication::setActiveWindow(&panel);
    QVERIFY(QTest::qWaitForWindowActive(&panel));
    Order order(&panel);

    const auto key = [&panel](Qt::Key k, Qt::KeyboardModifiers m) { QTest::keyClick(&panel, k, m); };
    // Ctrl+C steps to the next camera and Ctrl+Shift+C steps back.
    key(Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(part<QComboBox>(panel, "cameraComboBox")->currentIndex(), 1);
    key(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(part<QComboBox>(panel, "cameraComboBox")->currentIndex(), 0);
    key(Qt::Key_T, Qt::ControlModifier);
    QVERIFY(part<QRadioButton>(panel, "trackDensityRadioButton")->isChecked());
    // Alt+Up raises the begin hour, and Alt+Shift+Down lowers the end hour.
    key(Qt::Key_Up, Qt::AltModifier);
    QCOMPARE(hours(panel), QStringLiteral("10:00-23:00"));
    key(Qt::Key_Down, Qt::AltModifier | Qt::ShiftModifier);
    QCOMPARE(hours(panel), QStringLiteral("10:00-22:00"));
    // Ctrl+Down moves the begin date one day earlier, to seven days before Today. Ctrl+Shift+Up
    // moves the end date one day later.
    key(Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(part<QDateEdit>(panel, "beginDateEdit")->date(), QDate(2016, 9, 15));
    key(Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(part<QDateEdit>(panel, "endDateEdit")->date(), Today.addDays(1));
    // Ctrl+R resets the whole day, and Ctrl+D returns to the default hours.
    key(Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(hours(panel), QStringLiteral("0:00-23:59"));
    key(Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(hours(panel), QStringLiteral("9:00-23:00"));
    key(Qt::Key_4, Qt::ControlModifier);
    QCOMPARE(s->speed(), 4);
    key(Qt::Key_L, Qt::ControlModifier);
    // Polls until the loop switch changes, up to Qt Test's default timeout.
    QTRY_COMPARE(s->loopSwitch(), false);

    // Every key but the speeds says pressed() before its own work.
    const QStringList expectedStart = {"pressed", "request",          // Ctrl+C
                                       "pressed", "request",          // Ctrl+Shift+C
                                       "pressed", "request",          // Ctrl+T
                                       "pressed", "pressed(int)"};    // Alt+Up
    QCOMPARE(order.events.mid(0, expectedStart.size()), expectedStart);
    QVERIFY(order.events.contains(QStringLiteral("speed 4")));
    const int speedAt = order.events.indexOf(QStringLiteral("speed 4"));
    QVERIFY(order.events.at(speedAt - 1) == QLatin1String("request"));   // no pressed() for Ctrl+4
    // Ctrl+L ends the sequence with pressed() followed by the loop switch.
    QCOMPARE(order.events.mid(order.events.size() - 2), (QStringList{"pressed", "loop"}));
}

void tst_ViewImageControlPanel::pressedPrecedesSlots()
{
    Settings::instance()->setPathList({QStringLiteral("A")});
    ViewImageControlPanel panel;
    panel.setCameraList({QStringLiteral("01 A"), QStringLiteral("02 B")});
    panel.enableAll();
    panel.setList({QStringLiteral("DN_01_160922_1230.jpg"), QStringLiteral("DN_01_160922_1240.jpg")});
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    Order order(&panel);

    part<QPushButton>(panel, "showButton")->click();
    part<QRadioButton>(panel, "trackDensityRadioButton")->click();
    part<QPushButton>(panel, "nextButton")->click();
    part<QPushButton>(panel, "prevButton")->click();
    part<QPushButton>(panel, "playButton")->click();
    // Each click emits pressed() first. Show and the type radio button then request a list, and
    // the player buttons emit their own signals.
    QCOMPARE(order.events, (QStringList{"pressed", "request", "pressed", "request", "pressed", "next",
                                        "pressed", "prev", "pressed", "play"}));

    order.events.clear();
    part<QDateEdit>(panel, "beginDateEdit")->setDate(Today.addDays(-2));
    part<QSpinBox>(panel, "beginTimeSpinBox")->setValue(11);
    // The speed menu emits pressed() when it is about to show.
    emit part<QMenu>(panel, "speedMenu")->aboutToShow();
    // The date edit and the hour field each report with their own overload.
    QCOMPARE(order.events, (QStringList{"pressed(QDate)", "pressed(int)", "pressed"}));

    order.events.clear();
    auto *list = part<QListWidget>(panel, "imageListWidget");
    const QRect row1 = list->visualItemRect(list->item(1));
    // A real mouse click on row 1 goes through the pressed(QModelIndex) path and makes row 1
    // current.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row1.center());
    QVERIFY(order.events.contains(QStringLiteral("pressed(QModelIndex)")));
    QCOMPARE(panel.currentIndex(), 1);

    // Choosing a camera in the box: pressed(int) for the activation.
    order.events.clear();
    auto *box = part<QComboBox>(panel, "cameraComboBox");
    emit box->activated(1);
    QCOMPARE(order.events, QStringList{"pressed(int)"});
}

void tst_ViewImageControlPanel::eventFilterReportsPresses()
{
    ViewImageControlPanel panel;
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QSignalSpy pressed(&panel, qOverload<>(&ViewImageControlPanel::pressed));
    auto *group = part<QGroupBox>(panel, "playerGroupBox");
    // A press on the player group reaches the panel's event filter, which emits pressed().
    QTest::mousePress(group, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    QTest::mouseRelease(group, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    QCOMPARE(pressed.count(), 1);
    // The press is not swallowed.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // Calling the filter directly returns false, so the event goes on to its target, and pressed()
    // is emitted again.
    QVERIFY(!panel.eventFilter(group, &press));
    QCOMPARE(pressed.count(), 2);
}

void tst_ViewImageControlPanel::withImageList()
{
    // The panel and the image list wired as the main window wires them.
    for (int minute = 0; minute < 30; minute += 10)
        writeFile(m_dir->filePath(scheduledName(QStringLiteral("DN"), QStringLiteral("01"),
                                                at(2016, 9, 22, 12, minute))), jpeg());
    Settings *s = Settings::instance();
    s->setPathList({QStringLiteral("A")});
    s->setLastPath(QStringLiteral("A"));
    s->setLastDir(m_dir->path());
    ViewImageControlPanel panel;
    Order order(&panel);   // sees each signal before the image list does
    ViewImageManager manager;
    // All connections are direct and both objects live on this thread, so each request is answered
    // before the call that caused it returns.
    connect(&panel, &ViewImageControlPanel::setFileList, &manager, &ViewImageManager::setFileList);
    connect(&panel, &ViewImageControlPanel::sendIndex, &manager, &ViewImageManager::setIndex);
    connect(&panel, &ViewImageControlPanel::loopSwitched, &manager, &ViewImageManager::switchLoop);
    connect(&panel, &ViewImageControlPanel::prevImage, &manager, &ViewImageManager::decIndex);
    connect(&panel, &ViewImageControlPanel::slideShowSwitched, &manager, &ViewImageManager::switchSlideShow);
    connect(&panel, &ViewImageControlPanel::nextImage, &manager, &ViewImageManager::incIndex);
    connect(&panel, &ViewImageControlPanel::sendSpeed, &manager, &ViewImageManager::setInterval);
    connect(&manager, &ViewImageManager::fileListIsEmpty, &panel, &ViewImageControlPanel::disableAll);
    connect(&manager, &ViewImageManager::sendCameraList, &panel, &ViewImageControlPanel::setCameraList);
    connect(&manager, &ViewImageManager::sendFilteredList, &panel, &ViewImageControlPanel::setList);
    connect(&manager, &ViewImageManager::dirIsNotExists, &panel, &ViewImageControlPanel::disableAll);
    connect(&manager, &ViewImageManager::filteredListIsEmpty, &panel, &ViewImageControlPanel::disable);
    connect(&manager, &ViewImageManager::filteredListIsNotEmpty, &panel, &ViewImageControlPanel::enableAll);
    connect(&manager, &ViewImageManager::sendIndex, &panel, qOverload<int>(&ViewImageControlPanel::setIndex));
    connect(&manager, &ViewImageManager::slideShowStop, &panel, qOverload<>(&ViewImageControlPanel::stopSlideShow));

    // The list is checked straight after this call, since the manager answers the request within
    // it.
    panel.setCurrentDir(m_dir->path());
    auto *list = part<QListWidget>(panel, "imageListWidget");
    QCOMPARE(list->count(), 3);
    QCOMPARE(part<QComboBox>(panel, "cameraComboBox")->currentText(), QStringLiteral("01 videocount"));
    QVERIFY(part<QGroupBox>(panel, "dataGroupBox")->isEnabled());

    // Next at the last picture with repeat off: the same index comes back, the row stays grey.
    panel.switchLoop();
    panel.setIndex(2);
    QSignalSpy indexes(&panel, &ViewImageControlPanel::sendIndex);
    // At the last row with repeat off, the manager sends back the same index 2, and the grey mark
    // stays on row 2.
    panel.setNext();
    QCOMPARE(indexes.count(), 1);
    QCOMPARE(indexes.at(0).at(0).toInt(), 2);
    QCOMPARE(rowColour(list, 2), QColor(100, 100, 100));
    QCOMPARE(manager.index(), 2);

    // Play at the last picture without repeat: refused at once, the button is back to play.
    order.events.clear();
    panel.switchSlideShow();
    // The manager refuses at once through slideShowStop, so a stop follows the play in the
    // recorded events.
    QCOMPARE(order.events, (QStringList{"play", "stop"}));
    QVERIFY(!panel.isSlideShowOn());
    QCOMPARE(part<QPushButton>(panel, "playButton")->toolTip(), QStringLiteral("Play (Ctrl+P)"));

    // A type without pictures: "No images with preset filters", cameras kept.
    part<QRadioButton>(panel, "trackDensityRadioButton")->click();
    QCOMPARE(rows(list), QStringList{"No images with preset filters"});
    QVERIFY(!part<QGroupBox>(panel, "playerGroupBox")->isEnabled());
}

// The mirror renames the folder on view, in its own thread: the viewer's current folder and
// its next picture are read from the new place, without choosing the row again.
void tst_ViewImageControlPanel::followsFolderMovedByMirror()
{
    const QString root = m_dir->path() + QLatin1Char('/');
    const QString from = root + QStringLiteral("old");
    const QString to = root + QString::fromUtf8("Вход");
    QVERIFY(QDir().mkpath(from));
    for (int minute = 0; minute < 30; minute += 10)
        writeFile(from + QLatin1Char('/') + scheduledName(QStringLiteral("DN"), QStringLiteral("01"),
                                                           at(2016, 9, 22, 12, minute)), jpeg());
    Settings *s = Settings::instance();
    // The folder lives under the viewer's image root, and the register holds its old path as the
    // current directory.
    s->setViewImageDir(root);
    s->setDirList({QDir::toNativeSeparators(from)});
    s->setPathList({QStringLiteral("A")});
    s->setLastPath(QStringLiteral("A"));
    s->setLastDir(QDir::toNativeSeparators(from));
    ViewImageControlPanel panel;
    ViewImageManager manager;
    connect(&panel, &ViewImageControlPanel::setFileList, &manager, &ViewImageManager::setFileList);
    connect(&panel, &ViewImageControlPanel::nextImage, &manager, &ViewImageManager::incIndex);
    connect(&manager, &ViewImageManager::sendFilteredList, &panel, &ViewImageControlPanel::setList);
    panel.setCurrentDir(QDir::toNativeSeparators(from));
    QCOMPARE(manager.filteredList().size(), 3);

    // The folder is renamed on disk first, and then moveFolder is run in another thread.
    QVERIFY(QDir().rename(from, to));
    std::thread mirror([&] { ImageFolderMap::moveFolder(from, to, Qt::CaseSensitive); });
    mirror.join();
    // Delivers whatever events the other thread posted to this thread's objects, before lastDir
    // and currentDir are read.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(s->lastDir(), QDir::toNativeSeparators(to));
    QCOMPARE(panel.currentDir(), QDir::toNativeSeparators(to));

    QSignalSpy pixmaps(&manager, &ViewImageManager::sendPixmap);
    panel.setNext();
    // The next picture is loaded from the new folder without selecting the row again.
    QCOMPARE(pixmaps.count(), 1);
    QVERIFY(!pixmaps.at(0).at(0).value<QPixmap>().isNull());
    QCOMPARE(manager.index(), 1);
    // The filtered list's entries now point into the renamed folder.
    QCOMPARE(QFileInfo(manager.filteredList().at(1).filePath()).absolutePath(), to);

    // A new filter lists the folder where it is now.
    QSignalSpy requests(&panel, &ViewImageControlPanel::setFileList);
    panel.setTypeFilter();
    QCOMPARE(requests.count(), 1);
    QCOMPARE(requests.at(0).at(0).toString(), QDir::toNativeSeparators(to));
    QCOMPARE(manager.filteredList().size(), 3);
}

void tst_ViewImageControlPanel::englishTexts()
{
    QTranslator translator;
    // Loads an English translation from the application's resources; the panel built after this
    // uses it.
    QVERIFY(translator.load(QStringLiteral(":/qt_en.qm")));
    QCoreApplication::installTranslator(&translator);
    ViewImageControlPanel panel;
    QCOMPARE(part<QLabel>(panel, "beginTimeLabel")->toolTip(),
             QStringLiteral("Previous hour: Alt+Down\nNext hour:Alt+Up"));
    QCOMPARE(part<QLabel>(panel, "timeSpanLabel")->text(), QStringLiteral("Time Span:"));
    QCOMPARE(part<QPushButton>(panel, "nextButton")->toolTip(), QStringLiteral("Next Image(Ctrl+Right)"));
    // The two blanks before "sec" are part of the translated text.
    QCOMPARE(part<QMenu>(panel, "speedMenu")->actions().at(0)->statusTip(), QStringLiteral("Delay: 5  sec"));
    // Removed before the Russian file is loaded into the same translator object.
    QCoreApplication::removeTranslator(&translator);

    QVERIFY(translator.load(QStringLiteral(":/qt_ru.qm")));
    QCoreApplication::installTranslator(&translator);
    ViewImageControlPanel russian;
    QCOMPARE(part<QLabel>(russian, "timeSpanLabel")->text(), QStringLiteral("Интервал:"));
    QCOMPARE(part<QGroupBox>(russian, "rangeGroupBox")->title(), QStringLiteral("Диапазон"));
    QCOMPARE(rows(part<QListWidget>(russian, "imageListWidget")), QStringList{"Нет данных"});
    QCoreApplication::removeTranslator(&translator);
}

void tst_ViewImageControlPanel::screenshots()
{
    const QString dir = TestEnv::binaryDir() + QStringLiteral("/screenshots");
    QVERIFY(QDir().mkpath(dir));
    for (const QString &language : {QStringLiteral("en"), QStringLiteral("ru")}) {
        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral(":/qt_%1.qm").arg(language)));
        QCoreApplication::installTranslator(&translator);
        // The default locale follows the language, so the date fields' month names match the
        // screenshot's language.
        QLocale::setDefault(QLocale(language == QLatin1String("ru") ? QLocale::Russian : QLocale::English));

        // The placeholder register gives the "No data" screen.
        Settings::instance()->setPathList(QStringList(QString()));
        ViewImageControlPanel empty;
        empty.show();
        QVERIFY(QTest::qWaitForWindowExposed(&empty));
        QVERIFY(empty.grab().save(dir + QStringLiteral("/viewimagecontrolpanel-nodata-%1.png").arg(language)));

        Settings::instance()->setPathList({QStringLiteral("A")});
        ViewImageControlPanel panel;
        panel.setCameraList({QStringLiteral("01 Entrance"), QStringLiteral("02 videocount")});
        panel.enableAll();
        QStringList names;
        for (int minute = 0; minute < 60; minute += 10)
            names << scheduledName(QStringLiteral("DN"), QStringLiteral("01"), at(2016, 9, 22, 12, minute));
        panel.setList(names);
        // Row 2 carries the grey mark in the list screenshot.
        panel.setIndex(2);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QVERIFY(panel.grab().save(dir + QStringLiteral("/viewimagecontrolpanel-list-%1.png").arg(language)));
        QCoreApplication::removeTranslator(&translator);
    }
    // Restores the C locale after the last language.
    QLocale::setDefault(QLocale::c());
}

// The panel is a widget, so the full application object is required.
QTEST_MAIN(tst_ViewImageControlPanel)
#include "tst_viewimagecontrolpanel.moc"
