/*
 * Builds the viewer's side panel of three groups (range filters, player buttons, picture list) and
 * fills it from the settings in readInitialValues() before makeConnections() wires it, so initial
 * values run no slot. Each filter change stores what it changes in the settings and emits
 * setFileList() with the shown dates, hours, type and camera for m_currentDir; lists come back
 * through setList() and setCameraList(). User activity emits pressed() before its slot runs. The
 * list-row and camera-box connections are dropped while the panel refills those widgets, so its
 * own changes do not come back as selections.
 */
#include "viewimagecontrolpanel.h"

#include "imagename.h"
#include "resourceinit.h"
#include "settings.h"
#include "viewerclock.h"
#include "viewimagetree.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The earliest begin date of the reset command.
const QDate filterFloorDate(2015, 1, 1);

// The hour boxes' suffix carries the minutes: shownBeginTime() and shownEndTime() read its last
// two characters, so ":00" gives minute 0 and ":59" turns hour 23 into 23:59.
const QString FullHourSuffix = QStringLiteral(":00");
const QString DayEndSuffix = QStringLiteral(":59");

// The constructor calls initVistrellaResources() before any button is built with one of these
// paths.
const QString NonRepeatIcon = QStringLiteral(":/images/non-repeatButton.ico");
const QString RepeatIcon = QStringLiteral(":/images/repeatButton.ico");
const QString PrevIcon = QStringLiteral(":/images/prevButton.ico");
const QString PlayIcon = QStringLiteral(":/images/playButton.ico");
const QString StopIcon = QStringLiteral(":/images/stopButton.ico");
const QString NextIcon = QStringLiteral(":/images/nextButton.ico");
const QString SpeedIcon = QStringLiteral(":/images/speedButton.ico");

const QString PlayerButtonStyle = QStringLiteral(
    "QPushButton{border-radius: 2px transparent;border-right: 2px transparent;"
    "border-left: 2px transparent;}QPushButton:hover{background-color: rgb(192,192,192);} "
    "QPushButton:pressed{background-color: rgb(100,175,255);}");
// Adds to the player style the removal of the menu-indicator arrow that a button with a menu
// draws.
const QString SpeedButtonStyle = PlayerButtonStyle + QStringLiteral("QPushButton:menu-indicator{image: none;}");

// The background of the row of the shown picture; setIndex() paints the row left behind with
// FormerRowColor.
const QColor CurrentRowColor(100, 100, 100);
const QColor FormerRowColor(255, 255, 255);

// A settings list without entries: empty, or holding one empty string.
bool hasNoEntries(const QStringList &list)
{
    return list.isEmpty() || (list.size() == 1 && list.first().isEmpty());
}

// Fixed to the width its text needs when made, so a label column does not grow when the group has
// room to spare.
QLabel *fixedWidthLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFixedWidth(label->sizeHint().width());
    return label;
}

// StrongFocus takes focus by tab and by click; "MMMM" shows the month's full name.
QDateEdit *filterDateEdit(QWidget *parent)
{
    auto *edit = new QDateEdit(parent);
    edit->setFocusPolicy(Qt::StrongFocus);
    edit->setDisplayFormat(QStringLiteral("dd MMMM yyyy"));
    edit->setCalendarPopup(true);
    return edit;
}

// The box starts with the ":00" suffix; callers give 0..23 for the begin hour and 1..24 for the
// end hour, so begin below end always has room.
QSpinBox *hourSpinBox(int minimum, int maximum, QWidget *parent)
{
    auto *spinBox = new QSpinBox(parent);
    spinBox->setFocusPolicy(Qt::StrongFocus);
    spinBox->setSuffix(FullHourSuffix);
    spinBox->setRange(minimum, maximum);
    return spinBox;
}

// A button of exactly 32 by 32; its shortcut clicks it, so the key runs the same relays and slots
// as a click.
QPushButton *playerButton(const QString &icon, const QKeySequence &key, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setIcon(QIcon(icon));
    button->setIconSize(QSize(32, 32));
    button->setMinimumSize(32, 32);
    button->setMaximumSize(32, 32);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setShortcut(key);
    button->setStyleSheet(PlayerButtonStyle);
    return button;
}

// Two vertical boxes side by side.
QHBoxLayout *columns(QLayoutItem *left0, QLayoutItem *left1, QLayoutItem *right0, QLayoutItem *right1)
{
    auto *left = new QVBoxLayout;
    left->addItem(left0);
    left->addItem(left1);
    auto *right = new QVBoxLayout;
    right->addItem(right0);
    right->addItem(right1);
    // addLayout makes the row the parent of both boxes; the row has none until the caller adds it,
    // here with addRow.
    auto *row = new QHBoxLayout;
    row->addLayout(left);
    row->addLayout(right);
    return row;
}

// A bare widget goes into columns(), which takes layout items; the box that receives the item owns
// it.
QLayoutItem *item(QWidget *widget)
{
    return new QWidgetItem(widget);
}

} // namespace

