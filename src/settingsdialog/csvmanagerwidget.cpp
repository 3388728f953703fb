/*
 * Builds the export page of the settings dialog and moves values between its widgets and the
 * shared Settings record. Combo positions are turned into stored codes and back through two fixed
 * tables. saveSettings writes the widgets into the record and loadSettings reads them back, with
 * -1 from a lookup meaning "leave the other side as it is". The manual start stores the chosen
 * range and saves before it emits startManualExport. The three progress slots then toggle the
 * start and stop buttons: busy until a range is announced, running until the value reaches the
 * maximum, then idle again.
 */
#include "csvmanagerwidget.h"

#include "monthdateedit.h"
#include "settings.h"
#include "userdialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Stored period code for each entry of exportDateFormatCombo, in entry order, so the table and the
// item list must stay aligned; for example "месяц" at index 3 stores 6.
const int kDateFormatCodes[] = {1, 2, 3, 6, 7};
// Minutes for each entry of exportUploadIntervalCombo, in entry order; for example "каждый час" at
// index 2 stores 60.
const int kUploadIntervals[] = {10, 30, 60, 180, 360, 720};

// The browse icon of the program, or the style's folder icon where the program has none.
QIcon browseIcon(const QWidget *widget)
{
    const QIcon icon(QStringLiteral(":/images/browseButton.ico"));
    // An icon whose resource could not be loaded reports no sizes, and that is the test for
    // falling back.
    if (!icon.availableSizes().isEmpty())
        return icon;
    return widget->style()->standardIcon(QStyle::SP_DirOpenIcon);
}

bool endsWithSeparator(const QString &path)
{
    // Either separator counts, because the edit holds native separators and the chooser may return
    // either form.
    return path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'));
}

} // namespace

