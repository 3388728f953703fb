/*
 * Modal settings dialog with a database and FTP tab, a service tab and the CSV export page. The
 * constructor fills three text-to-code maps for the combos, builds the pages, takes a snapshot of
 * the record into `shown` and fills the widgets from it. Save compares the widgets with the
 * record, writes the values, emits a signal for each kind of change, stores the record to its file
 * and takes a new snapshot. Cancel refills the widgets from the snapshot and takes back a default
 * colour already written. A colour chosen in the chooser waits in pendingBackgroundColor until
 * Save, while the default button writes its colour at once and marks it in defaultColorWritten.
 */
#include "settingswidget.h"

#include "csvmanagerwidget.h"
#include "imagefoldermap.h"
#include "settings.h"
#include "userdialogs.h"
#include "viewimagerestore.h"
#include "viewimagetree.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The browse icon of the program, or the style's folder icon where the program has none.
QIcon browseIcon(const QWidget *widget)
{
    const QIcon icon(QStringLiteral(":/images/browseButton.ico"));
    if (!icon.availableSizes().isEmpty())
        return icon;
    return widget->style()->standardIcon(QStyle::SP_DirOpenIcon);
}

// A path as the comparison of database files reads it: "/" for either separator.
QString comparablePath(const QString &path)
{
    // Separators are unified so that "C:\db.vsdb" and "C:/db.vsdb" compare equal; differences in
    // letter case still count as a change.
    QString result = path;
    result.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return result;
}

// Text that is not a decimal number, for example "" or "ftp", gives 0; "21" gives 21.
int portNumber(const QString &text)
{
    bool ok = false;
    const int port = text.toInt(&ok, 10);
    return ok ? port : 0;
}

bool endsWithSeparator(const QString &path)
{
    return path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'));
}