ViewImageControlPanel::ViewImageControlPanel(QWidget *parent)
    : QWidget(parent)
{
    // Comes before any group is built, as buildPlayerGroup() makes icons from the resource paths
    // above.
    initVistrellaResources();
    m_settings = Settings::instance();
    // Loaded before readInitialValues() reads the stored filters, switches and directory list.
    m_settings->load();
    setMouseTracking(true);

    // The layout code below needs the range group's widgets, and makeConnections() needs the
    // shortcuts.
    buildRangeGroup();
    buildShortcuts();

    // Rows from top: the two dates, the time span label, the two hours, then type and camera, then
    // the Show button.
    auto *rangeLayout = new QFormLayout(m_rangeGroupBox);
    rangeLayout->addRow(columns(item(m_beginDateLabel), item(m_endDateLabel),
                                item(m_beginDateEdit), item(m_endDateEdit)));
    rangeLayout->addRow(m_timeSpanLabel);
    rangeLayout->addRow(columns(item(m_beginTimeLabel), item(m_endTimeLabel),
                                item(m_beginTimeSpinBox), item(m_endTimeSpinBox)));
    auto *typeButtons = new QHBoxLayout;
    typeButtons->addWidget(m_densityRadioButton, 0, Qt::AlignCenter);
    typeButtons->addWidget(m_trackDensityRadioButton, 0, Qt::AlignCenter);
    auto *typeRight = new QVBoxLayout;
    typeRight->addLayout(typeButtons);
    typeRight->addWidget(m_cameraComboBox);
    auto *typeLeft = new QVBoxLayout;
    typeLeft->addWidget(m_typeLabel);
    typeLeft->addWidget(m_cameraLabel);
    auto *typeRow = new QHBoxLayout;
    typeRow->addLayout(typeLeft);
    typeRow->addLayout(typeRight);
    rangeLayout->addRow(typeRow);
    rangeLayout->addRow(m_showButton);
    m_rangeGroupBox->setFixedWidth(GroupWidth);

    // Both groups must exist before the panel layout takes them and before readInitialValues()
    // sets their buttons and menu.
    buildPlayerGroup();
    buildDataGroup();

    auto *panelLayout = new QVBoxLayout(this);
    panelLayout->addWidget(m_rangeGroupBox);
    panelLayout->addWidget(m_playerGroupBox);
    panelLayout->addWidget(m_dataGroupBox);
    setFixedWidth(PanelWidth);

    // Values set before any connection exist emit dateChanged and valueChanged to no one, so they
    // neither relay pressed() nor run the edit rules or a list request.
    readInitialValues();
    makeConnections();
    // Keeps m_currentDir on the folder after the image mirror moves it; emitted from another
    // thread, the call arrives through this panel's event loop.
    connect(ViewImageTree::MirrorEvents::instance(), &ViewImageTree::MirrorEvents::moved, this,
            &ViewImageControlPanel::followMovedFolder);

    // A press anywhere on a group reaches pressed().
    for (QObject *child : children()) {
        // Only direct children are filtered: QShortcut objects are no widgets and drop out, and a
        // child that is a window of its own is skipped.
        if (auto *widget = qobject_cast<QWidget *>(child); widget && !widget->isWindow())
            widget->installEventFilter(this);
    }
}

ViewImageControlPanel::~ViewImageControlPanel() = default;

void ViewImageControlPanel::buildRangeGroup()
{
    m_rangeGroupBox = new QGroupBox(tr("Range"), this);
    m_rangeGroupBox->setObjectName(QStringLiteral("rangeGroupBox"));
    m_rangeGroupBox->setToolTip(tr("Set datetime filters (Ctrl+S)\nDefault datetime filters (Ctrl+D)\nReset datetime filters (Ctrl+R)"));

    // Label and edit share one tooltip naming the shortcuts from buildShortcuts() that step this
    // date.
    const QString beginDateTip = tr("Previous day: Ctrl+Down\nNext day:Ctrl+Up");
    const QString endDateTip = tr("Previous day: Ctrl+Shift+Down\nNext day:Ctrl+Shift+Up");
    m_beginDateLabel = fixedWidthLabel(tr("From:"), m_rangeGroupBox);
    m_beginDateLabel->setObjectName(QStringLiteral("beginDateLabel"));
    m_beginDateLabel->setToolTip(beginDateTip);
    m_endDateLabel = fixedWidthLabel(tr("To:"), m_rangeGroupBox);
    m_endDateLabel->setObjectName(QStringLiteral("endDateLabel"));
    m_endDateLabel->setToolTip(endDateTip);
    m_beginDateEdit = filterDateEdit(m_rangeGroupBox);
    m_beginDateEdit->setObjectName(QStringLiteral("beginDateEdit"));
    m_beginDateEdit->setToolTip(beginDateTip);
    m_endDateEdit = filterDateEdit(m_rangeGroupBox);
    m_endDateEdit->setObjectName(QStringLiteral("endDateEdit"));
    m_endDateEdit->setToolTip(endDateTip);

    m_timeSpanLabel = new QLabel(tr("Time span:"), m_rangeGroupBox);
    m_timeSpanLabel->setObjectName(QStringLiteral("timeSpanLabel"));
    m_timeSpanLabel->setToolTip(tr("Set datetime filters: Ctrl+S\nSet default datetime filters: Ctrl+D\nReset datetime filter: Ctrl+R"));

    const QString beginTimeTip = tr("Previous hour: Alt+Down\nNext hour:Alt+Up");
    const QString endTimeTip = tr("Previous hour: Alt+Shift+Down\nNext hour:Alt+Shift+Up");
    m_beginTimeLabel = fixedWidthLabel(tr("From:"), m_rangeGroupBox);
    m_beginTimeLabel->setObjectName(QStringLiteral("beginTimeLabel"));
    m_beginTimeLabel->setToolTip(beginTimeTip);
    m_endTimeLabel = fixedWidthLabel(tr("To:"), m_rangeGroupBox);
    m_endTimeLabel->setObjectName(QStringLiteral("endTimeLabel"));
    m_endTimeLabel->setToolTip(endTimeTip);
    m_beginTimeSpinBox = hourSpinBox(0, 23, m_rangeGroupBox);
    m_beginTimeSpinBox->setObjectName(QStringLiteral("beginTimeSpinBox"));
    m_beginTimeSpinBox->setToolTip(beginTimeTip);
    // The end box reaches 24 so that stepping past 23 is possible; editEndTime() turns 24 into 23
    // with ":59" at once.
    m_endTimeSpinBox = hourSpinBox(1, 24, m_rangeGroupBox);
    m_endTimeSpinBox->setObjectName(QStringLiteral("endTimeSpinBox"));
    m_endTimeSpinBox->setToolTip(endTimeTip);

    m_showButton = new QPushButton(tr("Show"), m_rangeGroupBox);
    m_showButton->setObjectName(QStringLiteral("showButton"));
    m_showButton->setFocusPolicy(Qt::StrongFocus);
    // Ctrl+S clicks the button, which relays pressed() and then runs setDateTimeFilters().
    m_showButton->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    m_showButton->setToolTip(tr("Set datetime filters (Ctrl+S)"));

    const QString typeTip = tr("Change type: Ctrl+T");
    m_typeLabel = new QLabel(tr("Type:"), m_rangeGroupBox);
    m_typeLabel->setObjectName(QStringLiteral("typeLabel"));
    m_typeLabel->setToolTip(typeTip);
    m_densityRadioButton = new QRadioButton(tr("Density"), m_rangeGroupBox);
    m_densityRadioButton->setObjectName(QStringLiteral("densityRadioButton"));
    m_densityRadioButton->setFocusPolicy(Qt::StrongFocus);
    m_densityRadioButton->setToolTip(typeTip);
    m_trackDensityRadioButton = new QRadioButton(tr("Trackdensity"), m_rangeGroupBox);
    m_trackDensityRadioButton->setObjectName(QStringLiteral("trackDensityRadioButton"));
    m_trackDensityRadioButton->setFocusPolicy(Qt::StrongFocus);
    m_trackDensityRadioButton->setToolTip(typeTip);

    const QString cameraTip = tr("Previous camera: Ctrl+Shift+C\nNext camera: Ctrl+C");
    m_cameraLabel = new QLabel(tr("Camera:"), m_rangeGroupBox);
    m_cameraLabel->setObjectName(QStringLiteral("cameraLabel"));
    m_cameraLabel->setToolTip(cameraTip);
    m_cameraComboBox = new QComboBox(m_rangeGroupBox);
    m_cameraComboBox->setObjectName(QStringLiteral("cameraComboBox"));
    // Entries come only from setCameraList(); the first two characters of an entry are its camera
    // number (shownCamera()).
    m_cameraComboBox->setEditable(false);
    m_cameraComboBox->setToolTip(cameraTip);
}

