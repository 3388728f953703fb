#pragma once

#include "databaseconnector.h"
#include "entityinfo.h"

#include <QColor>
#include <QList>
#include <QTableView>

class CheckBoxDelegate;
class ObjectTableModel;
class QAction;
class QMenu;

// One page of an entity tool box: the entities of one hierarchy level with their in, out and
// average check boxes and a context menu on the name. Check-box clicks and whole-column
// commands become clickedCheckBox() with series masks (see below); the menu entries become
// signals for the tool box. The table never reaches the database itself.
//
// Series masks: each EntityInfo of clickedCheckBox() is a copy of a row whose three check
// fields name series rather than hold the row's states. With state true the fields set to 1
// name the series to add; with state false the fields set to 0 name the series to remove.
class ObjectTable : public QTableView
{
    Q_OBJECT
public:
    // Which check column a command addresses.
    enum CheckBoxType {
        InCheckBox = 1,
        OutCheckBox = 2,
        AverageCheckBox = 3,
        AllCheckBoxes = 4
    };
    Q_ENUM(CheckBoxType)

    explicit ObjectTable(QWidget *parent = nullptr);

    ObjectTableModel *model() const { return m_model; }

    // 0: independent check boxes; 1: at most one check box set in the whole table.
    void setMode(int mode) { m_mode = mode; }
    int mode() const { return m_mode; }

    DataBaseConnector::EntityType entityType() const { return m_level; }

    // A copy of the entity of the index's row; a default entity for an invalid index.
    EntityInfo object(const QModelIndex &index) const;

    // Repaints every cell (after check-box delegates were enabled or disabled).
    void refresh();

    // The check-box delegate of a column; null when the column has none.
    CheckBoxDelegate *checkBoxDelegate(int column) const;

    void addDeviceList(const QList<EntityInfo> &entities);
    void clear();

    // Builds the context menu for the level: colour (withColor), the level's own entries
    // (lock for sensors; floor area and employees (withFigures) and correction for objects)
    // and delete. Also sets the level.
    void createContextMenu(DataBaseConnector::EntityType level, bool withColor, bool withFigures);
    QMenu *contextMenu() const { return m_menu; }

signals:
    void newColor(const QString &id, const QColor &color);
    void clickedCheckBox(const QList<EntityInfo> &masks, bool state);
    void needDeleteData(const QString &id, int row);
    void addCorrectionClick();
    void addSquareClick();
    void addCountEmployeeClick();
    void lockDeviceClick();
    void changeColumnIsEnableState(const QString &name, int row, bool state);

public slots:
    void showContextMenu(const QPoint &pos);
    void changeColor();
    void returnCheckBoxState(int row, int column, bool state);
    void returnIsEnableState(int row, int column, bool state);
    void changeAllCheckBox(ObjectTable::CheckBoxType line, bool checked);
    void deleteData();
    bool confirmMessage();
    void deleteNote(int row);
    // Shows the text of the cell under the mouse as the tool tip.
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void init();
    void updateLockText();

    ObjectTableModel *m_model = nullptr;
    CheckBoxDelegate *m_inDelegate = nullptr;
    CheckBoxDelegate *m_outDelegate = nullptr;
    CheckBoxDelegate *m_averageDelegate = nullptr;
    CheckBoxDelegate *m_enabledDelegate = nullptr;
    QMenu *m_menu = nullptr;
    QAction *m_colorAction = nullptr;
    QAction *m_deleteAction = nullptr;
    QAction *m_lockAction = nullptr;
    QAction *m_correctionAction = nullptr;
    QAction *m_squareAction = nullptr;
    QAction *m_countEmployeeAction = nullptr;
    int m_mode = 0;
    DataBaseConnector::EntityType m_level = DataBaseConnector::Organization;
};
