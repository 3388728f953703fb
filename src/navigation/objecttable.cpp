/*
 * Shows the entities of one level in an ObjectTableModel that the table creates and owns, and
 * turns user actions into signals for the tool box. The model must be set before init() runs,
 * because init() sizes, hides and equips columns by index. Clicks on the three check columns reach
 * returnCheckBoxState(), and whole-column commands reach changeAllCheckBox(); both emit
 * clickedCheckBox() with series masks. createContextMenu() has to run before a right click shows
 * anything, and the colour and delete entries re-check the current row after their modal dialogs.
 */
#include "objecttable.h"

#include "checkboxdelegate.h"
#include "literaltooltip.h"
#include "objecttablemodel.h"
#include "userdialogs.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>

// The model is parented to the table, so it is destroyed with it.
ObjectTable::ObjectTable(QWidget *parent)
    : QTableView(parent)
    , m_model(new ObjectTableModel(this))
{
    // Before init(): header sections and hidden columns only exist once the model supplies its six
    // columns.
    setModel(m_model);
    init();
}

void ObjectTable::init()
{
    setAutoScroll(true);
    horizontalHeader()->setSectionsClickable(false);

    // The name column takes all spare width, the enabled and address columns fit their content,
    // and the three check columns keep a fixed width.
    horizontalHeader()->setSectionResizeMode(ObjectTableModel::EnabledColumn,
                                             QHeaderView::ResizeToContents);
    horizontalHeader()->setSectionResizeMode(ObjectTableModel::AddressColumn,
                                             QHeaderView::ResizeToContents);
    horizontalHeader()->setSectionResizeMode(ObjectTableModel::NameColumn, QHeaderView::Stretch);
    horizontalHeader()->setSectionResizeMode(ObjectTableModel::InColumn, QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(ObjectTableModel::OutColumn, QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(ObjectTableModel::AverageColumn, QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);

    // Hidden by default; the tool box shows the address column on the sensor page and the enabled
    // column through showCheckColumns().
    hideColumn(ObjectTableModel::AddressColumn);
    hideColumn(ObjectTableModel::EnabledColumn);

    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // No cell ever opens an editor; check states change only through the delegates' clicked signal
    // and the model's setData.
    setEditTriggers(QAbstractItemView::NoEditTriggers);

    // One line per entity: long names are elided and shown whole in the tool tip. Word wrap
    // would size rows against whatever width the name column had when the page was filled,
    // which for pages not yet shown gives rows several lines high.
    setWordWrap(false);

    resizeRowsToContents();
    resizeColumnsToContents();

    // There is one delegate per check column, so the tool box can enable or disable each column on
    // its own through checkBoxDelegate().
    m_inDelegate = new CheckBoxDelegate(this);
    m_outDelegate = new CheckBoxDelegate(this);
    m_averageDelegate = new CheckBoxDelegate(this);
    m_enabledDelegate = new CheckBoxDelegate(this);
    connect(m_inDelegate, &CheckBoxDelegate::clicked, this, &ObjectTable::returnCheckBoxState);
    connect(m_outDelegate, &CheckBoxDelegate::clicked, this, &ObjectTable::returnCheckBoxState);
    connect(m_averageDelegate, &CheckBoxDelegate::clicked, this,
            &ObjectTable::returnCheckBoxState);
    // The enabled column has its own slot, which reports the row's name rather than a series mask.
    connect(m_enabledDelegate, &CheckBoxDelegate::clicked, this,
            &ObjectTable::returnIsEnableState);
    setItemDelegateForColumn(ObjectTableModel::InColumn, m_inDelegate);
    setItemDelegateForColumn(ObjectTableModel::OutColumn, m_outDelegate);
    setItemDelegateForColumn(ObjectTableModel::AverageColumn, m_averageDelegate);
    setItemDelegateForColumn(ObjectTableModel::EnabledColumn, m_enabledDelegate);

    // Mouse moves without a pressed button arrive through the viewport.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
}

EntityInfo ObjectTable::object(const QModelIndex &index) const
{
    // ObjectTableModel::object() would also return a default entity for a row out of range; this
    // check covers indexes from nowhere.
    if (!index.isValid())
        return EntityInfo();
    return m_model->object(index.row());
}

void ObjectTable::refresh()
{
    m_model->refresh();
}

CheckBoxDelegate *ObjectTable::checkBoxDelegate(int column) const
{
    // This is null both for a column without its own delegate and for one whose delegate is of
    // another class.
    return qobject_cast<CheckBoxDelegate *>(itemDelegateForColumn(column));
}

void ObjectTable::addDeviceList(const QList<EntityInfo> &entities)
{
    m_model->addDeviceList(entities);
    // New rows are sized at once; with word wrap off, each keeps a single line.
    resizeRowsToContents();
}

void ObjectTable::clear()
{
    // Only the rows go; the menu, delegates and mode stay as they are.
    m_model->clear();
}

void ObjectTable::deleteNote(int row)
{
    // This removes the row from the model only; a row out of range is ignored there.
    m_model->removeDevice(row);
}

void ObjectTable::createContextMenu(DataBaseConnector::EntityType level, bool withColor,
                                    bool withFigures)
{
    // Built once per table; a second call replaces the first menu.
    delete m_menu;
    // On the first call every pointer is null, so these deletes do nothing; the menu does not own
    // the actions, which are parented to the table, so they are deleted separately.
    for (QAction *action : {m_colorAction, m_deleteAction, m_lockAction, m_correctionAction,
                            m_squareAction, m_countEmployeeAction})
        delete action;
    // Without this, a second call would connect showContextMenu again and open the menu twice per
    // right click.
    disconnect(this, &QWidget::customContextMenuRequested, this, &ObjectTable::showContextMenu);

    m_colorAction = new QAction(tr("Изменить цвет"), this);
    m_colorAction->setStatusTip(tr("Изменить цвет графика"));
    m_colorAction->setIconVisibleInMenu(true);
    // Only colour and delete run code here; the other entries forward triggered straight to the
    // tool box's signals.
    connect(m_colorAction, &QAction::triggered, this, &ObjectTable::changeColor);

    m_deleteAction = new QAction(tr("Удалить из базы данных"), this);
    connect(m_deleteAction, &QAction::triggered, this, &ObjectTable::deleteData);

    m_lockAction = new QAction(tr("Отключить от подсчета"), this);
    connect(m_lockAction, &QAction::triggered, this, &ObjectTable::lockDeviceClick);

    m_correctionAction = new QAction(tr("Поправка на сотрудников"), this);
    connect(m_correctionAction, &QAction::triggered, this, &ObjectTable::addCorrectionClick);

    m_squareAction = new QAction(tr("Площадь"), this);
    connect(m_squareAction, &QAction::triggered, this, &ObjectTable::addSquareClick);

    m_countEmployeeAction = new QAction(tr("Количество сотрудников"), this);
    connect(m_countEmployeeAction, &QAction::triggered, this,
            &ObjectTable::addCountEmployeeClick);

    m_menu = new QMenu(this);
    // Order of entries: colour, then the level's own entries, and delete always last; levels other
    // than Device and MainObject get only colour and delete.
    if (withColor)
        m_menu->addAction(m_colorAction);
    if (level == DataBaseConnector::Device) {
        m_menu->addAction(m_lockAction);
    } else if (level == DataBaseConnector::MainObject) {
        if (withFigures) {
            m_menu->addAction(m_squareAction);
            m_menu->addAction(m_countEmployeeAction);
        }
        m_menu->addAction(m_correctionAction);
    }
    m_menu->addAction(m_deleteAction);

    connect(this, &QWidget::customContextMenuRequested, this, &ObjectTable::showContextMenu);
    // With this policy, a right click emits customContextMenuRequested with a position in viewport
    // coordinates.
    setContextMenuPolicy(Qt::CustomContextMenu);
    // entityType() returns this value, so it is only set for tables that have a menu.
    m_level = level;
}

void ObjectTable::updateLockText()
{
    // Without a menu there is no action to relabel.
    if (!m_lockAction)
        return;
    // The lock entry toggles: a counted row offers to exclude it, an uncounted one to include it
    // again.
    const bool counted = m_model->object(currentIndex().row()).isCounted();
    m_lockAction->setText(counted ? tr("Отключить от подсчета") : tr("Включить в подсчет"));
}

void ObjectTable::showContextMenu(const QPoint &pos)
{
    // The menu acts on the current row, not on the cell under the pointer.
    const QModelIndex current = currentIndex();
    if (!m_menu || !current.isValid())
        return;
    // A right click on any other column (check or enabled) shows nothing.
    if (current.column() != ObjectTableModel::AddressColumn
        && current.column() != ObjectTableModel::NameColumn)
        return;
    updateLockText();
    // The position arrives in viewport coordinates, so it is mapped from the viewport and not from
    // the table; exec() blocks until the menu closes.
    m_menu->exec(viewport()->mapToGlobal(pos));
}

void ObjectTable::changeColor()
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return;
    // Persistent: the dialog runs its own event loop, and rows may move or go meanwhile.
    const QPersistentModelIndex nameCell =
        m_model->index(current.row(), ObjectTableModel::NameColumn);
    // The model returns a QColor under DecorationRole, and toString() gives its name; with colour
    // display off this is empty and the colour invalid.
    const QColor initial(nameCell.data(Qt::DecorationRole).toString());

    const QColor chosen = UserDialogs::instance()->getColor(initial, this, tr("Выберите цвет"));
    // An invalid colour from the dialog leaves the row and the signal untouched.
    if (!chosen.isValid())
        return;
    // The row was removed while the dialog was open.
    if (!nameCell.isValid())
        return;
    // The id is read from the row the persistent index now points at, so it matches the row being
    // recoloured.
    const QString id = m_model->object(nameCell.row()).id();
    m_model->setData(nameCell, chosen, Qt::DecorationRole);
    emit newColor(id, chosen);
}

bool ObjectTable::confirmMessage()
{
    const QMessageBox::StandardButton pressed = UserDialogs::instance()->showMessage(
        this, QMessageBox::Information, tr("Внимание!"),
        tr("Выбранное Вами действие приведет к удалению текущей записи и всех данных, "
           "связанных с ней.\nВы действительно хотите удалить запись?"),
        QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel);
    // Only Ok confirms; Cancel is also the default button, so Enter declines.
    return pressed == QMessageBox::Ok;
}

void ObjectTable::deleteData()
{
    if (!currentIndex().isValid())
        return;
    // This is captured before the box opens so the row can be compared by id afterwards.
    const EntityInfo entity = m_model->object(currentIndex().row());
    if (!confirmMessage())
        return;
    // Name the entity the user confirmed; give up when its row moved while the box was open.
    const QModelIndex current = currentIndex();
    if (!current.isValid() || m_model->object(current.row()).id() != entity.id())
        return;
    // The table does not drop the row itself; deleteNote() does that when the tool box asks.
    emit needDeleteData(entity.id(), current.row());
}

void ObjectTable::returnIsEnableState(int row, int, bool state)
{
    // The column argument is unused; the signal names the row by name and index.
    emit changeColumnIsEnableState(m_model->object(row).name(), row, state);
}

void ObjectTable::returnCheckBoxState(int row, int column, bool state)
{
    // These are the three statistic columns; the enabled column is not among them.
    static const int checkColumns[] = {ObjectTableModel::InColumn, ObjectTableModel::OutColumn,
                                       ObjectTableModel::AverageColumn};

    // In mode 1, checking one box clears every other check in the table: the other two columns of
    // this row and all three columns of every other row.
    if (m_mode == 1 && state) {
        for (int c : checkColumns) {
            if (c != column)
                m_model->setData(m_model->index(row, c), 0, Qt::EditRole);
        }
        for (int r = 0; r < m_model->rowCount(); ++r) {
            if (r == row)
                continue;
            for (int c : checkColumns)
                m_model->setData(m_model->index(r, c), 0, Qt::EditRole);
        }
    }

    EntityInfo mask = m_model->object(row);
    // Unchecking in mode 1 sends a mask with all three fields set to 1.
    if (m_mode == 1 && !state) {
        mask.setInCheck(1);
        mask.setOutCheck(1);
        mask.setAverageCheck(1);
    } else {
        // The clicked column gets the new state and the other two its opposite. Example: state
        // true on OutColumn gives in 0, out 1, average 0, so only the out series is added; state
        // false on InColumn gives in 0, out 1, average 1, so only the in series is removed.
        const int clicked = state ? 1 : 0;
        const int others = state ? 0 : 1;
        mask.setInCheck(column == ObjectTableModel::InColumn ? clicked : others);
        mask.setOutCheck(column == ObjectTableModel::OutColumn ? clicked : others);
        mask.setAverageCheck(column == ObjectTableModel::AverageColumn ? clicked : others);
    }
    // The mask is a copy of the row, so id, name and other fields travel with it.
    emit clickedCheckBox(QList<EntityInfo>() << mask, state);
}

void ObjectTable::changeAllCheckBox(ObjectTable::CheckBoxType line, bool checked)
{
    // AllCheckBoxes covers all three columns; each other type covers exactly one.
    const bool in = line == InCheckBox || line == AllCheckBoxes;
    const bool out = line == OutCheckBox || line == AllCheckBoxes;
    const bool average = line == AverageCheckBox || line == AllCheckBoxes;
    const int target = checked ? 1 : 0;
    // Changed columns carry the target value and unchanged ones its opposite, so under the mask
    // rules only changed series are named. Example: checked false, AllCheckBoxes, row with in 1,
    // out 0, average 1: in and average change, giving a mask of in 0, out 1, average 0, which
    // removes the in and average series.
    const int changedMask = checked ? 1 : 0;
    const int keptMask = checked ? 0 : 1;

    QList<EntityInfo> masks;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        // Writes the target state into one check column of this row; true when it changed.
        auto apply = [&](bool covered, int column, int current) {
            // A column outside the command, or one already at the target, is left alone and
            // reported unchanged.
            if (!covered || current == target)
                return false;
            m_model->setData(m_model->index(row, column), checked, Qt::EditRole);
            return true;
        };
        // The old states are read before any write, so each comparison uses the row as it was.
        const EntityInfo before = m_model->object(row);
        const bool inChanged = apply(in, ObjectTableModel::InColumn, before.inCheck());
        const bool outChanged = apply(out, ObjectTableModel::OutColumn, before.outCheck());
        const bool averageChanged =
            apply(average, ObjectTableModel::AverageColumn, before.averageCheck());

        EntityInfo mask = m_model->object(row);
        mask.setInCheck(inChanged ? changedMask : keptMask);
        mask.setOutCheck(outChanged ? changedMask : keptMask);
        mask.setAverageCheck(averageChanged ? changedMask : keptMask);
        masks.append(mask);
    }
    // A single signal carries one mask per row, including rows where nothing changed; an empty
    // table sends an empty list.
    emit clickedCheckBox(masks, checked);
}

void ObjectTable::mouseMoveEvent(QMouseEvent *event)
{
    // Over empty space the index is invalid and its display text is empty; the tool tip is
    // replaced on every move.
    const QModelIndex index = indexAt(event->pos());
    setToolTip(LiteralToolTip::from(index.data(Qt::DisplayRole).toString()));
}
