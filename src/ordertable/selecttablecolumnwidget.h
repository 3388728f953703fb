#pragma once

#include "databaseconnector.h"

#include <QDialog>
#include <QList>

class QCheckBox;

// The dialog in which the user chooses which optional columns of the order table are shown:
// one box for each of the columns 2 to 19, kept in the "/TableColumn" settings. Before it opens
// it hides the boxes that do not fit the table's level, period and cash entry mode; Ok stores
// all eighteen boxes (hidden ones unchanged), Cancel shows the stored states again.
class SelectTableColumnWidget : public QDialog
{
    Q_OBJECT

public:
    explicit SelectTableColumnWidget(QWidget *parent = nullptr);

    void setEntityType(DataBaseConnector::EntityType type) { m_entityType = type; }
    void setDateFormat(DataBaseConnector::DateFormat format) { m_dateFormat = format; }
    DataBaseConnector::EntityType entityType() const { return m_entityType; }
    DataBaseConnector::DateFormat dateFormat() const { return m_dateFormat; }

    // The eighteen boxes, for the columns 2 to 19 in order.
    QList<QCheckBox *> checkBoxes() const { return m_boxes; }

public slots:
    // Applies the visibility rules of the stored level and period, then runs the dialog.
    int exec() override;
    void accept() override;
    void reject() override;

private:
    void loadStates();
    void prepare(DataBaseConnector::EntityType type, DataBaseConnector::DateFormat format);
    void setBoxesVisible(int first, int last, bool visible);

    QList<QCheckBox *> m_boxes;
    DataBaseConnector::EntityType m_entityType = DataBaseConnector::Organization;
    DataBaseConnector::DateFormat m_dateFormat = DataBaseConnector::Day;
};