void ViewImageControlPanel::buildShortcuts()
{
    const auto shortcut = [this](const char *key, const char *name) {
        auto *s = new QShortcut(QKeySequence(QString::fromLatin1(key)), this);
        // WindowShortcut fires whenever the panel's window is active, not only when the panel
        // holds focus.
        s->setContext(Qt::WindowShortcut);
        s->setObjectName(QString::fromLatin1(name));
        return s;
    };
    m_defaultFiltersShortcut = shortcut("Ctrl+D", "defaultFiltersShortcut");
    m_resetFiltersShortcut = shortcut("Ctrl+R", "resetFiltersShortcut");
    m_prevBeginDateShortcut = shortcut("Ctrl+Down", "prevBeginDateShortcut");
    m_nextBeginDateShortcut = shortcut("Ctrl+Up", "nextBeginDateShortcut");
    m_prevEndDateShortcut = shortcut("Ctrl+Shift+Down", "prevEndDateShortcut");
    m_nextEndDateShortcut = shortcut("Ctrl+Shift+Up", "nextEndDateShortcut");
    m_prevBeginTimeShortcut = shortcut("Alt+Down", "prevBeginTimeShortcut");
    m_nextBeginTimeShortcut = shortcut("Alt+Up", "nextBeginTimeShortcut");
    m_prevEndTimeShortcut = shortcut("Alt+Shift+Down", "prevEndTimeShortcut");
    m_nextEndTimeShortcut = shortcut("Alt+Shift+Up", "nextEndTimeShortcut");
    m_switchTypeShortcut = shortcut("Ctrl+T", "switchTypeShortcut");
    m_prevCameraShortcut = shortcut("Ctrl+Shift+C", "prevCameraShortcut");
    m_nextCameraShortcut = shortcut("Ctrl+C", "nextCameraShortcut");
}

void ViewImageControlPanel::buildPlayerGroup()
{
    m_playerGroupBox = new QGroupBox(this);
    m_playerGroupBox->setObjectName(QStringLiteral("playerGroupBox"));
    m_playerGroupBox->setMouseTracking(true);

    // Starts with the non-repeat icon; readInitialValues() calls showLoopState(), which sets the
    // icon and tooltip that match the stored switch.
    m_loopButton = playerButton(NonRepeatIcon, QKeySequence(QStringLiteral("Ctrl+L")), m_playerGroupBox);
    m_loopButton->setObjectName(QStringLiteral("loopButton"));
    m_loopButton->setToolTip(tr("Non-repeat (Ctrl+L)"));
    m_prevButton = playerButton(PrevIcon, QKeySequence(QStringLiteral("Ctrl+Left")), m_playerGroupBox);
    m_prevButton->setObjectName(QStringLiteral("prevButton"));
    m_prevButton->setFlat(true);
    m_prevButton->setToolTip(tr("Previous image (Ctrl+Left)"));
    m_playButton = playerButton(PlayIcon, QKeySequence(QStringLiteral("Ctrl+P")), m_playerGroupBox);
    m_playButton->setObjectName(QStringLiteral("playButton"));
    m_playButton->setFlat(true);
    m_playButton->setToolTip(tr("Play (Ctrl+P)"));
    m_nextButton = playerButton(NextIcon, QKeySequence(QStringLiteral("Ctrl+Right")), m_playerGroupBox);
    m_nextButton->setObjectName(QStringLiteral("nextButton"));
    m_nextButton->setFlat(true);
    m_nextButton->setToolTip(tr("Next image (Ctrl+Right)"));
    m_speedButton = playerButton(SpeedIcon, QKeySequence(QStringLiteral("Ctrl+X")), m_playerGroupBox);
    m_speedButton->setObjectName(QStringLiteral("speedButton"));
    m_speedButton->setFlat(true);
    m_speedButton->setStyleSheet(SpeedButtonStyle);
    m_speedButton->setToolTip(tr("Change speed (Ctrl+X)"));

    m_speedMenu = new QMenu(m_speedButton);
    m_speedMenu->setObjectName(QStringLiteral("speedMenu"));
    // Actions "X1" to "X9" on Ctrl+1 to Ctrl+9; setSpeed() reads the speed from the last character
    // of the text, so the text form matters.
    for (int n = 1; n <= 9; ++n) {
        auto *action = new QAction(QStringLiteral("X%1").arg(n), m_speedMenu);
        action->setCheckable(true);
        action->setShortcut(QKeySequence(QStringLiteral("Ctrl+%1").arg(n)));
        m_speedMenu->addAction(action);
    }
    m_speedButton->setMenu(m_speedMenu);
    // Index i belongs to action i: X1 shows 5 seconds, X9 0.25 seconds; the panel itself sends
    // only the number (sendSpeed()).
    const QStringList delays = {tr("Delay: 5 sec"), tr("Delay: 4 sec"), tr("Delay: 3 sec"),
                                tr("Delay: 2,5 sec"), tr("Delay: 2 sec"), tr("Delay: 1,5 sec"),
                                tr("Delay: 1 sec"), tr("Delay: 0,5 sec"), tr("Delay: 0,25 sec")};
    const QList<QAction *> actions = m_speedMenu->actions();
    // Pairs actions and tips by position; it takes exactly as many tips as the nine actions made
    // above.
    for (int i = 0; i < actions.size(); ++i)
        actions.at(i)->setStatusTip(delays.at(i));
    // A menu that hangs from a button is not shown until the button opens it, and the keys
    // of hidden menus' actions do not fire; the panel carries them as well.
    addActions(actions);

    auto *buttons = new QHBoxLayout(m_playerGroupBox);
    buttons->addWidget(m_loopButton);
    buttons->addWidget(m_prevButton);
    buttons->addWidget(m_playButton);
    buttons->addWidget(m_nextButton);
    buttons->addWidget(m_speedButton);
    m_playerGroupBox->setFixedWidth(GroupWidth);
}