// Names the widget and returns the same pointer, so creation and naming fit in one expression.
template<typename T>
T *named(T *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

SettingsWidget::SettingsWidget(QWidget *parent)
    : QDialog(parent)
{
    setModal(true);
    setWindowTitle(tr("Настройки"));
    // Removes the context-help button from the title bar.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    settings = Settings::instance();

    // The restorer is owned by the dialog, and its sendPath is forwarded unchanged as the dialog's
    // own sendPath.
    viewImageRestore = new ViewImageRestore(this);
    connect(viewImageRestore, &ViewImageRestore::sendPath, this, &SettingsWidget::sendPath);

    // Image download (placed on the database page below).
    viewImageEnableCheck = named(new QCheckBox(tr("Download videoanalytics"), this), "viewImageEnableCheck");
    configFilesEnableCheck = named(new QCheckBox(tr("Download text log files"), this), "configFilesEnableCheck");
    // Created with the dialog as parent and later moved into the database page by
    // buildDatabasePage.
    viewImageDirEdit = named(new QLineEdit(this), "viewImageDirEdit");
    viewImageDirEdit->setReadOnly(true);
    viewImageDirEdit->setContextMenuPolicy(Qt::NoContextMenu);
    // Without focus and read-only, the path changes only through the browse button.
    viewImageDirEdit->setFocusPolicy(Qt::NoFocus);
    connect(viewImageDirEdit, &QLineEdit::selectionChanged, this, &SettingsWidget::deselect);
    viewImageBrowseButton = named(new QPushButton(this), "viewImageBrowseButton");
    viewImageBrowseButton->setToolTip(tr("Provide the path to videoanalytics"));
    viewImageBrowseButton->setIcon(browseIcon(this));
    viewImageBrowseButton->setIconSize(QSize(22, 22));
    viewImageBrowseButton->setFlat(true);
    viewImageDirGroup = named(new QGroupBox(tr("Path to videoanalytics"), this), "viewImageDirGroup");
    // Set only by a successful browse; Save acts on it and Save and Cancel both clear it.
    viewImageDirChanged = false;
    connect(viewImageBrowseButton, &QPushButton::clicked, this,
            &SettingsWidget::on_viewImageBrowseButton_clicked);

    auto *tabs = named(new QTabWidget(this), "tabs");
    auto *databasePage = named(new QWidget(tabs), "databasePage");
    auto *servicePage = named(new QWidget(tabs), "servicePage");
    // The export page's start and stop requests leave through the dialog's signals, so outside
    // code connects only to the dialog.
    csvManagerPage = named(new CSVManagerWidget(tabs), "csvManagerPage");
    connect(csvManagerPage, &CSVManagerWidget::startManualExport, this,
            &SettingsWidget::startManualExport);
    connect(csvManagerPage, &CSVManagerWidget::stopExport, this, &SettingsWidget::stopExport);
    tabs->addTab(databasePage, tr("База данных"));
    tabs->addTab(servicePage, tr("Сервис"));
    tabs->addTab(csvManagerPage, tr("Экспорт"));
    tabs->setCurrentIndex(0);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    auto *buttonBox = named(new QDialogButtonBox(this), "buttonBox");
    buttonBox->addButton(named(new QPushButton(tr("Save"), this), "saveButton"),
                         QDialogButtonBox::AcceptRole);
    buttonBox->addButton(named(new QPushButton(tr("Cancel"), this), "cancelButton"),
                         QDialogButtonBox::RejectRole);
    layout->addWidget(buttonBox);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &SettingsWidget::on_buttonBox_accepted);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &SettingsWidget::on_buttonBox_rejected);

    // The texts are paired index by index with rangeCodes, and the loop runs over the texts, so
    // both lists must keep the same length. The maps are keyed by the translated text, which the
    // combos look up.
    const QStringList rangeTexts = {tr("Все"), tr("3 дня"), tr("1 неделя"), tr("2 недели"),
                                    tr("1 месяц"), tr("3 месяца"), tr("6 месяцев"), tr("1 год"),
                                    tr("2 года"), tr("3 года"), tr("4 года"), tr("5 лет")};
    const int rangeCodes[] = {13, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    for (int i = 0; i < rangeTexts.size(); ++i)
        downloadRangeMap.insert(rangeTexts.at(i), rangeCodes[i]);
    downloadRangeCombo = named(new QComboBox(this), "downloadRangeCombo");
    downloadRangeCombo->addItems(rangeTexts);

    const QStringList periodTexts = {tr("15 минут"), tr("30 минут"), tr("45 минут"),
                                     tr("60 минут"), tr("90 минут"), tr("2 часа"),
                                     tr("3 часа"), tr("4 часа")};
    // Synchronisation period in minutes for each text, in the same order.
    const int periodMinutes[] = {15, 30, 45, 60, 90, 120, 180, 240};
    for (int i = 0; i < periodTexts.size(); ++i)
        timeSynchronizationMap.insert(periodTexts.at(i), periodMinutes[i]);
    timeSynchronizationCombo = named(new QComboBox(this), "timeSynchronizationCombo");
    timeSynchronizationCombo->addItems(periodTexts);

    displayDataForCombo = named(new QComboBox(this), "displayDataForCombo");
    // Entries for 1 to 60 days; the generated text is both the map key and the combo item, so the
    // two always match.
    for (int days = 1; days <= 60; ++days) {
        const QString text = dayCountText(days);
        displayDataForMap.insert(text, days);
        displayDataForCombo->addItem(text);
    }

    // The pages are built after the combos and checks exist, because building reparents those
    // widgets into the pages.
    buildDatabasePage(databasePage);
    buildServicePage(servicePage);

    // The dialog takes the size its layout asks for and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(databasePathButton, &QPushButton::clicked, this, &SettingsWidget::slotPathBtnClick);
    connect(testFtpButton, &QPushButton::clicked, this, &SettingsWidget::on_testFtpButton_clicked);
    connect(defaultPushButton, &QPushButton::clicked, this,
            &SettingsWidget::on_defaultPushButton_clicked);
    connect(backgroundPushButton, &QPushButton::clicked, this,
            &SettingsWidget::on_backgroundPushButton_clicked);

    // The snapshot comes first because fillFields and the pending colour both read from it.
    takeSnapshot();
    fillFields();
    pendingBackgroundColor = QColor(shown.backgroundColor);
}

CSVManagerWidget *SettingsWidget::csvManagerWidget()
{
    return csvManagerPage;
}

