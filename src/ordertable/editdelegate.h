#pragma once

#include <QItemDelegate>

// The line editor of the figure columns that users fill in. Type 0 accepts whole numbers
// (number of checks), type 1 decimal numbers with a point or a comma (cash, marketing spend),
// which reach the model as text with two decimals and a point ("12,5" gives "12.50") whatever
// the system's locale. Neither takes what could not be stored: more checks than an int holds,
// or an amount with more than MaxAmountDigits digits before the separator.
class EditDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    enum Type { WholeNumber = 0, DecimalNumber = 1 };
    // Whole digits of an amount; up to 9999999999999.99 every cent reads back as typed.
    static constexpr int MaxAmountDigits = 13;

    explicit EditDelegate(int type, QObject *parent = nullptr);

    int type() const { return m_type; }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

    // The text an entry is stored as; empty when nothing is to be stored (an empty whole
    // number, or one that does not fit an int).
    static QString storedText(int type, const QString &entry);

private:
    const int m_type;
};