void ViewImageControlPanel::buildDataGroup()
{
    m_dataGroupBox = new QGroupBox(tr("Data"), this);
    m_dataGroupBox->setObjectName(QStringLiteral("dataGroupBox"));
    // Off until enableAll(), which runs once a list with pictures can be shown.
    m_dataGroupBox->setEnabled(false);

    m_imageListWidget = new QListWidget(m_dataGroupBox);
    m_imageListWidget->setObjectName(QStringLiteral("imageListWidget"));
    m_imageListWidget->setFocusPolicy(Qt::StrongFocus);
    m_imageListWidget->setMouseTracking(true);
    m_imageListWidget->setWordWrap(true);
    // Stands until a list or a status text replaces it.
    m_imageListWidget->addItem(tr("No data"));

    const auto imageLabel = [this](const char *name) {
        auto *label = new QLabel(m_dataGroupBox);
        label->setObjectName(QString::fromLatin1(name));
        label->setTextInteractionFlags(Qt::NoTextInteraction);
        label->setAcceptDrops(false);
        label->setMouseTracking(true);
        label->setFocusPolicy(Qt::NoFocus);
        return label;
    };
    m_timeLabel = imageLabel("timeLabel");
    m_timeLabel->setAlignment(Qt::AlignCenter);
    m_dateLabel = imageLabel("dateLabel");

    auto *grid = new QGridLayout(m_dataGroupBox);
    // The list spans both columns; below it the time and date of the current picture
    // (showImageTime()).
    grid->addWidget(m_imageListWidget, 0, 0, 1, 2);
    grid->addWidget(m_timeLabel, 1, 0);
    grid->addWidget(m_dateLabel, 1, 1);
    m_dataGroupBox->setFixedWidth(GroupWidth);
}

void ViewImageControlPanel::readInitialValues()
{
    // The directory the last filter change stored; followMovedFolder() and setCurrentDir() change
    // it later.
    m_currentDir = m_settings->lastDir();
    m_currentIndex = -1;
    const QDate today = ViewerClock::today();
    // A window of displayDataFor days ending today: with 7 and today the 10th, 1 - 7 = -6 gives
    // the 4th; with 1 it is today alone.
    m_defaultBeginDate = today.addDays(1 - m_settings->displayDataFor());
    m_defaultEndDate = today;
    m_defaultBeginTime = m_settings->defaultBeginTime();
    m_defaultEndTime = m_settings->defaultEndTime();

    // The dates open at the default window whatever date filters were stored; the hours below come
    // from the stored filters.
    m_beginDateEdit->setDate(m_defaultBeginDate);
    m_endDateEdit->setDate(m_defaultEndDate);
    // Only the hour of the stored begin time is shown; its minutes are dropped, and
    // shownBeginTime() later gives minute 0.
    m_beginTimeSpinBox->setValue(m_settings->beginTimeFilter().hour());
    const QTime endTime = m_settings->endTimeFilter();
    // Only 23:59 keeps its minutes, shown as 23 with ":59"; any other end time shows its hour with
    // the ":00" suffix the box was made with.
    if (endTime == QTime(23, 59)) {
        m_endTimeSpinBox->setValue(23);
        m_endTimeSpinBox->setSuffix(DayEndSuffix);
    } else {
        m_endTimeSpinBox->setValue(endTime.hour());
    }
    // Any stored type other than "TD", an empty one included, selects density.
    if (m_settings->typeFilter() == QLatin1String("TD"))
        m_trackDensityRadioButton->setChecked(true);
    else
        m_densityRadioButton->setChecked(true);

    m_loopSwitch = m_settings->loopSwitch();
    showLoopState();
    // The loop switch comes from the settings; the slide show always starts stopped and its state
    // is never stored.
    m_slideShowSwitch = false;

    // A stored speed outside 1..9 falls back to the fastest, the default.
    int speed = m_settings->speed();
    if (speed < 1 || speed > 9)
        speed = 9;
    // Speed n is the nth action: the stored 9 checks "X9".
    QAction *speedAction = m_speedMenu->actions().at(speed - 1);
    speedAction->setChecked(true);
    m_speedMenu->setActiveAction(speedAction);

    // With no registered image directory the panel opens greyed, with a status text instead of a
    // list.
    if (hasNoEntries(m_settings->pathList()))
        disableAll();
}