// Chooses the Russian plural ending from the last digit. For example, 1, 21 and 31 take " день", 2
// to 4 and 22 to 24 take " дня", and 5 to 20 and 25 to 30 take " дней". Values 11 to 14 fall
// through to " дней" because the "> 20" test excludes them.
QString SettingsWidget::dayCountText(int days)
{
    const int last = days % 10;
    QString suffix;
    if (days == 1 || (days > 20 && last == 1))
        suffix = tr(" день");
    else if ((days >= 2 && days <= 4) || (days > 20 && last >= 2 && last <= 4))
        suffix = tr(" дня");
    else
        suffix = tr(" дней");
    return QString::number(days) + suffix;
}

void SettingsWidget::buildDatabasePage(QWidget *page)
{
    auto *pageLayout = new QVBoxLayout(page);

    databaseNameGroup = named(new QGroupBox(tr("Путь к базе данных"), page), "databaseNameGroup");
    auto *databaseLayout = new QHBoxLayout(databaseNameGroup);
    databaseNameEdit = named(new QLineEdit(databaseNameGroup), "databaseNameEdit");
    databaseNameEdit->setReadOnly(true);
    databasePathButton = named(new QPushButton(databaseNameGroup), "databasePathButton");
    databasePathButton->setToolTip(tr("Provide the path to the database"));
    databasePathButton->setIcon(browseIcon(this));
    databasePathButton->setIconSize(QSize(22, 22));
    databasePathButton->setFixedSize(databasePathButton->sizeHint());
    databasePathButton->setFlat(true);
    databaseLayout->addWidget(databaseNameEdit);
    databaseLayout->addWidget(databasePathButton);
    // Fixed at its natural height so the page does not stretch the group.
    databaseNameGroup->setFixedHeight(databaseNameGroup->sizeHint().height());
    pageLayout->addWidget(databaseNameGroup);

    ftpUseGroup = named(new QGroupBox(tr("Получать данные с FTP"), page), "ftpUseGroup");
    ftpUseGroup->setCheckable(true);
    auto *grid = new QGridLayout;
    ftpHostEdit = named(new QLineEdit(ftpUseGroup), "ftpHostEdit");
    ftpPortSpin = named(new QSpinBox(ftpUseGroup), "ftpPortSpin");
    // The full TCP port range.
    ftpPortSpin->setRange(0, 65535);
    ftpLoginEdit = named(new QLineEdit(ftpUseGroup), "ftpLoginEdit");
    ftpPasswordEdit = named(new QLineEdit(ftpUseGroup), "ftpPasswordEdit");
    // The password is readable only while it is being edited and masked otherwise.
    ftpPasswordEdit->setEchoMode(QLineEdit::PasswordEchoOnEdit);
    testFtpButton = named(new QPushButton(tr("Проверить соединение"), ftpUseGroup), "testFtpButton");
    // 200 pixels wide, or as wide as its text needs with a larger font.
    const int testWidth = qMax(200, testFtpButton->sizeHint().width());
    // The width is set to the same value again after the layout is applied.
    testFtpButton->setMaximumWidth(testWidth);
    // These widgets were made in the constructor and are moved here into the checkable FTP group,
    // so unchecking the group disables them with the other FTP fields.
    timeSynchronizationCombo->setParent(ftpUseGroup);
    downloadRangeCombo->setParent(ftpUseGroup);
    viewImageEnableCheck->setParent(ftpUseGroup);
    configFilesEnableCheck->setParent(ftpUseGroup);
    grid->addWidget(new QLabel(tr("Сервер"), ftpUseGroup), 0, 0);
    grid->addWidget(ftpHostEdit, 0, 1);
    grid->addWidget(new QLabel(tr("Порт"), ftpUseGroup), 1, 0);
    grid->addWidget(ftpPortSpin, 1, 1);
    grid->addWidget(new QLabel(tr("Имя пользователя"), ftpUseGroup), 2, 0);
    grid->addWidget(ftpLoginEdit, 2, 1);
    grid->addWidget(new QLabel(tr("Пароль"), ftpUseGroup), 3, 0);
    grid->addWidget(ftpPasswordEdit, 3, 1);
    grid->addWidget(new QLabel(tr("Синхронизация"), ftpUseGroup), 4, 0);
    grid->addWidget(timeSynchronizationCombo, 4, 1);
    grid->addWidget(new QLabel(tr("Диапазон загрузки\t"), ftpUseGroup), 5, 0);
    grid->addWidget(downloadRangeCombo, 5, 1);
    grid->addWidget(viewImageEnableCheck, 6, 0, 1, 2);
    grid->addWidget(configFilesEnableCheck, 7, 0, 1, 2);
    grid->addWidget(testFtpButton, 8, 1);
    ftpUseGroup->setLayout(grid);
    // Set again after the layout is applied, so the layout cannot widen the button beyond the
    // value worked out above.
    testFtpButton->setFixedWidth(testWidth);
    ftpUseGroup->setFixedHeight(ftpUseGroup->sizeHint().height());
    pageLayout->addWidget(ftpUseGroup);

    // The image-directory widgets made in the constructor are reparented into their group on this
    // page.
    viewImageDirGroup->setParent(page);
    auto *imageLayout = new QHBoxLayout(viewImageDirGroup);
    viewImageDirEdit->setParent(viewImageDirGroup);
    viewImageBrowseButton->setParent(viewImageDirGroup);
    imageLayout->addWidget(viewImageDirEdit);
    imageLayout->addWidget(viewImageBrowseButton);
    pageLayout->addWidget(viewImageDirGroup);
    pageLayout->addStretch();
}

