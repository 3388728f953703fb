#pragma once

#include <QItemDelegate>

// Draws a column of integer cells as centred check boxes and toggles them with the left
// mouse button (released inside the box) or with Space/Select. A value of 1 or more is
// checked; a toggle writes the int 1 or 0 back under Qt::EditRole and reports the cell and
// the state read back from the model. Never opens an editor.
class CheckBoxDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    explicit CheckBoxDelegate(QObject *parent = nullptr);

    // A disabled delegate draws greyed boxes and swallows the user's toggles. Changing the
    // flag does not repaint; the owner refreshes its views.
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model,
                     const QStyleOptionViewItem &option, const QModelIndex &index) override;

    // The check box's rectangle, centred in the cell rectangle.
    static QRect checkBoxRect(const QStyleOptionViewItem &option, const QRect &cellRect);

signals:
    void clicked(int row, int column, bool state);

private:
    bool m_enabled = true;
};