void ViewImageControlPanel::makeConnections()
{
    using Panel = ViewImageControlPanel;
    const auto relayPressed = [this] { emit pressed(); };
    const auto relayInt = [this](int value) { emit pressed(value); };
    const auto relayDate = [this](const QDate &date) { emit pressed(date); };

    // Relays of user activity come first, so that pressed() precedes the slot it goes with.
    connect(m_showButton, &QPushButton::clicked, this, relayPressed);
    connect(m_trackDensityRadioButton, &QRadioButton::clicked, this, relayPressed);
    connect(m_densityRadioButton, &QRadioButton::clicked, this, relayPressed);
    // activated fires only on the user's choice, while currentIndexChanged also follows
    // setCameraList() and the camera shortcuts.
    connect(m_cameraComboBox, QOverload<int>::of(&QComboBox::activated), this, relayInt);
    // dateChanged also fires when the panel sets a date itself (shortcuts, defaults, the edit
    // rules), so those changes relay pressed() too.
    connect(m_beginDateEdit, &QDateEdit::dateChanged, this, relayDate);
    connect(m_endDateEdit, &QDateEdit::dateChanged, this, relayDate);
    connect(m_beginTimeSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this, relayInt);
    connect(m_endTimeSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this, relayInt);
    const QList<QShortcut *> shortcuts = {
        m_defaultFiltersShortcut, m_resetFiltersShortcut, m_prevBeginDateShortcut,
        m_nextBeginDateShortcut, m_prevEndDateShortcut, m_nextEndDateShortcut,
        m_prevBeginTimeShortcut, m_nextBeginTimeShortcut, m_prevEndTimeShortcut,
        m_nextEndTimeShortcut, m_switchTypeShortcut, m_prevCameraShortcut, m_nextCameraShortcut};
    // Each shortcut relays pressed() ahead of its own slot connected further down.
    for (QShortcut *shortcut : shortcuts)
        connect(shortcut, &QShortcut::activated, this, relayPressed);
    connect(m_imageListWidget, &QListWidget::clicked, this,
            [this](const QModelIndex &index) { emit pressed(index); });
    for (QPushButton *button : {m_loopButton, m_prevButton, m_playButton, m_nextButton})
        connect(button, &QPushButton::clicked, this, relayPressed);
    // Opening the speed menu counts as activity; the speed choice itself goes to setSpeed() below.
    connect(m_speedMenu, &QMenu::aboutToShow, this, relayPressed);

    connect(m_showButton, &QPushButton::clicked, this, &Panel::setDateTimeFilters);
    connect(m_trackDensityRadioButton, &QRadioButton::clicked, this, &Panel::setTypeFilter);
    connect(m_densityRadioButton, &QRadioButton::clicked, this, &Panel::setTypeFilter);
    // currentIndexChanged reaches setCameraFilter(), so a camera shortcut that moves the box both
    // stores the filter and requests a list.
    connectCameraBox();
    connect(m_beginDateEdit, &QDateEdit::dateChanged, this, &Panel::editBeginDate);
    connect(m_endDateEdit, &QDateEdit::dateChanged, this, &Panel::editEndDate);
    // The spin boxes' text carries the suffix, as the hour rule reads it.
    connect(m_beginTimeSpinBox, &QSpinBox::textChanged, this, &Panel::editBeginTime);
    connect(m_endTimeSpinBox, &QSpinBox::textChanged, this, &Panel::editEndTime);
    connect(m_defaultFiltersShortcut, &QShortcut::activated, this, &Panel::setDefaultDateTimeFilters);
    connect(m_resetFiltersShortcut, &QShortcut::activated, this, &Panel::resetDateTimeFilters);
    connect(m_prevBeginDateShortcut, &QShortcut::activated, this, &Panel::prevBeginDate);
    connect(m_nextBeginDateShortcut, &QShortcut::activated, this, &Panel::nextBeginDate);
    connect(m_prevEndDateShortcut, &QShortcut::activated, this, &Panel::prevEndDate);
    connect(m_nextEndDateShortcut, &QShortcut::activated, this, &Panel::nextEndDate);
    connect(m_prevBeginTimeShortcut, &QShortcut::activated, this, &Panel::prevBeginTime);
    connect(m_nextBeginTimeShortcut, &QShortcut::activated, this, &Panel::nextBeginTime);
    connect(m_prevEndTimeShortcut, &QShortcut::activated, this, &Panel::prevEndTime);
    connect(m_nextEndTimeShortcut, &QShortcut::activated, this, &Panel::nextEndTime);
    connect(m_switchTypeShortcut, &QShortcut::activated, this, &Panel::switchType);
    connect(m_prevCameraShortcut, &QShortcut::activated, this, &Panel::prevCamera);
    connect(m_nextCameraShortcut, &QShortcut::activated, this, &Panel::nextCamera);
    // Row changes, by the user or by the panel while connected, go to setIndex(), which marks the
    // row and emits sendIndex().
    connectListRow();
    connect(m_loopButton, &QPushButton::clicked, this, &Panel::switchLoop);
    connect(m_prevButton, &QPushButton::clicked, this, &Panel::setPrev);
    connect(m_playButton, &QPushButton::clicked, this, &Panel::switchSlideShow);
    connect(m_nextButton, &QPushButton::clicked, this, &Panel::setNext);
    // triggered covers a click in the menu and the Ctrl+digit keys that the panel carries for the
    // menu's actions.
    connect(m_speedMenu, &QMenu::triggered, this, &Panel::setSpeed);
}

// Connections that the panel drops around its own changes of the list and the camera box.
// Each exists at most once.
void ViewImageControlPanel::connectListRow()
{
    // Guarded because disableAll(), called from readInitialValues() before makeConnections(), may
    // have made both connections already; a second connection would run the slot twice per change.
    if (!m_listRowConnection)
        m_listRowConnection = connect(m_imageListWidget, &QListWidget::currentRowChanged, this,
                                      &ViewImageControlPanel::setIndex);
}

void ViewImageControlPanel::disconnectListRow()
{
    // Clearing the handle lets connectListRow() connect again; disconnecting an empty handle does
    // nothing, so repeated calls are harmless.
    disconnect(m_listRowConnection);
    m_listRowConnection = QMetaObject::Connection();
}

void ViewImageControlPanel::connectCameraBox()
{
    if (!m_cameraBoxConnection)
        m_cameraBoxConnection = connect(m_cameraComboBox,
                                        QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                                        &ViewImageControlPanel::setCameraFilter);
}

void ViewImageControlPanel::disconnectCameraBox()
{
    disconnect(m_cameraBoxConnection);
    m_cameraBoxConnection = QMetaObject::Connection();
}

// ---- Filter request ------------------------------------------------------------------------

QString ViewImageControlPanel::shownCamera() const
{
    // Empty when the box holds no entry, as before the first camera list arrives.
    return m_cameraComboBox->currentText().left(2);
}

QString ViewImageControlPanel::shownType() const
{
    // The two radio buttons share a parent and exclude each other, and readInitialValues() checks
    // one, so the result is "DN" or "TD".
    return m_densityRadioButton->isChecked() ? QStringLiteral("DN") : QStringLiteral("TD");
}

QTime ViewImageControlPanel::shownBeginTime() const
{
    return QTime(m_beginTimeSpinBox->value(), m_beginTimeSpinBox->suffix().right(2).toInt());
}

QTime ViewImageControlPanel::shownEndTime() const
{
    // Hour 23 with ":59" gives 23:59; hour 17 with ":00" gives 17:00.
    return QTime(m_endTimeSpinBox->value(), m_endTimeSpinBox->suffix().right(2).toInt());
}

void ViewImageControlPanel::requestFileList(const QString &camera)
{
    // The request is built from the widgets as shown, not from the stored filters, which can
    // differ after a change not yet confirmed with Show.
    emit setFileList(m_currentDir, m_beginDateEdit->date(), m_endDateEdit->date(),
                     shownBeginTime(), shownEndTime(), shownType(), camera);
}