CSVManagerWidget::CSVManagerWidget(QWidget *parent)
    : QWidget(parent)
{
    // The page edits this shared record in place; writing it to its file is left to the dialog's
    // Save.
    settings = Settings::instance();
    auto *pageLayout = new QVBoxLayout(this);

    exportEnableGroup = new QGroupBox(tr("Активировать автоматическую выгрузку"), this);
    exportEnableGroup->setObjectName(QStringLiteral("exportEnableGroup"));
    // A checkable group box disables all its children while unchecked, so the levels, the manual
    // export and the stop button below are usable only while automatic export is on.
    exportEnableGroup->setCheckable(true);
    pageLayout->addWidget(exportEnableGroup);
    auto *groupLayout = new QVBoxLayout(exportEnableGroup);

    exportDateFormatCombo = new QComboBox(exportEnableGroup);
    exportDateFormatCombo->setObjectName(QStringLiteral("exportDateFormatCombo"));
    exportDateFormatCombo->addItems({tr("день: 10 минут"), tr("день: час"), tr("день"),
                                     tr("месяц"), tr("год")});
    // Connected before loadSettings so that selecting the stored period there also switches the
    // date edits' display format.
    connect(exportDateFormatCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CSVManagerWidget::updateDateTimeEdit);

    exportPathButton = new QPushButton(exportEnableGroup);
    exportPathButton->setObjectName(QStringLiteral("exportPathButton"));
    exportPathButton->setFlat(true);
    exportPathButton->setIcon(browseIcon(this));
    exportPathButton->setIconSize(QSize(22, 22));
    exportPathButton->setToolTip(tr("Provide the path"));
    exportPathButton->setFixedSize(exportPathButton->sizeHint());
    connect(exportPathButton, &QPushButton::clicked, this, &CSVManagerWidget::slotPathBtnClick);

    exportPathEdit = new QLineEdit(exportEnableGroup);
    exportPathEdit->setObjectName(QStringLiteral("exportPathEdit"));
    // The path can change only through the chooser button, so the edit always holds a chosen
    // directory or the loaded one.
    exportPathEdit->setReadOnly(true);
    exportPathEdit->setContextMenuPolicy(Qt::NoContextMenu);
    // Any selection is cleared at once, so the read-only path never shows highlighted text.
    connect(exportPathEdit, &QLineEdit::selectionChanged, this, &CSVManagerWidget::deselect);

    exportUploadIntervalCombo = new QComboBox(exportEnableGroup);
    exportUploadIntervalCombo->setObjectName(QStringLiteral("exportUploadIntervalCombo"));
    exportUploadIntervalCombo->addItems({tr("каждые 10 минут"), tr("каждые 30 минут"),
                                         tr("каждый час"), tr("каждые 3 часа"),
                                         tr("каждые 6 часов"), tr("каждые 12 часов")});

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("Выгружать:"), exportEnableGroup), 0, 0);
    grid->addWidget(exportUploadIntervalCombo, 0, 1, 1, 2);
    grid->addWidget(new QLabel(tr("Интервал:"), exportEnableGroup), 1, 0);
    grid->addWidget(exportDateFormatCombo, 1, 1, 1, 2);
    grid->addWidget(new QLabel(tr("Путь:"), exportEnableGroup), 2, 0);
    grid->addWidget(exportPathEdit, 2, 1);
    grid->addWidget(exportPathButton, 2, 2);
    grid->setColumnStretch(0, 0);
    grid->setColumnStretch(1, 1);
    groupLayout->addLayout(grid);

    exportLevelsGroup = new QGroupBox(tr("Выгружать данные следующих уровней:"), exportEnableGroup);
    auto *levelsLayout = new QHBoxLayout(exportLevelsGroup);
    // Each level box is created inside the levels group and named, so it can be found by its
    // object name.
    const auto makeLevel = [this, levelsLayout](const QString &text, const char *name) {
        auto *box = new QCheckBox(text, exportLevelsGroup);
        box->setObjectName(QLatin1String(name));
        levelsLayout->addWidget(box);
        return box;
    };
    exportOrganizationEnableCheck = makeLevel(tr("Компания"), "exportOrganizationEnableCheck");
    exportCountryEnableCheck = makeLevel(tr("Страна"), "exportCountryEnableCheck");
    exportRegionEnableCheck = makeLevel(tr("Регион"), "exportRegionEnableCheck");
    exportCityEnableCheck = makeLevel(tr("Город"), "exportCityEnableCheck");
    exportObjectEnableCheck = makeLevel(tr("Объект"), "exportObjectEnableCheck");
    exportSubobjectEnableCheck = makeLevel(tr("Подобъект"), "exportSubobjectEnableCheck");

    manualExportGroup = new QGroupBox(tr("Выгрузка вручную:"), exportEnableGroup);
    auto *manualLayout = new QGridLayout(manualExportGroup);
    // The manual range starts as one month back from now up to now.
    const QDateTime now = QDateTime::currentDateTime();
    csvDateFromEdit = new MonthDateEdit(now.addMonths(-1), manualExportGroup);
    csvDateFromEdit->setObjectName(QStringLiteral("csvDateFromEdit"));
    csvDateFromEdit->setCalendarPopup(true);
    csvDateToEdit = new MonthDateEdit(now, manualExportGroup);
    csvDateToEdit->setObjectName(QStringLiteral("csvDateToEdit"));
    csvDateToEdit->setCalendarPopup(true);
    // No limits of their own beyond what the type can hold.
    for (MonthDateEdit *edit : {csvDateFromEdit, csvDateToEdit}) {
        edit->clearMinimumDateTime();
        edit->clearMaximumDateTime();
    }
    startManualExportButton = new QPushButton(tr("Выгрузить"), manualExportGroup);
    startManualExportButton->setObjectName(QStringLiteral("startManualExportButton"));
    startManualExportButton->setFixedSize(startManualExportButton->sizeHint());
    manualLayout->addWidget(new QLabel(tr("С:"), manualExportGroup), 0, 0);
    manualLayout->addWidget(csvDateFromEdit, 0, 1);
    manualLayout->addWidget(new QLabel(tr("По:"), manualExportGroup), 0, 2);
    manualLayout->addWidget(csvDateToEdit, 0, 3);
    manualLayout->addWidget(startManualExportButton, 0, 4);
    manualLayout->setColumnStretch(0, 0);
    manualLayout->setColumnStretch(1, 1);
    manualLayout->setColumnStretch(2, 0);
    manualLayout->setColumnStretch(3, 1);
    connect(startManualExportButton, &QPushButton::clicked, this,
            &CSVManagerWidget::slotStartManualExport);

    exportProgressBar = new QProgressBar(exportEnableGroup);
    exportProgressBar->setObjectName(QStringLiteral("exportProgressBar"));
    exportProgressBar->setAlignment(Qt::AlignCenter);
    exportProgressBar->setRange(0, 1);
    exportProgressBar->setValue(-1);
    exportProgressBar->setMaximumHeight(12);

    stopExportButton = new QPushButton(tr("Остановить"), exportEnableGroup);
    stopExportButton->setObjectName(QStringLiteral("stopExportButton"));
    stopExportButton->setFixedSize(stopExportButton->sizeHint());
    stopExportButton->setEnabled(false);
    connect(stopExportButton, &QPushButton::clicked, this, &CSVManagerWidget::stopExport);

    groupLayout->addWidget(exportLevelsGroup);
    groupLayout->addWidget(manualExportGroup);
    auto *progressRow = new QHBoxLayout;
    progressRow->addWidget(new QLabel(tr("Выполнено:"), exportEnableGroup));
    progressRow->addWidget(exportProgressBar);
    progressRow->addWidget(stopExportButton);
    groupLayout->addLayout(progressRow);

    // Fixed at 10% above the group's natural height; the stretch below keeps the group at the top
    // of the page.
    exportEnableGroup->setFixedHeight(int(exportEnableGroup->sizeHint().height() * 1.1));
    pageLayout->addStretch(100);

    loadSettings();
}

