/*
 * Draws integer cells as check boxes and toggles them. paint and editorEvent both use
 * checkBoxRect, so the box that is drawn is exactly the area a click must hit. editorEvent turns 0
 * into 1 and any other value into 0, writes it under EditRole, and emits clicked with the value
 * read back. m_enabled greys the boxes in paint, and while it is false editorEvent consumes
 * toggling events without touching the model.
 */
#include "checkboxdelegate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

CheckBoxDelegate::CheckBoxDelegate(QObject *parent)
    : QItemDelegate(parent)
{
}

QRect CheckBoxDelegate::checkBoxRect(const QStyleOptionViewItem &option, const QRect &cellRect)
{
    QStyleOptionButton button;
    // Copies only the QStyleOption part of the item option (state, palette, direction, font
    // metrics) into the button option.
    button.QStyleOption::operator=(option);
    button.rect = cellRect;
    const QRect indicator =
        QApplication::style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &button, nullptr);
    const int w = indicator.width();
    const int h = indicator.height();
    return QRect(cellRect.left() + (cellRect.width() - w) / 2,
                 cellRect.top() + (cellRect.height() - h) / 2, w, h);
}

void CheckBoxDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    drawBackground(painter, option, index);
    drawFocus(painter, option, option.rect);

    QStyleOptionViewItem box(option);
    box.rect = checkBoxRect(option, option.rect);
    // Focus is cleared from the box because drawFocus has already framed the whole cell.
    box.state &= ~QStyle::State_HasFocus;
    // Any value of 1 or more draws as checked; 0 and negative values draw as unchecked.
    box.state |= index.data(Qt::EditRole).toInt() >= 1 ? QStyle::State_On : QStyle::State_Off;
    if (m_enabled) {
        box.state |= QStyle::State_Enabled;
    } else {
        // Styles take the greyed colours from the palette's group, not from the state alone.
        box.state &= ~QStyle::State_Enabled;
        box.palette.setCurrentColorGroup(QPalette::Disabled);
    }
    QApplication::style()->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, nullptr);
}

QWidget *CheckBoxDelegate::createEditor(QWidget *, const QStyleOptionViewItem &,
                                        const QModelIndex &) const
{
    // No editor is ever created, so the value only changes through editorEvent.
    return nullptr;
}

bool CheckBoxDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                   const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (!event || !model)
        return false;
    // When the view's option or the item is disabled, false is returned and the event is left to
    // default handling.
    if (!(option.state & QStyle::State_Enabled))
        return false;
    if (!(model->flags(index) & Qt::ItemIsEnabled))
        return false;

    switch (event->type()) {
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton
            || !checkBoxRect(option, option.rect).contains(mouse->pos()))
            return false;
        // The double click itself changes nothing: each release of the pair toggles once.
        if (event->type() == QEvent::MouseButtonDblClick)
            return true;
        break;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Space && key != Qt::Key_Select)
            return false;
        break;
    }
    default:
        return false;
    }

    // While disabled, true is returned, so the click or key is consumed but the model is left
    // unchanged.
    if (!m_enabled)
        return true;

    const int value = index.data(Qt::EditRole).toInt();
    // Only 0 becomes 1; any nonzero value, such as 2, becomes 0.
    model->setData(index, value == 0 ? 1 : 0, Qt::EditRole);
    // The state is read back after setData, so clicked reports what the model actually holds, even
    // if it refused or changed the write.
    const bool state = index.data(Qt::EditRole).toBool();
    emit clicked(index.row(), index.column(), state);
    return true;
}