void SettingsWidget::buildServicePage(QWidget *page)
{
    auto *pageLayout = new QVBoxLayout(page);

    displayDataForGroup = named(new QGroupBox(tr("При запуске программы отображать данные за:"), page),
                                "displayDataForGroup");
    auto *displayLayout = new QHBoxLayout(displayDataForGroup);
    displayDataForCombo->setParent(displayDataForGroup);
    displayLayout->addWidget(displayDataForCombo);
    pageLayout->addWidget(displayDataForGroup);

    modeEnterGroup = named(new QGroupBox(tr("Вид учета маркетинговых данных"), page), "modeEnterGroup");
    auto *modeLayout = new QHBoxLayout(modeEnterGroup);
    modeEnterMonthlyRadio = named(new QRadioButton(tr("Ежемесячный"), modeEnterGroup), "modeEnterMonthlyRadio");
    modeEnterDailyRadio = named(new QRadioButton(tr("Ежедневный"), modeEnterGroup), "modeEnterDailyRadio");
    modeLayout->addWidget(modeEnterMonthlyRadio);
    modeLayout->addWidget(modeEnterDailyRadio);
    pageLayout->addWidget(modeEnterGroup);

    showBlockGroup = named(new QGroupBox(tr("Отображение блокировок"), page), "showBlockGroup");
    auto *blockLayout = new QHBoxLayout(showBlockGroup);
    showBlockOnRadio = named(new QRadioButton(tr("Включить"), showBlockGroup), "showBlockOnRadio");
    showBlockOffRadio = named(new QRadioButton(tr("Отключить"), showBlockGroup), "showBlockOffRadio");
    blockLayout->addWidget(showBlockOnRadio);
    blockLayout->addWidget(showBlockOffRadio);
    pageLayout->addWidget(showBlockGroup);

    checkVersionGroup = named(new QGroupBox(tr("Проверка обновлений программы"), page), "checkVersionGroup");
    auto *versionLayout = new QHBoxLayout(checkVersionGroup);
    checkVersionOnRadio = named(new QRadioButton(tr("Включить"), checkVersionGroup), "checkVersionOnRadio");
    checkVersionOffRadio = named(new QRadioButton(tr("Отключить"), checkVersionGroup), "checkVersionOffRadio");
    versionLayout->addWidget(checkVersionOnRadio);
    versionLayout->addWidget(checkVersionOffRadio);
    pageLayout->addWidget(checkVersionGroup);

    autorunGroup = named(new QGroupBox(tr("Автозапуск"), page), "autorunGroup");
    auto *autorunLayout = new QHBoxLayout(autorunGroup);
#ifdef Q_OS_WIN
    // The check box text depends on the platform only; the setting behind it is the same flag on
    // every platform.
    const QString autorunText = tr("Загружать программу при старте Windows");
#else
    // Elsewhere the box writes a desktop autostart entry, which runs at log-on.
    const QString autorunText = tr("Загружать программу при входе в систему");
#endif
    autorunCheck = named(new QCheckBox(autorunText, autorunGroup), "autorunCheck");
    autorunLayout->addWidget(autorunCheck);
    pageLayout->addWidget(autorunGroup);

    backgroundColorGroup = named(new QGroupBox(tr("Цвет фона"), page), "backgroundColorGroup");
    auto *colorLayout = new QHBoxLayout(backgroundColorGroup);
    colorLayout->setSpacing(40);
    defaultPushButton = named(new QPushButton(tr("По умолчанию"), backgroundColorGroup), "defaultPushButton");
    backgroundPushButton = named(new QPushButton(tr("Изменить"), backgroundColorGroup), "backgroundPushButton");
    colorLayout->addWidget(defaultPushButton);
    colorLayout->addWidget(backgroundPushButton);
    pageLayout->addWidget(backgroundColorGroup);

    serviceNoticeGroup = named(new QGroupBox(tr("Сервисные уведомления"), page), "serviceNoticeGroup");
    auto *noticeLayout = new QVBoxLayout(serviceNoticeGroup);
    noticeDeviceCheck = named(new QCheckBox(tr("Уведомлять о состояниях счетчиков"), serviceNoticeGroup),
                              "noticeDeviceCheck");
    noticeLayout->addWidget(noticeDeviceCheck);
    auto *lostRow = new QHBoxLayout;
    amountLostDayEdit = named(new QLineEdit(serviceNoticeGroup), "amountLostDayEdit");
    amountLostDayEdit->setMaxLength(2);
    // Besides the validator, Save accepts only text that parses as a positive integer and
    // otherwise keeps the stored day count.
    amountLostDayEdit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^[0-9/,]+")), this));
    {
        // A throwaway label measures two characters; the edit's width is capped at 1.2 times that,
        // enough for the two digits allowed. The label is destroyed at the end of the block.
        QLabel measure(QStringLiteral("XX"));
        amountLostDayEdit->setMaximumWidth(int(measure.sizeHint().width() * 1.2));
    }
    lostRow->addWidget(new QLabel(tr("Предупреждать об отсутствии данных за последние "), serviceNoticeGroup));
    lostRow->addWidget(amountLostDayEdit);
    lostRow->addWidget(new QLabel(tr(" дней"), serviceNoticeGroup));
    lostRow->addStretch(1);
    noticeLayout->addLayout(lostRow);
    pageLayout->addWidget(serviceNoticeGroup);
}

