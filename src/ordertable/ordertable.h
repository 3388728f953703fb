#pragma once

#include "orderentityinfo.h"

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QTableView>

class OrderTableModel;
class SortFilterProxyModel;

// The table of the table tab: shows the order table model through the sorting proxy, gives the
// cash, checks and marketing columns their number editors, shows the text of the cell under
// the mouse as a tooltip and, when Return or Enter is released on one of those three columns,
// recomputes the row's ratio cells before moving one row down. The model's entry signals are
// passed on unchanged for the main window to store.
class OrderTable : public QTableView
{
    Q_OBJECT

public:
    explicit OrderTable(QWidget *parent = nullptr);

    OrderTableModel *orderModel() const { return m_orderModel; }
    SortFilterProxyModel *proxyModel() const { return m_proxyModel; }

    // Removes all rows (a model reset, which also forgets hidden rows).
    void clear();
    // Appends one entity's rows; they are hidden when the entity is hidden (the first record
    // is not shown).
    void addEntityInfo(const QList<OrderEntityInfo> &list);
    // The table model's display text at a table model index.
    QString cellText(const QModelIndex &index) const;
    // Recomputes the ratio cells of the row of a view index in column 8, 9 or 15, for display
    // only; any other index changes nothing.
    void recalculateRow(const QModelIndex &index);

    // Makes a column (max(characters, length of its title) + 2) widths of "X" wide, and never
    // narrower than its title as the header draws it.
    void setColumnWidthInCharacters(int column, int characters);
    // Widths after a table has been filled: the date column by the period's date pattern, the
    // name column by the longest entity name of the table's level, columns 2 to 18 by their
    // titles; a name or figure column is never narrower than its longest cell text, so no
    // figure is cut short, and the name column never narrower than its widest name as the
    // view's font measures it. The comment column stretches.
    void setColumnWidths(int longestNameLength);
    // Width in pixels of one "X" as a label shows it.
    static int characterWidth();

signals:
    void newComment(QString id, QDateTime dateTime, QString comments);
    void newCash(QString name, QDateTime dateTime, double cash);
    void newSumCheck(QString name, QDateTime dateTime, int sumCheck);
    void newMarketing(QString name, QDateTime dateTime, double value);

public slots:
    void setEntityInfo(QList<OrderEntityInfo> list);
    void setObjectColor(QString id, QColor newColor);
    void keyReleaseEvent(QKeyEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

protected:
    // The height a row needs: the tallest size hint of its shown cells, as QTableView computes
    // it, with the hint of each distinct cell (column, delegate, width, text, font) computed
    // once and kept, since a long table repeats the same texts in every column.
    int sizeHintForRow(int row) const override;
    void changeEvent(QEvent *event) override;

private:
    // Width in pixels that shows a column's title on one line in the header: the widest line
    // in the section's font, the header margins and the grid line.
    int titleFitWidth(int column) const;
    // Width in pixels that shows every cell text of a column on one line: the widest line in
    // the cell's font, the text margins on either side and the grid line.
    int cellsFitWidth(int column) const;

    OrderTableModel *m_orderModel = nullptr;
    SortFilterProxyModel *m_proxyModel = nullptr;
    mutable QHash<QString, int> m_cellHeights;   // cell key -> height of its size hint
};
