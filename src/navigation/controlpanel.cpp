#include "controlpanel.h"

#include "dateedit.h"
#include "objecttablemodel.h"
#include "toolbox.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimeZone>
#include <QVBoxLayout>

namespace {

const char DayFormat[] = "dd MMMM yyyy";
const char MonthFormat[] = "MMMM yyyy";

// Text for a date-time display format, quoted when it holds Latin letters, so that none of
// them is read as a date or time section ("year" would show an am/pm marker).
QString literal(const QString &text)
{
    bool needsQuotes = false;
    for (const QChar c : text) {
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || c == QLatin1Char('\''))
            needsQuotes = true;
    }
    if (!needsQuotes)
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// The wall-clock value that a date field keeps for a date-time handed in: its date and time of
// day as read. A start at the first moment of a day whose midnight the clocks skip (01:00 where
// they jump at 00:00) is that day's beginning and reads as its 00:00.
QDateTime fieldValue(const QDateTime &dateTime, bool isStart)
{
    if (isStart && dateTime.isValid() && dateTime.time() != QTime(0, 0)) {
        const QDate date = dateTime.date();
        const QDateTime first = dateTime.timeSpec() == Qt::TimeZone
            ? date.startOfDay(dateTime.timeZone())
            : dateTime.timeSpec() == Qt::LocalTime ? date.startOfDay() : QDateTime();
        if (first.isValid() && first == dateTime)
            return QDateTime(date, QTime(0, 0), Qt::UTC);
    }
    return DataBaseConnector::wallClockReading(dateTime);
}

bool isDayPeriod(int format)
{
    return format == DataBaseConnector::TenMinutes || format == DataBaseConnector::Hour;
}

} // namespace