// Copies every value the dialog shows from the record into `shown`; fillFields, Cancel and the
// pending colour all work from this copy, not from the live record.
void SettingsWidget::takeSnapshot()
{
    shown.viewImageEnable = settings->viewImageEnable();
    shown.configFilesEnable = settings->configFilesEnable();
    shown.viewImageDir = settings->viewImageDir();
    shown.ftpUse = settings->ftpUse();
    shown.databaseName = settings->databaseName();
    shown.ftpHost = settings->ftpHost();
    shown.ftpPort = settings->ftpPort();
    shown.ftpLogin = settings->ftpLogin();
    shown.ftpPassword = settings->ftpPassword();
    shown.noticeDevice = settings->noticeDevice();
    shown.modeEnter = settings->modeEnter();
    shown.timeSynchronization = settings->timeSynchronization();
    shown.downloadRange = settings->downloadRange();
    shown.displayDataFor = settings->displayDataFor();
    shown.checkVersion = settings->checkVersion();
    shown.showBlock = settings->showBlock();
    shown.autorun = settings->autorun();
    shown.amountLostDay = settings->amountLostDay();
    shown.backgroundColor = settings->backgroundColor();
}

// Sets the widgets from the snapshot only, so calling it after Cancel discards all unsaved edits.
void SettingsWidget::fillFields()
{
    viewImageEnableCheck->setChecked(shown.viewImageEnable);
    configFilesEnableCheck->setChecked(shown.configFilesEnable);
    viewImageDirEdit->setText(QDir::toNativeSeparators(shown.viewImageDir));
    ftpUseGroup->setChecked(shown.ftpUse);
    databaseNameEdit->setText(QDir::toNativeSeparators(shown.databaseName));
    ftpHostEdit->setText(shown.ftpHost);
    ftpPortSpin->setValue(portNumber(shown.ftpPort));
    ftpLoginEdit->setText(shown.ftpLogin);
    ftpPasswordEdit->setText(shown.ftpPassword);
    noticeDeviceCheck->setChecked(shown.noticeDevice);
    // Radio buttons of one group exclude each other; a mode other than 0 and 1 checks neither.
    for (QRadioButton *radio : {modeEnterMonthlyRadio, modeEnterDailyRadio})
        radio->setAutoExclusive(false);
    // Mode 1 is monthly and mode 0 is daily.
    modeEnterMonthlyRadio->setChecked(shown.modeEnter == 1);
    modeEnterDailyRadio->setChecked(shown.modeEnter == 0);
    for (QRadioButton *radio : {modeEnterMonthlyRadio, modeEnterDailyRadio})
        radio->setAutoExclusive(true);
    // A code missing from a map has no key, so an empty text is searched for and usually not
    // found; the combo is then left with no current entry, and codeOf keeps the stored value.
    selectCode(timeSynchronizationCombo, timeSynchronizationMap, shown.timeSynchronization);
    selectCode(downloadRangeCombo, downloadRangeMap, shown.downloadRange);
    selectCode(displayDataForCombo, displayDataForMap, shown.displayDataFor);
    checkVersionOnRadio->setChecked(shown.checkVersion);
    checkVersionOffRadio->setChecked(!shown.checkVersion);
    showBlockOnRadio->setChecked(shown.showBlock);
    showBlockOffRadio->setChecked(!shown.showBlock);
    autorunCheck->setChecked(shown.autorun);
    // The stored day count is always shown as plain digits.
    amountLostDayEdit->setText(QString::number(shown.amountLostDay));
}