// ---- Directory ------------------------------------------------------------------------------

void ViewImageControlPanel::saveCurrentDir(QString dir)
{
    // Unlike setCurrentDir(), only remembers the directory; no list is requested.
    m_currentDir = dir;
}

void ViewImageControlPanel::followMovedFolder(const QString &from, const QString &to)
{
    // With the current directory "/img/a/b" and "/img/a" moved to "/img/x" the result is
    // "/img/x/b"; a directory outside the moved one gives an empty text and stays. The settings
    // get the new place at the next filter change that stores m_currentDir.
    const QString moved = ViewImageTree::movedPlace(m_currentDir, from, to, ViewImageTree::fileNameCase());
    if (!moved.isEmpty())
        m_currentDir = moved;
}

void ViewImageControlPanel::setCurrentDir(QString dir)
{
    m_currentDir = dir;
    // Before a camera list has arrived the box is empty: the stored camera stands in.
    const QString camera = m_cameraComboBox->currentText().isEmpty() ? m_settings->cameraFilter()
                                                                     : shownCamera();
    requestFileList(camera);
}

// ---- Camera -------------------------------------------------------------------------------

void ViewImageControlPanel::setCameraList(QStringList list)
{
    // Without this, clear(), addItems() and setCurrentIndex() would each run setCameraFilter(),
    // storing the filter and requesting a list for every step.
    disconnectCameraBox();
    m_cameraComboBox->clear();
    m_cameraComboBox->addItems(list);
    const QString stored = m_settings->cameraFilter();
    int selected = 0;
    // Searches from the end, so the last entry whose first two characters match the stored camera
    // wins: entries "01 ...", "02 ..." with "02" stored select 1; no match selects 0.
    for (int i = list.size() - 1; i >= 0; --i) {
        if (list.at(i).left(2) == stored) {
            selected = i;
            break;
        }
    }
    m_cameraComboBox->setCurrentIndex(selected);
    // Stores only the index; the stored camera filter stays as it was, even when no entry matched
    // it.
    m_settings->setCameraIndex(selected);
    connectCameraBox();
}

void ViewImageControlPanel::setCameraFilter(int index)
{
    m_settings->setLastDir(m_currentDir);
    m_settings->setCameraIndex(index);
    // The entry's camera number, the first two characters, as in shownCamera().
    m_settings->setCameraFilter(m_cameraComboBox->itemText(index).left(2));
    requestFileList(shownCamera());
}

void ViewImageControlPanel::prevCamera()
{
    const int count = m_cameraComboBox->count();
    // Wraps around: with three entries, index 0 goes to (0 - 1 + 3) % 3 = 2; a box of fewer than
    // two entries is left alone. The change runs setCameraFilter() through the camera-box
    // connection.
    if (count > 1)
        m_cameraComboBox->setCurrentIndex((m_cameraComboBox->currentIndex() - 1 + count) % count);
}

void ViewImageControlPanel::nextCamera()
{
    const int count = m_cameraComboBox->count();
    // Index 2 of 3 wraps to 0.
    if (count > 1)
        m_cameraComboBox->setCurrentIndex((m_cameraComboBox->currentIndex() + 1) % count);
}

// ---- Filter commands ------------------------------------------------------------------------

void ViewImageControlPanel::setDefaultBeginDate()
{
    // Only the stored default moves; the date edit keeps its date until
    // setDefaultDateTimeFilters() applies it, and m_defaultEndDate stays the day taken in
    // readInitialValues().
    m_defaultBeginDate = ViewerClock::today().addDays(1 - m_settings->displayDataFor());
}

void ViewImageControlPanel::setDateTimeFilters()
{
    // The hour boxes take the date edits' present sizes, fixed from then on.
    m_beginTimeSpinBox->setFixedSize(m_beginDateEdit->size());
    m_endTimeSpinBox->setFixedSize(m_endDateEdit->size());
    // What is stored is what the request below carries, all read from the widgets.
    m_settings->setLastDir(m_currentDir);
    m_settings->setBeginDateFilter(m_beginDateEdit->date());
    m_settings->setEndDateFilter(m_endDateEdit->date());
    m_settings->setBeginTimeFilter(shownBeginTime());
    m_settings->setEndTimeFilter(shownEndTime());
    requestFileList(shownCamera());
}

void ViewImageControlPanel::setDefaultDateTimeFilters()
{
    m_beginDateEdit->setDate(m_defaultBeginDate);
    m_endDateEdit->setDate(m_defaultEndDate);
    m_beginTimeSpinBox->setValue(m_defaultBeginTime.hour());
    m_endTimeSpinBox->setValue(m_defaultEndTime.hour());
    m_endTimeSpinBox->setSuffix(FullHourSuffix);
    // Read back from the widgets, after the date and hour rules may have moved the values just
    // set.
    m_settings->setBeginDateFilter(m_beginDateEdit->date());
    m_settings->setEndDateFilter(m_endDateEdit->date());
    m_settings->setBeginTimeFilter(QTime(m_beginTimeSpinBox->value(), 0));
    m_settings->setEndTimeFilter(QTime(m_endTimeSpinBox->value(), 0));
    requestFileList(shownCamera());
    // Focus goes to Show, leaving no edit or spin box under the keyboard.
    m_showButton->setFocus();
}

void ViewImageControlPanel::resetDateTimeFilters()
{
    // The widest window: from the floor date to the day the program started.
    m_beginDateEdit->setDate(filterFloorDate);
    m_endDateEdit->setDate(ViewerClock::programStartDate());
    m_beginTimeSpinBox->setValue(0);
    m_endTimeSpinBox->setValue(24);   // the hour rule shows it as 23:59
    m_endTimeSpinBox->setSuffix(DayEndSuffix);
    m_settings->setBeginDateFilter(m_beginDateEdit->date());
    m_settings->setEndDateFilter(m_endDateEdit->date());
    m_settings->setBeginTimeFilter(QTime(0, 0));
    // Stored as 23:59, which readInitialValues() shows again as 23 with ":59".
    m_settings->setEndTimeFilter(QTime(23, 59));
    requestFileList(shownCamera());
    m_showButton->setFocus();
}

// ---- Dates ---------------------------------------------------------------------------------

void ViewImageControlPanel::prevBeginDate()
{
    // The new date passes through editBeginDate(), which holds it at or below the end date.
    m_beginDateEdit->setDate(m_beginDateEdit->date().addDays(-1));
}