ControlPanel::ControlPanel(QWidget *parent)
    : QWidget(parent)
{
    m_dateFormatNames.insert(DataBaseConnector::TenMinutes, tr("День:10 мин"));
    m_dateFormatNames.insert(DataBaseConnector::Hour, tr("День:час"));
    m_dateFormatNames.insert(DataBaseConnector::Day, tr("День"));
    m_dateFormatNames.insert(DataBaseConnector::Days, tr("Дни"));
    m_dateFormatNames.insert(DataBaseConnector::Week, tr("Неделя"));
    m_dateFormatNames.insert(DataBaseConnector::Month, tr("Месяц"));
    m_dateFormatNames.insert(DataBaseConnector::Year, tr("Год"));

    m_settings = Settings::instance();
    m_rangeGroup = new QGroupBox(tr("Диапазон"));
    m_dataGroup = new QGroupBox(tr("Данные"));

    // The range covers displayDataFor days up to and including today.
    const QDate today = QDate::currentDate();
    m_dateFromLabel = new QLabel(tr("С:"));
    m_dateToLabel = new QLabel(tr("По:"));
    m_dateFromEdit = new DateEdit;
    m_dateFromEdit->setObjectName(QStringLiteral("dateFromEdit"));
    m_dateToEdit = new DateEdit;
    m_dateToEdit->setObjectName(QStringLiteral("dateToEdit"));
    for (DateEdit *edit : {m_dateFromEdit, m_dateToEdit}) {
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QLatin1String(DayFormat));
    }
    m_dateToEdit->setDateTime(QDateTime(today, QTime(0, 0), Qt::UTC));
    m_dateFromEdit->setDateTime(QDateTime(today.addDays(1 - m_settings->displayDataFor()), QTime(0, 0), Qt::UTC));

    // Both date fields start at the same place: the labels share the size of the longer one.
    QLabel *longer = m_dateFromLabel->text().size() > m_dateToLabel->text().size()
        ? m_dateFromLabel
        : m_dateToLabel;
    const QSize labelSize = longer->sizeHint();
    for (QLabel *label : {m_dateFromLabel, m_dateToLabel}) {
        label->setMaximumSize(labelSize);
        // Also as the least width: the fields would otherwise take the shorter label's room.
        label->setMinimumWidth(labelSize.width());
    }

    m_dateFormatBox = new QComboBox;
    m_dateFormatBox->setObjectName(QStringLiteral("dateFormatBox"));

    m_showButton = new QPushButton(tr("Показать"));
    m_showButton->setObjectName(QStringLiteral("showButton"));
    m_showButton->setToolTip(tr("Отобразить выбраный диапазон"));

    m_displayOptionsButton = new QPushButton(tr("Параметры отображения"));
    m_displayOptionsButton->setObjectName(QStringLiteral("displayOptionsButton"));
    m_displayOptionsButton->setToolTip(
        tr("Отобразить дополнительные настройки построения графиков"));

    m_exportButton = new QPushButton(tr("Экспорт данных"));
    m_exportButton->setObjectName(QStringLiteral("exportButton"));

    m_inButton = new QPushButton(tr("Вход"));
    m_inButton->setObjectName(QStringLiteral("inButton"));
    m_inButton->setToolTip(tr("Показать/скрыть входы"));
    m_outButton = new QPushButton(tr("Выход"));
    m_outButton->setObjectName(QStringLiteral("outButton"));
    m_outButton->setToolTip(tr("Показать/скрыть выходы"));
    m_averageButton = new QPushButton(tr("Среднее"));
    m_averageButton->setObjectName(QStringLiteral("averageButton"));
    m_averageButton->setToolTip(tr("Показать/скрыть среднее значение"));
    m_allButton = new QPushButton(tr("Все"));
    m_allButton->setObjectName(QStringLiteral("allButton"));
    m_allButton->setToolTip(tr("Показать/скрыть всё"));

    m_graphTypeButton = new QPushButton;
    m_graphTypeButton->setObjectName(QStringLiteral("graphTypeButton"));
    setGraphTypeText(Settings::InterpolatedGraph);

    m_toolBox = new ToolBox;

    connect(m_dateFromEdit, &DateEdit::keyEnterPressed, this, &ControlPanel::slotPrepareDataQuery);
    connect(m_dateToEdit, &DateEdit::keyEnterPressed, this, &ControlPanel::slotPrepareDataQuery);
    connect(m_dateFormatBox, QOverload<int>::of(&QComboBox::activated), this,
            QOverload<int>::of(&ControlPanel::setDateDisplayFormat));
    connect(m_showButton, &QPushButton::clicked, this, &ControlPanel::slotPrepareDataQuery);
    for (QPushButton *toggle : {m_inButton, m_outButton, m_averageButton, m_allButton})
        connect(toggle, &QPushButton::clicked, this, &ControlPanel::slotPressStatisticsButton);
    connect(m_graphTypeButton, &QPushButton::clicked, this, &ControlPanel::slotChageTypeGraph);
    connect(m_exportButton, &QPushButton::clicked, this, &ControlPanel::orderButtonClck);
    connect(m_displayOptionsButton, &QPushButton::clicked, this,
            &ControlPanel::displayOptionsButtonClick);
    connect(m_toolBox, &ToolBox::clickedCheckBox, this, &ControlPanel::slotclickedCheckBox);
    connect(m_toolBox, &ToolBox::timerTimeout, this, &ControlPanel::slotAutoShow);
    connect(m_toolBox, &ToolBox::message, this, &ControlPanel::message);

    auto *fromRow = new QHBoxLayout;
    fromRow->addWidget(m_dateFromLabel);
    fromRow->addWidget(m_dateFromEdit);
    auto *toRow = new QHBoxLayout;
    toRow->addWidget(m_dateToLabel);
    toRow->addWidget(m_dateToEdit);

    auto *rangeLayout = new QVBoxLayout(m_rangeGroup);
    rangeLayout->addLayout(fromRow);
    rangeLayout->addLayout(toRow);
    rangeLayout->addWidget(new QLabel(tr("Интервал:")));
    rangeLayout->addWidget(m_dateFormatBox);
    rangeLayout->addWidget(m_showButton);
    rangeLayout->addWidget(m_displayOptionsButton);

    auto *toggleRow = new QHBoxLayout;
    toggleRow->setSpacing(2);
    for (QPushButton *toggle : {m_inButton, m_outButton, m_averageButton, m_allButton}) {
        // Four toggles share the row; let them shrink to their text.
        toggle->setMinimumWidth(0);
        toggle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        toggleRow->addWidget(toggle);
    }

    auto *dataLayout = new QVBoxLayout(m_dataGroup);
    dataLayout->addWidget(m_toolBox, 1);
    dataLayout->addLayout(toggleRow);
    dataLayout->addWidget(m_graphTypeButton);
    dataLayout->addWidget(m_exportButton);

    auto *panelLayout = new QVBoxLayout(this);
    panelLayout->addWidget(m_rangeGroup);
    panelLayout->addWidget(m_dataGroup, 1);

    hideGraphTypeButton(true);
    hideStatisticButtons(true);
    hideDisplayOptionsButton(true);
    hideExportButton(true);
    setFixedWidth(PanelWidth);
}