void SettingsWidget::selectCode(QComboBox *combo, const QMap<QString, int> &map, int code)
{
    combo->setCurrentIndex(combo->findText(map.key(code)));
}

// Returns the stored value when the combo has no current entry or when its text is not in the map.
int SettingsWidget::codeOf(const QComboBox *combo, const QMap<QString, int> &map, int stored)
{
    if (combo->currentIndex() < 0)
        return stored;
    return map.value(combo->currentText(), stored);
}

// ---- Save and Cancel ---------------------------------------------------------------------------

void SettingsWidget::on_buttonBox_accepted()
{
    // Hidden first, so the emitted signals and a possible error message appear with the dialog
    // already gone.
    setVisible(false);

    settings->setViewImageEnable(viewImageEnableCheck->isChecked());
    settings->setConfigFilesEnable(configFilesEnableCheck->isChecked());

    // Runs only after a successful browse. The rebase is called while the record still holds the
    // old directory, so it moves the folder map from the old root; after that the new directory is
    // stored.
    if (viewImageDirChanged) {
        const QString dir = viewImageDirEdit->text();
        // The mirrored folders' owners go with the folders to the new root.
        ImageFolderMap::rebase(settings->viewImageDir(), ViewImageTree::fileNameCase());
        settings->setViewImageDir(dir);
        // Both lists are reset to a single empty entry before clearAll, and the restore is then
        // started for the new directory.
        settings->setPathList(QStringList(QString()));
        settings->setDirList(QStringList(QString()));
        emit clearAll();
        viewImageRestore->restore(dir);
        viewImageDirChanged = false;
    }

    const bool databaseChanged =
        comparablePath(databaseNameEdit->text()) != comparablePath(settings->databaseName());
    // The port is compared as a number, so a stored "021" and an entered 21 are equal. A database
    // change counts as a connection change.
    const bool connectionChanged = ftpHostEdit->text() != settings->ftpHost()
        || portNumber(settings->ftpPort()) != ftpPortSpin->value()
        || ftpLoginEdit->text() != settings->ftpLogin()
        || ftpPasswordEdit->text() != settings->ftpPassword()
        || databaseChanged;
    // A combo without a current entry keeps the stored value.
    const int storedPeriod = settings->timeSynchronization();
    const int period = codeOf(timeSynchronizationCombo, timeSynchronizationMap, storedPeriod);

    // Each combo falls back to the value already in the record, read at the moment of writing.
    const auto writeGeneral = [this]() {
        settings->setDownloadRange(codeOf(downloadRangeCombo, downloadRangeMap, settings->downloadRange()));
        settings->setDisplayDataFor(codeOf(displayDataForCombo, displayDataForMap, settings->displayDataFor()));
        settings->setCheckVersion(checkVersionOnRadio->isChecked());
        settings->setShowBlock(showBlockOnRadio->isChecked());
        settings->setAutorun(autorunCheck->isChecked());
    };
    const auto writePeriod = [this, period]() { settings->setTimeSynchronization(period); };
    bool ftpUseChanged = false;
    // Captured by reference so that the ftpUseChange signal can be sent at the end, after the
    // record has been stored.
    const auto writeFtpUse = [this, &ftpUseChanged]() {
        if (ftpUseGroup->isChecked() != settings->ftpUse()) {
            settings->setFtpUse(ftpUseGroup->isChecked());
            ftpUseChanged = true;
        }
    };

    // After a connection change the new connection is written, databaseNameChange follows the new
    // database name, and settingsIsChanged is emitted only once every field has been written.
    if (connectionChanged) {
        // Moves the last synchronisation back one day; for example 10:00 on one day becomes 10:00
        // on the day before.
        settings->setLastSynchroDateTime(settings->lastSynchroDateTime().addDays(-1));
        settings->setFtpHost(ftpHostEdit->text());
        settings->setFtpPort(QString::number(ftpPortSpin->value()));
        settings->setFtpLogin(ftpLoginEdit->text());
        settings->setFtpPassword(ftpPasswordEdit->text());
        if (databaseChanged) {
            settings->setDatabaseName(databaseNameEdit->text());
            emit databaseNameChange();
        }
        writeGeneral();
        writePeriod();
        writeFtpUse();
        emit settingsIsChanged();
    } else if (period == storedPeriod) {
        settings->setFtpHost(ftpHostEdit->text());
        settings->setFtpLogin(ftpLoginEdit->text());
        settings->setFtpPort(QString::number(ftpPortSpin->value()));
        settings->setFtpPassword(ftpPasswordEdit->text());
        writeGeneral();
        writeFtpUse();
        writePeriod();
    } else {
        writeGeneral();
        writePeriod();
        emit synchroTimeRangeIsChanged();
        writeFtpUse();
    }

    const int mode = modeEnterMonthlyRadio->isChecked() ? 1 : 0;
    if (settings->modeEnter() != mode) {
        settings->setModeEnter(mode);
        emit modeEnterChange();
    }

    // An unreadable stored colour leaves nothing pending to store.
    if (pendingBackgroundColor.isValid()) {
        // The colour is compared by its name text with the stored text, and
        // needUpdateBackgroundColor is emitted only when they differ.
        const QString colorName = pendingBackgroundColor.name();
        if (colorName != settings->backgroundColor()) {
            settings->setBackgroundColor(colorName);
            emit needUpdateBackgroundColor();
        }
    }

    // The signal carries the new state and is emitted only when the state differs from the record.
    if (settings->noticeDevice() != noticeDeviceCheck->isChecked()) {
        settings->setNoticeDevice(noticeDeviceCheck->isChecked());
        emit noticeDeviceChanged(noticeDeviceCheck->isChecked());
    }

    // Empty text or "0" keeps the stored value, and the edit is then reset to show the value
    // actually kept.
    bool ok = false;
    const int lostDays = amountLostDayEdit->text().toInt(&ok, 10);
    if (ok && lostDays > 0)
        settings->setAmountLostDay(lostDays);
    amountLostDayEdit->setText(QString::number(settings->amountLostDay()));

    // The export page writes its fields into the same record first, so one store saves both.
    csvManagerPage->saveSettings();
    const bool stored = settings->save();

    // A new snapshot makes the saved values the ones a later Cancel returns to. The default colour
    // is now part of the record, so there is nothing left to take back.
    takeSnapshot();
    defaultColorWritten = false;
    pendingBackgroundColor = QColor(shown.backgroundColor);

    // Sent only after the record has been stored, and only when the FTP switch actually changed.
    if (ftpUseChanged)
        emit ftpUseChange();
    emit displayDataChanged();
    // The dialog is already hidden; closing it ends its modal run.
    close();

    // The changes stay in force for this run either way; the user must know that they did not
    // reach the file and will not survive a restart unless a later save succeeds.
    if (!stored) {
        UserDialogs::instance()->showMessage(
            parentWidget(), QMessageBox::Critical, tr("Ошибка"),
            tr("Невозможно сохранить настройки в файл %1.\nИзменения действуют, но после "
               "перезапуска программы могут быть потеряны.")
                .arg(QDir::toNativeSeparators(QDir::cleanPath(settings->storeFileName()))),
            QMessageBox::Ok, QMessageBox::Ok);
    }
}