void ViewImageControlPanel::nextBeginDate()
{
    m_beginDateEdit->setDate(m_beginDateEdit->date().addDays(1));
}

void ViewImageControlPanel::editBeginDate(QDate date)
{
    // Pulls the begin date back to the end date: with the end on the 10th, a begin moved to the
    // 11th returns to the 10th; the corrective setDate() runs this slot again with equal dates,
    // which stops.
    if (date > m_endDateEdit->date())
        m_beginDateEdit->setDate(m_endDateEdit->date());
}

void ViewImageControlPanel::editEndDate(QDate date)
{
    // Pushes the end date up to the begin date, the mirror of editBeginDate().
    if (date < m_beginDateEdit->date())
        m_endDateEdit->setDate(m_beginDateEdit->date());
}

void ViewImageControlPanel::prevEndDate()
{
    // An end date stepped below the begin date returns to it through editEndDate().
    m_endDateEdit->setDate(m_endDateEdit->date().addDays(-1));
}

void ViewImageControlPanel::nextEndDate()
{
    m_endDateEdit->setDate(m_endDateEdit->date().addDays(1));
}

// ---- Hours ---------------------------------------------------------------------------------
// The begin hour stays below the end hour. The end of the day shows as 23 with the suffix
// ":59"; the end value 24 is only a way to reach it and turns into that at once.

void ViewImageControlPanel::editBeginTime(QString)
{
    const int begin = m_beginTimeSpinBox->value();
    // Setting ":59" first matters: raising begin to 23 under end 23 sets the end to 24,
    // editEndTime() sets 23 and, finding ":59" with begin 23, keeps the begin; with ":00" it would
    // push the begin down to 22.
    if (begin >= m_endTimeSpinBox->value() && m_endTimeSpinBox->value() == 23
        && m_endTimeSpinBox->suffix() == FullHourSuffix)
        m_endTimeSpinBox->setSuffix(DayEndSuffix);
    // An end at or below the begin moves one hour past it: begin raised to 10 under end 10 makes
    // the end 11.
    if (begin >= m_endTimeSpinBox->value())
        m_endTimeSpinBox->setValue(begin + 1);
}

void ViewImageControlPanel::editEndTime(QString)
{
    const int begin = m_beginTimeSpinBox->value();
    const int end = m_endTimeSpinBox->value();
    // Only when the suffix is ":59": with ":00", end 23 and begin 23 would be an empty span and
    // the begin goes down below.
    if (end == 23 && m_endTimeSpinBox->suffix() == DayEndSuffix && begin == 23)
        return;   // 23:00 to 23:59 stands
    // The begin goes one hour below the end: end lowered to 15 with begin 15 makes the begin 14;
    // the end box's minimum of 1 keeps the result at 0 or more.
    if (end <= begin)
        m_beginTimeSpinBox->setValue(end - 1);
    // Stepping the end past 23 reaches 24, shown at once as 23:59; any other end value is a full
    // hour, so stepping down from 23:59 to 22 shows 22:00.
    if (end == 24) {
        m_endTimeSpinBox->setValue(23);
        m_endTimeSpinBox->setSuffix(DayEndSuffix);
    } else {
        m_endTimeSpinBox->setSuffix(FullHourSuffix);
    }
}

void ViewImageControlPanel::prevBeginTime()
{
    // Stops at the box's bounds without a change, so no edit rule runs.
    if (m_beginTimeSpinBox->value() != m_beginTimeSpinBox->minimum())
        m_beginTimeSpinBox->setValue(m_beginTimeSpinBox->value() - 1);
}

void ViewImageControlPanel::nextBeginTime()
{
    if (m_beginTimeSpinBox->value() != m_beginTimeSpinBox->maximum())
        m_beginTimeSpinBox->setValue(m_beginTimeSpinBox->value() + 1);
}

void ViewImageControlPanel::prevEndTime()
{
    if (m_endTimeSpinBox->value() != m_endTimeSpinBox->minimum())
        m_endTimeSpinBox->setValue(m_endTimeSpinBox->value() - 1);
}

void ViewImageControlPanel::nextEndTime()
{
    // From 23:59 the end goes to 24, which editEndTime() turns back into 23:59, so the end stays
    // there.
    if (m_endTimeSpinBox->value() != m_endTimeSpinBox->maximum())
        m_endTimeSpinBox->setValue(m_endTimeSpinBox->value() + 1);
}

// ---- Type ----------------------------------------------------------------------------------

void ViewImageControlPanel::setTypeFilter()
{
    // Stores the directory with the type so the next start opens where this list was requested.
    m_settings->setLastDir(m_currentDir);
    m_settings->setTypeFilter(shownType());
    requestFileList(shownCamera());
}

void ViewImageControlPanel::switchType()
{
    // setChecked() emits no clicked signal, so the slot is called directly below.
    if (m_densityRadioButton->isChecked())
        m_trackDensityRadioButton->setChecked(true);
    else
        m_densityRadioButton->setChecked(true);
    setTypeFilter();
}

// ---- Playback ------------------------------------------------------------------------------

void ViewImageControlPanel::showLoopState()
{
    // The button shows what a click will do.
    if (m_loopSwitch) {
        m_loopButton->setIcon(QIcon(NonRepeatIcon));
        m_loopButton->setToolTip(tr("Non-repeat (Ctrl+L)"));
    } else {
        m_loopButton->setIcon(QIcon(RepeatIcon));
        m_loopButton->setToolTip(tr("Repeat (Ctrl+L)"));
    }
}

void ViewImageControlPanel::showPlayState()
{
    // While the slide show runs the button offers Stop, else Play.
    if (m_slideShowSwitch) {
        m_playButton->setIcon(QIcon(StopIcon));
        m_playButton->setToolTip(tr("Stop (Ctrl+P)"));
    } else {
        m_playButton->setIcon(QIcon(PlayIcon));
        m_playButton->setToolTip(tr("Play (Ctrl+P)"));
    }
}

void ViewImageControlPanel::switchLoop()
{
    m_loopSwitch = !m_loopSwitch;
    // Stored at once; the slide show switch, unlike this one, is never stored.
    m_settings->setLoopSwitch(m_loopSwitch);
    showLoopState();
    emit loopSwitched(m_loopSwitch);
}

void ViewImageControlPanel::setPrev()
{
    emit prevImage();
}

