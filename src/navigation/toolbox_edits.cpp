// Entity edits of the tool box: the context-menu actions of its tables carried out through the
// tool box's own DataManager, and the mirror operations with which the main window applies a
// deletion, a colour change or a new entity to every tool box.

#include "toolbox.h"

#include "correctionemployeedialog.h"
#include "objecttablemodel.h"
#include "userdialogs.h"

#include <limits>

// Each table's newColor and needDeleteData signals are wired to slots whose names are shared with
// signals and public slots of this class, so the static_cast selects the string-keyed overloads.
// Only the sensor table gets the lock action, and only the object table gets the employee, area
// and correction actions.
void ToolBox::connectEntityEdits()
{
    for (ObjectTable *table : qAsConst(m_tables)) {
        connect(table, &ObjectTable::newColor, this,
                static_cast<void (ToolBox::*)(const QString &, const QColor &)>(
                    &ToolBox::changeColor));
        connect(table, &ObjectTable::needDeleteData, this,
                static_cast<void (ToolBox::*)(const QString &, int)>(
                    &ToolBox::deleteDataFromObjectTable));
    }
    connect(m_tables[DataBaseConnector::Device], &ObjectTable::lockDeviceClick, this,
            &ToolBox::slotLockDevice);
    ObjectTable *objectTable = m_tables[DataBaseConnector::MainObject];
    connect(objectTable, &ObjectTable::addCountEmployeeClick, this,
            &ToolBox::slotAddCountEmployee);
    connect(objectTable, &ObjectTable::addSquareClick, this, &ToolBox::slotAddSquare);
    connect(objectTable, &ObjectTable::addCorrectionClick, this,
            &ToolBox::slotShowCorrectionEmployeeDialog);
}

// Reads the id from the model row of the table's current index, whether or not the page is present
// in the tool box.
QString ToolBox::currentId(DataBaseConnector::EntityType level) const
{
    const ObjectTable *table = tableByEntityType(level);
    if (!table || !table->currentIndex().isValid())
        return QString();
    return table->model()->object(table->currentIndex().row()).id();
}

// The counted mark is written to the model under Qt::FontRole at the table's current index.
void ToolBox::setCurrentRowCounted(DataBaseConnector::EntityType level, bool counted)
{
    ObjectTable *table = tableByEntityType(level);
    if (table)
        table->model()->setData(table->currentIndex(), counted, Qt::FontRole);
}

void ToolBox::slotLockDevice()
{
    const QString id = currentId(DataBaseConnector::Device);
    if (id.isEmpty())
        return;
    DataBaseConnector *db = m_dataManager->dataBaseConnector();
    // The marks stop at the object: cities and above are always counted.
    const bool counted = db->isDeviceLocked(id);
    // The new lock state is the inverse of the old one. The sensor row is marked counted exactly
    // when the sensor was locked before and is now unlocked.
    db->setDeviceStateLock(id, !counted);
    setCurrentRowCounted(DataBaseConnector::Device, counted);
    // Unlocking one sensor leaves its subobject and object uncounted while another sensor below
    // them is still locked: ask the database rather than copying the sensor's mark upwards.
    const QString objectId = currentId(DataBaseConnector::Object);
    const QString mainObjectId = currentId(DataBaseConnector::MainObject);
    // An empty parent id counts as having no locked sensor. The parent row is then marked with the
    // sensor's own result.
    setCurrentRowCounted(DataBaseConnector::Object,
                         counted && !(objectId.isEmpty() ? false : db->hasLockedDevice(objectId)));
    setCurrentRowCounted(DataBaseConnector::MainObject,
                         counted && !(mainObjectId.isEmpty() ? false
                                                             : db->mainObjectHasLockedDevice(mainObjectId)));
}

// Uses the object table's current row. Nothing is written when there is no current row or the user
// cancels.
void ToolBox::slotAddCountEmployee()
{
    const QString id = currentId(DataBaseConnector::MainObject);
    if (id.isEmpty())
        return;
    DataBaseConnector *db = m_dataManager->dataBaseConnector();
    // The dialog starts at the stored employee sum of this single object.
    const int stored = db->employeeSum(QStringList{id});
    int count = 0;
    if (!UserDialogs::instance()->getInt(this, tr("Количество сотрудников "),
                                         tr("Введите количество сотрудников"), stored, 0,
                                         std::numeric_limits<int>::max(), 1, &count))
        return;
    // The count is stored only after the user accepted, through the tool box's own DataManager.
    db->setCountEmployee(id, count);
}

void ToolBox::slotAddSquare()
{
    const QString id = currentId(DataBaseConnector::MainObject);
    if (id.isEmpty())
        return;
    DataBaseConnector *db = m_dataManager->dataBaseConnector();
    // The dialog starts at the stored area. The upper bound is INT_MAX converted to double, and
    // the 1 passed below is the number of decimals, not a step.
    const double stored = db->squareSum(QStringList{id});
    double square = 0.0;
    if (!UserDialogs::instance()->getDouble(this, tr("Площадь объекта"),
                                            tr("Введите площадь в квадратных метрах"), stored,
                                            0, std::numeric_limits<int>::max(), 1, &square))
        return;
    db->setSquare(id, square);
}