void SettingsWidget::on_buttonBox_rejected()
{
    setVisible(false);
    // A directory chosen during this visit is dropped and is never applied.
    viewImageDirChanged = false;

    fillFields();
    // The default-colour button wrote its colour into the record at once; take it back.
    if (defaultColorWritten) {
        // Restores the snapshot colour to the record and emits needUpdateBackgroundColor so the
        // display follows.
        settings->setBackgroundColor(shown.backgroundColor);
        defaultColorWritten = false;
        emit needUpdateBackgroundColor();
    }
    pendingBackgroundColor = QColor(shown.backgroundColor);

    // The export page is reloaded from the record, which its own saveSettings changes only on
    // Save.
    csvManagerPage->loadSettings();
    close();
}

// ---- Actions -----------------------------------------------------------------------------------

void SettingsWidget::on_backgroundPushButton_clicked()
{
    // The chooser starts at the stored colour, not at the pending one. An invalid result leaves
    // the pending colour unchanged.
    const QColor chosen =
        UserDialogs::instance()->getColor(QColor(settings->backgroundColor()), this, QString());
    if (chosen.isValid())
        pendingBackgroundColor = chosen;
}

void SettingsWidget::on_defaultPushButton_clicked()
{
    // Unlike the chooser, the default colour goes into the record and to the display at once;
    // defaultColorWritten lets Cancel take it back.
    pendingBackgroundColor = QColor(99, 137, 174);
    settings->setBackgroundColor(pendingBackgroundColor.name());
    defaultColorWritten = true;
    emit needUpdateBackgroundColor();
}

