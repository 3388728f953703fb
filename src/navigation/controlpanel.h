#pragma once

#include "databaseconnector.h"
#include "datamanager.h"
#include "entityinfo.h"
#include "objecttable.h"
#include "settings.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QWidget>

class DateEdit;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class ToolBox;

// The query panel beside a chart or table view: the view's entity tool box, the date range,
// the period and the "show" button, plus optional controls (series toggles, graph-type
// button, display options, export) that the owner shows as its view needs.
//
// Every request leaves the panel as one signal, showButtonClicked(), carrying the level and
// the whole entity list of the tool box's current page, the period and the range. A request
// starts from the show button or Return in a date field (slotPrepareDataQuery, which checks
// the range and chooses the period), from the tool box's automatic show (slotAutoShow, which
// repeats the last period), or from a plot's time axis (slotDataQuery directly).
class ControlPanel : public QWidget
{
    Q_OBJECT
public:
    // Width of every panel, whatever its content and language.
    static constexpr int PanelWidth = 290;

    explicit ControlPanel(QWidget *parent = nullptr);
    ~ControlPanel() override;

    ToolBox *toolBox() const { return m_toolBox; }

    // The period of the last request; NoFormat before the first one.
    DataBaseConnector::DateFormat dateFormat() const
    {
        return DataBaseConnector::DateFormat(m_currentDateFormat);
    }
    // The range of the fields as the next request of the last period would send it.
    QDateTime dateFrom() const;
    QDateTime dateTo() const;

    // Fills the period box with the labels of `formats` in order and selects `current` (no
    // selection when it is not offered). The period of the last request stays as it is.
    void setDateFormats(const QList<int> &formats, int current);
    // Selects the period's entry when the box offers it, and stores it as the request period.
    void selectDateFormat(DataBaseConnector::DateFormat format);
    // The translated label of a period; empty for a value without one.
    QString dateFormatName(int format) const { return m_dateFormatNames.value(format); }

    // Whether 10-minute and hourly periods show the time of day in the date fields.
    void setShowTimeInDateFormat(bool show) { m_showTimeInDateFormat = show; }
    // Whether the period always comes from the box, with 10-minute and hourly requests
    // covering whole days (00:00 to 23:50).
    void setAutoDayRange(bool autoDayRange) { m_autoDayRange = autoDayRange; }

    void setGraphTypeText(Settings::GraphType type);
    Settings::GraphType graphType() const { return Settings::GraphType(m_currentGraphType); }

    // States of the in, out, average and all toggles.
    bool isInChecked() const { return m_inChecked; }
    bool isOutChecked() const { return m_outChecked; }
    bool isAverageChecked() const { return m_averageChecked; }
    bool isAllChecked() const { return m_allChecked; }

    // Optional controls: true hides, false shows.
    void hideGraphTypeButton(bool hide);
    void hideStatisticButtons(bool hide);
    void hideAllButton(bool hide);
    void hideDisplayOptionsButton(bool hide);
    void hideExportButton(bool hide);
    // Hides or shows the in, out and average columns of the tool box's tables.
    void hideStatisticColumns(bool hide);

signals:
    void showButtonClicked(DataBaseConnector::EntityType entityType,
                           const QList<EntityInfo> &entityList,
                           DataBaseConnector::DateFormat dateFormat, const QDateTime &dateFrom,
                           const QDateTime &dateTo);
    void clickedCheckBox(DataBaseConnector::EntityType entityType,
                         const QList<EntityInfo> &entityList,
                         DataBaseConnector::DateFormat dateFormat, const QDateTime &dateFrom,
                         const QDateTime &dateTo, bool checked);
    void statisticSButtonClick(ObjectTable::CheckBoxType type);
    void orderButtonClck();
    void displayOptionsButtonClick();
    void chageTypeGraph(Settings::GraphType type);
    void message(const QString &message, DataManager::ViewMessage viewMessage);

public slots:
    // Display format of both date fields for the period of an entry of the period box.
    void setDateDisplayFormat(int comboBoxIndex);
    // Display format of both date fields for a period.
    void setDateDisplayFormat(DataBaseConnector::DateFormat dateFormat);
    // Shows the period and range in the panel and emits showButtonClicked().
    void slotDataQuery(DataBaseConnector::DateFormat dateFormat, const QDateTime &dateFrom,
                       const QDateTime &dateTo);
    // Corrects a reversed range, chooses the period and requests the fields' range as slotDataQuery() would.
    void slotPrepareDataQuery();

private slots:
    void slotPressStatisticsButton();
    void slotclickedCheckBox(const QList<EntityInfo> &dataList, bool checked);
    void slotChageTypeGraph();
    void slotAutoShow();

private:
    void pressStatisticsButton(ObjectTable::CheckBoxType type);
    // The period of an entry of the period box; NoFormat for none.
    DataBaseConnector::DateFormat formatAtIndex(int index) const;
    QString displayFormat(DataBaseConnector::DateFormat dateFormat, const QTime &time) const;
    DataBaseConnector::EntityType currentLevel() const;
    // The moments that a request of the period names for the fields' wall-clock values.
    static void requestRange(DataBaseConnector::DateFormat dateFormat, const QDateTime &wallFrom,
                             const QDateTime &wallTo, QDateTime *from, QDateTime *to);
    // Puts the wall-clock range into the fields, shows the period and emits the request.
    void showRange(DataBaseConnector::DateFormat dateFormat, const QDateTime &wallFrom,
                   const QDateTime &wallTo);

    Settings *m_settings = nullptr;
    QMap<int, QString> m_dateFormatNames;
    QMap<int, int> m_dateFormatByIndex;
    QGroupBox *m_rangeGroup = nullptr;
    QGroupBox *m_dataGroup = nullptr;
    int m_currentDateFormat = DataBaseConnector::NoFormat;
    int m_currentGraphType = Settings::InterpolatedGraph;
    ToolBox *m_toolBox = nullptr;
    QLabel *m_dateFromLabel = nullptr;
    QLabel *m_dateToLabel = nullptr;
    DateEdit *m_dateFromEdit = nullptr;
    DateEdit *m_dateToEdit = nullptr;
    QComboBox *m_dateFormatBox = nullptr;
    QPushButton *m_showButton = nullptr;
    QPushButton *m_graphTypeButton = nullptr;
    QPushButton *m_exportButton = nullptr;
    QPushButton *m_displayOptionsButton = nullptr;
    QPushButton *m_inButton = nullptr;
    QPushButton *m_outButton = nullptr;
    QPushButton *m_averageButton = nullptr;
    QPushButton *m_allButton = nullptr;
    bool m_inChecked = true;
    bool m_outChecked = false;
    bool m_averageChecked = false;
    bool m_allChecked = false;
    bool m_showTimeInDateFormat = false;
    bool m_autoDayRange = true;
};