void ViewImageControlPanel::switchSlideShow()
{
    m_slideShowSwitch = !m_slideShowSwitch;
    showPlayState();
    emit slideShowSwitched(m_slideShowSwitch);
}

void ViewImageControlPanel::setNext()
{
    emit nextImage();
}

void ViewImageControlPanel::setSpeed(QAction *action)
{
    if (!action)
        return;
    // The digit ending the action's text: "X4" gives 4.
    const int speed = action->text().right(1).toInt();
    const QList<QAction *> actions = m_speedMenu->actions();
    // The actions are checkable but not grouped: a click toggles the chosen one, possibly off, so
    // it is checked again here and every other one is unchecked by hand.
    for (int i = 1; i <= 9 && i <= actions.size(); ++i) {
        if (i == speed) {
            m_settings->setSpeed(i);
            emit sendSpeed(i);
            action->setChecked(true);
        } else {
            actions.at(i - 1)->setChecked(false);
        }
    }
}

void ViewImageControlPanel::stopSlideShow()
{
    // Nothing is emitted when the show is stopped already.
    if (!m_slideShowSwitch)
        return;
    m_slideShowSwitch = false;
    showPlayState();
    emit slideShowSwitched(false);
}

// Takes an int so signals that carry one can connect to it; the value is ignored.
void ViewImageControlPanel::stopSlideShow(int)
{
    stopSlideShow();
}

// ---- Image list ----------------------------------------------------------------------------

void ViewImageControlPanel::markRow(int row, const QColor &color)
{
    // A row without an item (out of range, or a cleared list) is left alone.
    if (QListWidgetItem *rowItem = m_imageListWidget->item(row))
        rowItem->setData(Qt::BackgroundRole, QBrush(color));
}

void ViewImageControlPanel::showImageTime(const QString &name)
{
    // A name of any other length leaves both labels as they were; a length-matching name whose
    // fields make no date or time shows the label's words with an empty value.
    if (name.size() != ImageName::ScheduledLength && name.size() != ImageName::ListingLength)
        return;
    m_timeLabel->setText(tr("Time: ") + ImageName::time(name).toString(QStringLiteral("hh:mm")));
    m_dateLabel->setText(tr("Date: ") + ImageName::date(name).toString(QStringLiteral("dd.MM.yyyy")));
}

void ViewImageControlPanel::setList(QStringList names)
{
    // Without this, clear() and setCurrentRow(0) would run setIndex() and emit sendIndex() for the
    // new list.
    disconnectListRow();
    m_imageList = names;
    m_imageListWidget->clear();
    m_imageListWidget->addItems(names);
    // An empty list leaves the widget empty, with no placeholder, and no row current.
    if (names.isEmpty()) {
        m_currentIndex = -1;
    } else {
        // Row 0 becomes current and marked without emitting sendIndex().
        m_imageListWidget->setCurrentRow(0);
        markRow(0, CurrentRowColor);
        m_currentIndex = 0;
        showImageTime(names.first());
    }
    connectListRow();
}

void ViewImageControlPanel::setIndex(int index)
{
    // Out-of-range rows, such as -1 from an emptied list, are ignored.
    if (index < 0 || index >= m_imageList.size())
        return;
    // setCurrentRow() below would otherwise emit currentRowChanged and run this slot again.
    disconnectListRow();
    m_imageListWidget->setCurrentRow(index);
    // The previous row is painted white; with -1 no row was marked.
    if (m_currentIndex >= 0)
        markRow(m_currentIndex, FormerRowColor);
    markRow(index, CurrentRowColor);
    m_currentIndex = index;
    showImageTime(m_imageList.at(index));
    // Emitted for the user's row choices and for calls from outside alike.
    emit sendIndex(index);
    connectListRow();
}

// ---- Enabled states ------------------------------------------------------------------------

void ViewImageControlPanel::showListStatus(const QString &text)
{
    // The names of an earlier list go with it: nothing may step to them any more.
    m_imageList.clear();
    // -1 keeps setIndex() from repainting a former row in the new content.
    m_currentIndex = -1;
    m_imageListWidget->clear();
    m_imageListWidget->addItem(text);
    // The status line cannot be selected; enableAll() restores single selection.
    m_imageListWidget->setSelectionMode(QAbstractItemView::NoSelection);
    m_timeLabel->clear();
    m_dateLabel->clear();
}

// The range stays usable so the filters can be changed; player and list are off.
void ViewImageControlPanel::disable()
{
    disconnectListRow();
    showListStatus(tr("No images with preset filters"));
    m_rangeGroupBox->setEnabled(true);
    m_playerGroupBox->setEnabled(false);
    m_dataGroupBox->setEnabled(false);
    connectListRow();
}

void ViewImageControlPanel::disableAll()
{
    disconnectListRow();
    disconnectCameraBox();
    // An empty box makes setCurrentDir() fall back to the stored camera filter.
    m_cameraComboBox->clear();

    const QString lastDir = m_settings->lastDir();
    bool filtersUsable = false;
    // Checked in order: no stored path or directory, a directory missing on disk, an empty
    // register; only past all three are the filters usable.
    if (m_settings->lastPath().isEmpty() || lastDir.isEmpty()) {
        showListStatus(tr("No data"));
    } else if (!QDir(lastDir).exists()) {
        showListStatus(tr("This directory does not exist"));
    } else if (hasNoEntries(m_settings->pathList())) {
        showListStatus(tr("No data"));
    } else {
        showListStatus(tr("No images with preset filters"));
        filtersUsable = true;
    }
    m_rangeGroupBox->setEnabled(filtersUsable);
    // The player waits for a list with pictures (enableAll()).
    m_playerGroupBox->setEnabled(false);
    m_dataGroupBox->setEnabled(false);

    connectListRow();
    connectCameraBox();
}

void ViewImageControlPanel::enableAll()
{
    // The list-row connection is dropped while the selection mode changes and restored after.
    disconnectListRow();
    m_imageListWidget->setSelectionMode(QAbstractItemView::SingleSelection);
    m_rangeGroupBox->setEnabled(true);
    m_playerGroupBox->setEnabled(true);
    m_dataGroupBox->setEnabled(true);
    connectListRow();
}

bool ViewImageControlPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Presses on any filtered child relay pressed(); the event then goes on as usual, since the
    // base filter keeps nothing.
    if (event->type() == QEvent::MouseButtonPress)
        emit pressed();
    return QWidget::eventFilter(watched, event);
}