void SettingsWidget::on_testFtpButton_clicked()
{
    // Tests the values as entered, before Save, and sends the port as decimal text.
    emit testFtpConnection(ftpHostEdit->text(), QString::number(ftpPortSpin->value(), 10),
                           ftpLoginEdit->text(), ftpPasswordEdit->text());
}

void SettingsWidget::slotPathBtnClick()
{
    // Choosing an existing file raises no overwrite question. The path is only shown here and is
    // applied on Save.
    const QString path = UserDialogs::instance()->getSaveFileNameNoOverwritePrompt(
        this, tr("Сохранить как"), databaseNameEdit->text(), tr("Файл базы данных (*.vsdb)"));
    if (path.isEmpty())
        return;
    databaseNameEdit->setText(QDir::toNativeSeparators(path));
}

void SettingsWidget::on_viewImageBrowseButton_clicked()
{
    const QString chosen = UserDialogs::instance()->getExistingDirectory(
        this, tr("Select a directory"), viewImageDirEdit->text());
    // A cancelled chooser changes nothing.
    if (chosen.isEmpty())
        return;
    // QDir puts the chosen path into its own form. Native separators and a trailing separator are
    // then added, so on Windows "D:/images" is shown as "D:\images\".
    const QString path = QDir(chosen).path();
    if (path.isEmpty())
        return;
    QString shownPath = QDir::toNativeSeparators(path);
    if (!endsWithSeparator(shownPath))
        shownPath += QDir::separator();
    viewImageDirEdit->setText(shownPath);
    // Only this marks the directory as changed for Save, because the edit itself is read-only.
    viewImageDirChanged = true;
}

void SettingsWidget::deselect()
{
    // Clears any selection at once, so the read-only path never stays highlighted.
    viewImageDirEdit->deselect();
}
