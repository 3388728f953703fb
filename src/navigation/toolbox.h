#pragma once

#include "databaseconnector.h"
#include "datamanager.h"
#include "entityinfo.h"
#include "objecttable.h"

#include <QColor>
#include <QList>
#include <QModelIndex>
#include <QString>
#include <QToolBox>

class CorrectionEmployeeDialog;
class QTimer;

// The entity tree of one control panel: a tool box with one page per hierarchy level
// (company, country, region, city, object, subobject, sensor), each page one ObjectTable.
//
// Only the pages from the company down to the deepest opened level are present: a
// double-click on a name opens the level below with that entity's children, and making a
// higher page current removes every page beneath it. Each navigation step (re)starts a
// single-shot 1500 ms timer whose timerTimeout() leads to an automatic show of the page then
// current. The tool box reads the hierarchy through a DataManager of its own, in the GUI
// thread.
class ToolBox : public QToolBox
{
    Q_OBJECT
public:
    // Delay of the automatic show after the last navigation step.
    static constexpr int AutoShowDelay = 1500;

    explicit ToolBox(QWidget *parent = nullptr);
    ~ToolBox() override;

    DataManager *dataManager() const { return m_dataManager; }

    // The table of a level; null outside 0..6.
    ObjectTable *tableByEntityType(DataBaseConnector::EntityType level) const;
    // The table of the current page; null when the current widget is none of the pages.
    ObjectTable *currentTable() const;

    // The current check column (ObjectTable::CheckBoxType 1, 2 or 3).
    int checkBoxType() const { return m_currentCheckBoxType; }
    // Single-column mode: only the check column of checkBoxType() may be clicked.
    bool isSingleCheckBoxType() const { return m_singleCheckBoxType; }

    // Names of the entities opened at the levels 0..5 (empty where no level is open).
    QString currentCompanyName() const { return m_selectedNames[DataBaseConnector::Organization]; }
    QString currentCountryName() const { return m_selectedNames[DataBaseConnector::Country]; }
    QString currentRegionName() const { return m_selectedNames[DataBaseConnector::Region]; }
    QString currentCityName() const { return m_selectedNames[DataBaseConnector::City]; }
    QString currentObjectName() const { return m_selectedNames[DataBaseConnector::MainObject]; }
    QString currentSubobjectName() const { return m_selectedNames[DataBaseConnector::Object]; }

    // Whether every loaded row gets the in check (otherwise the first row only); takes effect
    // at the next loading of a page.
    void setCheckAllEntities(bool checkAll) { m_checkAllEntities = checkAll; }
    bool checkAllEntities() const { return m_checkAllEntities; }

    // Settings handed to all seven tables.
    void setShowColor(bool show);
    void setTablesMode(int mode);
    void createContextMenus(bool withColor, bool withFigures);
    void showCheckColumns();
    void setStatisticColumnsHidden(bool hidden);

    // Stops the automatic-show timer and starts it again.
    void restartTimer();
    bool isAutoShowPending() const;

    // Enables the in, out and average check columns (single false), or only the column of
    // `type` (single true). Returns true when all were enabled, or, in single-column mode,
    // whether the column of `type` was enabled before.
    bool updateCheckBoxDelegates(bool single, int type);
    bool setSingleCheckBoxType(bool single);
    // Makes `type` the current check column (4 counts as 1) and, unless single-column mode
    // only moved the enabled column, sets that column (all three for 4) of every row of the
    // current page.
    void changeAllCheckBox(ObjectTable::CheckBoxType type, bool state);

    // Reloads the company page and opens, level by level, the entities of the given names;
    // stops at the first name that no longer exists. Never leads to an automatic show.
    void selectPath(const QString &company, const QString &country, const QString &region,
                    const QString &city, const QString &object, const QString &subobject);

signals:
    // Relayed from the tables (series masks, see ObjectTable).
    void clickedCheckBox(const QList<EntityInfo> &dataList, bool state);
    void changeTableColumnIsEnableState(const QString &name, int row, bool state);
    // The automatic-show timer ran out.
    void timerTimeout();
    // Messages, deletions and colour changes of the entity edits.
    void message(const QString &message, DataManager::ViewMessage viewMessage);
    void entityDeleted(DataBaseConnector::EntityType entityType, int row, const QString &id);
    void changeColor(DataBaseConnector::EntityType entityType, int row, const QString &id,
                     const QColor &color);
    // The user pressed the name or address cell of a row.
    void blinkEntity(EntityInfo &entityInfo);

private slots:
    void updateToolBoxText(int index);
    void updateOrganizationTable();
    void updateCountryTable(const QModelIndex &index);
    void updateRegionTable(const QModelIndex &index);
    void updateCityTable(const QModelIndex &index);
    void updateObjectTable(const QModelIndex &index);
    void updateSubjectTable(const QModelIndex &index);
    void updateDeviceTable(const QModelIndex &index);
    void blink(const QModelIndex &index);

private:
    static constexpr int LevelCount = 7;

    // Opens level `level` (1..6) with the children of the entity at `index` of the level above.
    void openLevel(int level, const QModelIndex &index);
    // Children of an entity of the level above `level`, or the organizations for level 0.
    QList<EntityInfo> loadEntities(int level, const QString &parentId);
    // Gives loaded rows their initial in checks, fills the table and selects its first row.
    void fillTable(int level, QList<EntityInfo> entities);
    void selectFirstRow(int level);
    // Removes the pages of the levels below `level` from the tool box.
    void removePagesBelow(int level);
    // Level of a page widget; -1 for any other widget.
    int levelOfPage(const QWidget *widget) const;
    QString pageTitle(int level) const;
    QString headerPrefix(int level) const;

    DataManager *m_dataManager = nullptr;
    QTimer *m_autoShowTimer = nullptr;
    bool m_singleCheckBoxType = false;
    bool m_checkAllEntities = false;
    int m_currentCheckBoxType = ObjectTable::InCheckBox;
    QString m_selectedNames[LevelCount - 1];
    QWidget *m_pages[LevelCount] = {};
    QList<ObjectTable *> m_tables;

    // Entity edits (toolbox_edits.cpp): lock state of sensors, number of employees, floor
    // area, employee corrections, colours and deletions through this tool box's DataManager,
    // and the mirror operations with which the main window keeps all tool boxes in step.
public slots:
    // Removes the row of the level's table when it holds the entity `id`.
    void deleteDataFromObjectTable(DataBaseConnector::EntityType entityType, int row,
                                   const QString &id);
    // Recolours the row of the level's table when it holds the entity `id`; false otherwise.
    bool slotChangeColor(DataBaseConnector::EntityType entityType, int row, const QString &id,
                         const QColor &color);

public:
    // Appends an entity announced by the synchronisation when its parent is the current row
    // of the level above (organizations: an empty parent).
    void addNewEntity(const QString &parentId, EntityInfo &entity,
                      DataBaseConnector::EntityType level);

private slots:
    void slotLockDevice();
    void slotAddCountEmployee();
    void slotAddSquare();
    void slotShowCorrectionEmployeeDialog();
    void changeColor(const QString &id, const QColor &newColor);
    void deleteDataFromObjectTable(const QString &id, int row);

private:
    void connectEntityEdits();
    // Id of the entity in the current row of a level's table; empty when there is none.
    QString currentId(DataBaseConnector::EntityType level) const;
    void setCurrentRowCounted(DataBaseConnector::EntityType level, bool counted);

    CorrectionEmployeeDialog *m_correctionDialog = nullptr;
};