// An index outside 0..4, such as -1 for a combo with no current entry, gives -1, which
// saveSettings treats as "keep the stored code".
int CSVManagerWidget::dateFormatCode(int index)
{
    return index >= 0 && index < 5 ? kDateFormatCodes[index] : -1;
}

// Reverse lookup; a code not in the table, for example 4, gives -1, and loadSettings then leaves
// the combo on its current entry.
int CSVManagerWidget::dateFormatIndex(int code)
{
    for (int i = 0; i < 5; ++i) {
        if (kDateFormatCodes[i] == code)
            return i;
    }
    return -1;
}

// An index outside 0..5 gives -1, which saveSettings treats as "keep the stored minutes".
int CSVManagerWidget::uploadInterval(int index)
{
    return index >= 0 && index < 6 ? kUploadIntervals[index] : -1;
}

// Minutes not offered in the combo, for example 15, give -1, and loadSettings leaves the combo
// unchanged.
int CSVManagerWidget::uploadIntervalIndex(int minutes)
{
    for (int i = 0; i < 6; ++i) {
        if (kUploadIntervals[i] == minutes)
            return i;
    }
    return -1;
}

void CSVManagerWidget::saveSettings()
{
    settings->setExportEnable(exportEnableGroup->isChecked());
    settings->setExportPath(exportPathEdit->text());
    settings->setExportOrganizationEnable(exportOrganizationEnableCheck->isChecked());
    settings->setExportCountryEnable(exportCountryEnableCheck->isChecked());
    settings->setExportRegionEnable(exportRegionEnableCheck->isChecked());
    settings->setExportCityEnable(exportCityEnableCheck->isChecked());
    settings->setExportObjectEnable(exportObjectEnableCheck->isChecked());
    settings->setExportSubobjectEnable(exportSubobjectEnableCheck->isChecked());
    // Only a valid code (greater than 0) is written, so a combo without a current entry never
    // overwrites the stored period.
    const int code = dateFormatCode(exportDateFormatCombo->currentIndex());
    if (code > 0)
        settings->setExportDateFormat(code);
    const int minutes = uploadInterval(exportUploadIntervalCombo->currentIndex());
    if (minutes > 0)
        settings->setExportUploadInterval(minutes);
    emit settingsSaved();
}