ControlPanel::~ControlPanel() = default;

QDateTime ControlPanel::dateFrom() const
{
    QDateTime from, to;
    requestRange(dateFormat(), m_dateFromEdit->dateTime(), m_dateToEdit->dateTime(), &from, &to);
    return from;
}

QDateTime ControlPanel::dateTo() const
{
    QDateTime from, to;
    requestRange(dateFormat(), m_dateFromEdit->dateTime(), m_dateToEdit->dateTime(), &from, &to);
    return to;
}

void ControlPanel::requestRange(DataBaseConnector::DateFormat dateFormat, const QDateTime &wallFrom,
                                const QDateTime &wallTo, QDateTime *from, QDateTime *to)
{
    const QDateTime local(QDate(2000, 1, 1), QTime(0, 0), Qt::LocalTime);
    if (isDayPeriod(dateFormat)) {
        // Ten-minute and hourly bounds are clock times whose keys count: one that the local
        // clocks skip stays on the wall clock, so that 00:00 to 23:00 of a day without
        // midnight still covers its 24 hours.
        *from = DataBaseConnector::momentOrWallClock(wallFrom, local);
        *to = DataBaseConnector::momentOrWallClock(wallTo, local);
        return;
    }
    // Longer periods only name their days: a skipped time is the time the clocks read after
    // they moved on, still on the same day.
    *from = DataBaseConnector::fromWallClock(wallFrom, local);
    *to = DataBaseConnector::fromWallClock(wallTo, local);
    // Days are counted from the start's time of day: a range of whole days whose start moved
    // past a skipped midnight (to 01:00 where the clocks jump at 00:00) ends at that time of day
    // too, or its last day would be left out.
    if (from->isValid() && to->isValid() && from->time() != wallFrom.time() && from->time() > to->time()
        && to->date() >= from->date())
        *to = DataBaseConnector::fromWallClock(QDateTime(to->date(), from->time(), Qt::UTC), local);
}