// Loads the object's employee corrections before the dialog opens, so the dialog starts with the
// stored data.
void ToolBox::slotShowCorrectionEmployeeDialog()
{
    const QString id = currentId(DataBaseConnector::MainObject);
    if (id.isEmpty())
        return;
    const QList<CorrectionEmployeeData> corrections =
        m_dataManager->dataBaseConnector()->correctionEmployees(id);
    // The dialog is created without a parent and deleted right after exec returns.
    // m_correctionDialog is non-null only while it runs.
    m_correctionDialog = new CorrectionEmployeeDialog(m_dataManager, id);
    m_correctionDialog->setCorrectionEmployeeData(corrections);
    m_correctionDialog->exec();
    delete m_correctionDialog;
    m_correctionDialog = nullptr;
}

// The colour is applied to the sending table's current row, not to a row looked up by id.
void ToolBox::changeColor(const QString &id, const QColor &newColor)
{
    auto *table = qobject_cast<ObjectTable *>(sender());
    if (!table || table->model()->rowCount() == 0)
        return;
    const int row = table->currentIndex().row();
    const DataBaseConnector::EntityType level = table->entityType();
    // The colour is shown as the decoration of the name cell and persisted as QColor::name() text.
    // The signal then lets the main window repeat the change in the other tool boxes.
    table->model()->setData(table->model()->index(row, ObjectTableModel::NameColumn), newColor,
                            Qt::DecorationRole);
    m_dataManager->dataBaseConnector()->setEntityColor(level, id, newColor.name());
    emit changeColor(level, row, id, newColor);
}

// Deletes the entity in the database, but removes no row from any table itself. The entityDeleted
// receiver takes care of that.
void ToolBox::deleteDataFromObjectTable(const QString &id, int row)
{
    auto *table = qobject_cast<ObjectTable *>(sender());
    if (!table)
        return;
    const DataBaseConnector::EntityType level = table->entityType();
    if (!m_dataManager->dataBaseConnector()->deleteEntity(level, id)) {
        emit message(tr("Невозможно удалить запись"), DataManager::ErrorMessage);
        return;
    }
    // The emitted id is read from the table row, not from the id the table sent.
    emit entityDeleted(level, row, table->model()->object(row).id());
    emit message(tr("Удаление записи прошло успешно.\n Для полного удаления записи вам "
                    "необходимо удалить данные с FTP сервера."),
                 DataManager::InformationMessage);
}

// Mirror removal: the row is deleted only when it lies in range and still holds `id`. If tool box
// A's region page holds X at row 2 and B's holds Y there, B ignores the call.
void ToolBox::deleteDataFromObjectTable(DataBaseConnector::EntityType entityType, int row,
                                        const QString &id)
{
    ObjectTable *table = tableByEntityType(entityType);
    if (!table || row < 0 || row >= table->model()->rowCount())
        return;
    if (table->model()->object(row).id() != id)
        return;
    table->deleteNote(row);
}

// The same row-and-id match as the mirror removal. The return value tells the caller whether this
// tool box showed the entity.
bool ToolBox::slotChangeColor(DataBaseConnector::EntityType entityType, int row,
                              const QString &id, const QColor &color)
{
    ObjectTable *table = tableByEntityType(entityType);
    if (!table || row < 0 || row >= table->model()->rowCount())
        return false;
    if (table->model()->object(row).id() != id)
        return false;
    table->model()->setData(table->model()->index(row, ObjectTableModel::NameColumn), color,
                            Qt::DecorationRole);
    return true;
}

void ToolBox::addNewEntity(const QString &parentId, EntityInfo &entity,
                           DataBaseConnector::EntityType level)
{
    if (!DataBaseConnector::isValidEntityType(level))
        return;
    // An invalid level is rejected before m_tables is indexed. When the level above has no current
    // row, its id is empty, so only an empty parentId would match.
    const QString expectedParent = level == DataBaseConnector::Organization
        ? QString()
        : currentId(DataBaseConnector::EntityType(level - 1));
    if (parentId != expectedParent)
        return;

    ObjectTable *table = m_tables[level];
    // Mirrors fillTable's rule: the entity gets the in check if it is the table's first row, or if
    // check-all is on.
    if (table->model()->rowCount() == 0 || m_checkAllEntities)
        entity.setInCheck(1);
    table->model()->addObject(entity);
    table->resizeRowsToContents();
    // A table that was empty until now gets its first row selected, at the address column.
    if (!table->currentIndex().isValid())
        table->setCurrentIndex(table->model()->index(0, ObjectTableModel::AddressColumn));
}