void CSVManagerWidget::loadSettings()
{
    // A stored code unknown to the table leaves the combo where it was instead of clearing it.
    const int formatIndex = dateFormatIndex(settings->exportDateFormat());
    if (formatIndex >= 0)
        exportDateFormatCombo->setCurrentIndex(formatIndex);
    // Called directly because setCurrentIndex with the index already current emits no signal,
    // which would leave the date format unset.
    updateDateTimeEdit(exportDateFormatCombo->currentIndex());
    const int intervalIndex = uploadIntervalIndex(settings->exportUploadInterval());
    if (intervalIndex >= 0)
        exportUploadIntervalCombo->setCurrentIndex(intervalIndex);
    exportEnableGroup->setChecked(settings->exportEnable());
    // Shown with native separators; saveSettings writes the text back exactly as shown.
    exportPathEdit->setText(QDir::toNativeSeparators(settings->exportPath()));
    exportOrganizationEnableCheck->setChecked(settings->exportOrganizationEnable());
    exportCountryEnableCheck->setChecked(settings->exportCountryEnable());
    exportRegionEnableCheck->setChecked(settings->exportRegionEnable());
    exportCityEnableCheck->setChecked(settings->exportCityEnable());
    exportObjectEnableCheck->setChecked(settings->exportObjectEnable());
    exportSubobjectEnableCheck->setChecked(settings->exportSubobjectEnable());
}

// Index 3 (month) and 4 (year) shorten the display; every other index, including -1, shows full
// dates.
void CSVManagerWidget::updateDateTimeEdit(int index)
{
    QString format;
    switch (index) {
    case 3: format = QStringLiteral("MMMM yyyy"); break;
    case 4: format = QStringLiteral("yyyy"); break;
    default: format = QStringLiteral("dd MMMM yyyy"); break;
    }
    csvDateFromEdit->setDisplayFormat(format);
    csvDateToEdit->setDisplayFormat(format);
}

void CSVManagerWidget::slotPathBtnClick()
{
    // The chooser opens at the current path.
    const QString chosen = UserDialogs::instance()->getExistingDirectory(
        this, tr("Выбрать каталог"), exportPathEdit->text());
    // A cancelled chooser keeps the path as it was.
    if (chosen.isEmpty())
        return;
    // Normalised so the stored path always ends in a separator; on Windows, for example, "C:/out"
    // becomes "C:\out\".
    QString path = QDir::toNativeSeparators(chosen);
    if (!endsWithSeparator(path))
        path += QDir::separator();
    exportPathEdit->setText(path);
}

void CSVManagerWidget::slotStartManualExport()
{
    // The range goes into the record first; the export thread reads it from csvDateFrom and
    // csvDateTo.
    settings->setCsvDateFrom(csvDateFromEdit->dateTime());
    settings->setCsvDateTo(csvDateToEdit->dateTime());
    // A range of 0..0 shows a busy indicator until the export thread announces the real range
    // through setProgressBarRange.
    exportProgressBar->setRange(0, 0);
    saveSettings();
    // Emitted last, so the thread starts with the range and the export fields already written into
    // the record.
    emit startManualExport();
}

// Receives the announced range; from this point only stopping is offered.
void CSVManagerWidget::setProgressBarRange(int min, int max)
{
    exportProgressBar->setRange(min, max);
    startManualExportButton->setEnabled(false);
    stopExportButton->setEnabled(true);
    exportProgressBar->setToolTip(tr("Идет выгрузка данных"));
}

void CSVManagerWidget::setProgressBarCurrentProgress(int value)
{
    exportProgressBar->setValue(value);
    // Reaching the maximum counts as finished; a run that stops short leaves the buttons as they
    // are until initProgressBar resets them.
    if (value == exportProgressBar->maximum()) {
        startManualExportButton->setEnabled(true);
        stopExportButton->setEnabled(false);
        const QDateTime now = QDateTime::currentDateTime();
        exportProgressBar->setToolTip(tr("Последняя выгрузка была выполнена ")
                                      + now.toString(QStringLiteral("dd.MM.yyyy")) + tr(" в ")
                                      + now.toString(QStringLiteral("hh:mm:ss")));
    }
}

// Back to the idle range of 0..1 with starting possible again; the value itself is not reset here.
void CSVManagerWidget::initProgressBar()
{
    exportProgressBar->setRange(0, 1);
    startManualExportButton->setEnabled(true);
    stopExportButton->setEnabled(false);
}

void CSVManagerWidget::deselect()
{
    exportPathEdit->deselect();
}