void ControlPanel::setDateFormats(const QList<int> &formats, int current)
{
    for (int i = 0; i < formats.size(); ++i) {
        m_dateFormatBox->insertItem(i, m_dateFormatNames.value(formats.at(i)));
        m_dateFormatByIndex.insert(i, formats.at(i));
    }
    m_dateFormatBox->setCurrentIndex(m_dateFormatBox->findText(
        m_dateFormatNames.value(current), Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void ControlPanel::selectDateFormat(DataBaseConnector::DateFormat format)
{
    const int index = m_dateFormatBox->findText(m_dateFormatNames.value(format),
                                                Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        m_dateFormatBox->setCurrentIndex(index);
    m_currentDateFormat = format;
}

DataBaseConnector::DateFormat ControlPanel::formatAtIndex(int index) const
{
    return DataBaseConnector::DateFormat(m_dateFormatByIndex.value(index,
                                                                   DataBaseConnector::NoFormat));
}

void ControlPanel::setGraphTypeText(Settings::GraphType type)
{
    m_currentGraphType = type;
    // The text names the style that a click switches to.
    m_graphTypeButton->setText(type == Settings::LinearGraph ? tr("Интерполяция")
                                                             : tr("Линеаризация"));
}

void ControlPanel::slotChageTypeGraph()
{
    const Settings::GraphType next = m_currentGraphType == Settings::InterpolatedGraph
        ? Settings::LinearGraph
        : Settings::InterpolatedGraph;
    setGraphTypeText(next);
    emit chageTypeGraph(next);
}

void ControlPanel::hideGraphTypeButton(bool hide)
{
    m_graphTypeButton->setHidden(hide);
}

void ControlPanel::hideStatisticButtons(bool hide)
{
    for (QPushButton *toggle : {m_inButton, m_outButton, m_averageButton, m_allButton})
        toggle->setHidden(hide);
}

void ControlPanel::hideAllButton(bool hide)
{
    m_allButton->setHidden(hide);
}

void ControlPanel::hideDisplayOptionsButton(bool hide)
{
    m_displayOptionsButton->setHidden(hide);
}

void ControlPanel::hideExportButton(bool hide)
{
    m_exportButton->setHidden(hide);
}

void ControlPanel::hideStatisticColumns(bool hide)
{
    m_toolBox->setStatisticColumnsHidden(hide);
}

void ControlPanel::slotPressStatisticsButton()
{
    const QObject *button = sender();
    if (button == m_inButton)
        pressStatisticsButton(ObjectTable::InCheckBox);
    else if (button == m_outButton)
        pressStatisticsButton(ObjectTable::OutCheckBox);
    else if (button == m_averageButton)
        pressStatisticsButton(ObjectTable::AverageCheckBox);
    else if (button == m_allButton)
        pressStatisticsButton(ObjectTable::AllCheckBoxes);
}

void ControlPanel::pressStatisticsButton(ObjectTable::CheckBoxType type)
{
    if (type == ObjectTable::AllCheckBoxes) {
        m_allChecked = !m_allChecked;
        m_inChecked = m_outChecked = m_averageChecked = m_allChecked;
        m_toolBox->changeAllCheckBox(type, m_allChecked);
        emit statisticSButtonClick(type);
        return;
    }

    bool &state = type == ObjectTable::InCheckBox ? m_inChecked
        : type == ObjectTable::OutCheckBox        ? m_outChecked
                                                  : m_averageChecked;
    if (m_toolBox->isSingleCheckBoxType() && m_toolBox->checkBoxType() != type) {
        // Only moves the enabled column; the view switches to the counts of that type.
        m_toolBox->changeAllCheckBox(type, state);
        emit statisticSButtonClick(type);
        return;
    }
    state = !state;
    m_toolBox->changeAllCheckBox(type, state);
}

DataBaseConnector::EntityType ControlPanel::currentLevel() const
{
    const ObjectTable *table = m_toolBox->currentTable();
    return table ? table->entityType() : DataBaseConnector::Organization;
}

void ControlPanel::slotclickedCheckBox(const QList<EntityInfo> &dataList, bool checked)
{
    emit clickedCheckBox(currentLevel(), dataList, dateFormat(), dateFrom(), dateTo(), checked);
}

void ControlPanel::slotPrepareDataQuery()
{
    if (m_dateToEdit->date() < m_dateFromEdit->date())
        m_dateFromEdit->setDate(m_dateToEdit->date());

    DataBaseConnector::DateFormat period = formatAtIndex(m_dateFormatBox->currentIndex());
    if (m_autoDayRange) {
        // Ten-minute and hourly requests cover whole days; the last period starts at 23:50.
        if (isDayPeriod(period)) {
            m_dateFromEdit->setTime(QTime(0, 0));
            m_dateToEdit->setTime(QTime(23, 50));
        }
    } else if (isDayPeriod(m_currentDateFormat)
               && m_dateFromEdit->date() == m_dateToEdit->date()) {
        // A day shown by 10 minutes or hours (reached through the plot's time axis) is
        // repeated unchanged.
        period = DataBaseConnector::DateFormat(m_currentDateFormat);
    }
    showRange(period, m_dateFromEdit->dateTime(), m_dateToEdit->dateTime());
}

void ControlPanel::slotDataQuery(DataBaseConnector::DateFormat dateFormat,
                                 const QDateTime &dateFrom, const QDateTime &dateTo)
{
    // Copies first: the arguments may refer to values that the receivers change.
    const QDateTime wallFrom = fieldValue(dateFrom, true);
    const QDateTime wallTo = fieldValue(dateTo, false);
    showRange(dateFormat, wallFrom, wallTo);
}

void ControlPanel::showRange(DataBaseConnector::DateFormat dateFormat, const QDateTime &wallFrom,
                             const QDateTime &wallTo)
{
    m_dateFromEdit->setDateTime(wallFrom);
    m_dateToEdit->setDateTime(wallTo);
    setDateDisplayFormat(dateFormat);
    selectDateFormat(dateFormat);
    m_displayOptionsButton->setEnabled(dateFormat != DataBaseConnector::Days);

    QDateTime from, to;
    requestRange(dateFormat, m_dateFromEdit->dateTime(), m_dateToEdit->dateTime(), &from, &to);
    const ObjectTable *table = m_toolBox->currentTable();
    const QList<EntityInfo> entities = table ? table->model()->objects() : QList<EntityInfo>();

    // A click that reaches the button while a receiver lets events run is dropped.
    const QSignalBlocker blocker(m_showButton);
    emit showButtonClicked(currentLevel(), entities, dateFormat, from, to);
}

void ControlPanel::slotAutoShow()
{
    showRange(dateFormat(), m_dateFromEdit->dateTime(), m_dateToEdit->dateTime());
}

QString ControlPanel::displayFormat(DataBaseConnector::DateFormat dateFormat,
                                    const QTime &time) const
{
    switch (dateFormat) {
    case DataBaseConnector::TenMinutes:
    case DataBaseConnector::Hour:
        if (m_showTimeInDateFormat) {
            // The time of day is shown as literal text: visible, not editable.
            return QLatin1String(DayFormat) + QLatin1Char(' ')
                + QStringLiteral("%1:%2")
                      .arg(time.hour(), 2, 10, QLatin1Char('0'))
                      .arg(time.minute(), 2, 10, QLatin1Char('0'));
        }
        return QLatin1String(DayFormat);
    case DataBaseConnector::Week:
    case DataBaseConnector::Month:
        return QLatin1String(MonthFormat);
    case DataBaseConnector::Year:
        return QStringLiteral("yyyy ") + literal(tr("год"));
    default:
        return QLatin1String(DayFormat);
    }
}

void ControlPanel::setDateDisplayFormat(DataBaseConnector::DateFormat dateFormat)
{
    // A new format reads the date back from the text at 00:00: the whole value is put back,
    // not only its time of day.
    const QDateTime from = m_dateFromEdit->dateTime();
    const QDateTime to = m_dateToEdit->dateTime();
    m_dateFromEdit->setDisplayFormat(displayFormat(dateFormat, from.time()));
    m_dateFromEdit->setDateTime(from);
    m_dateToEdit->setDisplayFormat(displayFormat(dateFormat, to.time()));
    m_dateToEdit->setDateTime(to);
}

void ControlPanel::setDateDisplayFormat(int comboBoxIndex)
{
    setDateDisplayFormat(formatAtIndex(comboBoxIndex));
}
