/*
 * Presents the entity hierarchy, company down to sensor, as stacked pages of a QToolBox, each
 * holding one ObjectTable. The level enum values serve as indexes into m_pages and m_tables, which
 * are filled in level order. Only the company page is inserted at start; double-clicking a name
 * opens the next level through openLevel(), which inserts that page, loads the children from the
 * database and fills the table. Making a page current removes the pages below it and forgets the
 * names chosen there. A single-shot timer, restarted on each navigation, calls timerTimeout() when
 * no further navigation follows within AutoShowDelay.
 */
#include "toolbox.h"

#include "checkboxdelegate.h"
#include "objecttablemodel.h"

#include <QHeaderView>
#include <QIcon>
#include <QTimer>
#include <QVBoxLayout>

ToolBox::ToolBox(QWidget *parent)
    : QToolBox(parent)
{
    m_dataManager = new DataManager(this);
    m_autoShowTimer = new QTimer(this);
    m_autoShowTimer->setSingleShot(true);

    for (int level = 0; level < LevelCount; ++level) {
        QWidget *page = new QWidget(this);
        // Pages stay hidden until openLevel() or the first insertion puts them in the tool box.
        page->hide();
        auto *layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        m_pages[level] = page;

        auto *table = new ObjectTable(page);
        layout->addWidget(table);
        // Appended in loop order, so the list position equals the level.
        m_tables << table;

        // A press on any table leads to blink(), which reports the entity under it.
        connect(table, &QAbstractItemView::pressed, this, &ToolBox::blink);
        // Signal-to-signal: the masks pass on unchanged.
        connect(table, &ObjectTable::clickedCheckBox, this, &ToolBox::clickedCheckBox);
        connect(table, &ObjectTable::changeColumnIsEnableState, this,
                &ToolBox::changeTableColumnIsEnableState);
    }

    // Each level's double click opens the level below it; the sensor table has no such connection,
    // being the last level.
    connect(m_tables[DataBaseConnector::Organization], &QAbstractItemView::doubleClicked, this,
            &ToolBox::updateCountryTable);
    connect(m_tables[DataBaseConnector::Country], &QAbstractItemView::doubleClicked, this,
            &ToolBox::updateRegionTable);
    connect(m_tables[DataBaseConnector::Region], &QAbstractItemView::doubleClicked, this,
            &ToolBox::updateCityTable);
    connect(m_tables[DataBaseConnector::City], &QAbstractItemView::doubleClicked, this,
            &ToolBox::updateObjectTable);
    connect(m_tables[DataBaseConnector::MainObject], &QAbstractItemView::doubleClicked, this,
            &ToolBox::updateSubjectTable);
    connect(m_tables[DataBaseConnector::Object], &QAbstractItemView::doubleClicked, this,
            &ToolBox::updateDeviceTable);

    // The sensor page lists addresses and numbers no rows.
    ObjectTable *sensorTable = m_tables[DataBaseConnector::Device];
    // init() hid the address column on every table; only the sensor page shows it again.
    sensorTable->showColumn(ObjectTableModel::AddressColumn);
    sensorTable->verticalHeader()->hide();
    sensorTable->model()->setShowRowNumbers(false);

    connectEntityEdits();

    // Only the company page exists at first; deeper pages are inserted on demand.
    insertItem(0, m_pages[DataBaseConnector::Organization], QIcon(),
               pageTitle(DataBaseConnector::Organization));

    // Connected after the first insertion, which makes the company page current by itself.
    connect(this, &QToolBox::currentChanged, this, &ToolBox::updateToolBoxText);
    connect(m_autoShowTimer, &QTimer::timeout, this, &ToolBox::timerTimeout);

    setMinimumHeight(300);
}

ToolBox::~ToolBox() = default;

// Out-of-range levels give an empty title.
QString ToolBox::pageTitle(int level) const
{
    switch (level) {
    case DataBaseConnector::Organization: return tr("Компания");
    case DataBaseConnector::Country: return tr("Страна");
    case DataBaseConnector::Region: return tr("Регион");
    case DataBaseConnector::City: return tr("Город");
    case DataBaseConnector::MainObject: return tr("Объект");
    case DataBaseConnector::Object: return tr("Подобъект");
    case DataBaseConnector::Device: return tr("Сенсор");
    default: return QString();
    }
}

QString ToolBox::headerPrefix(int level) const
{
    // There is no sensor entry: a sensor is never a parent, so its page title never gets a name
    // added.
    switch (level) {
    case DataBaseConnector::Organization: return tr("Компания: ");
    case DataBaseConnector::Country: return tr("Страна: ");
    case DataBaseConnector::Region: return tr("Регион: ");
    case DataBaseConnector::City: return tr("Город: ");
    case DataBaseConnector::MainObject: return tr("Объект: ");
    case DataBaseConnector::Object: return tr("Подобъект: ");
    default: return QString();
    }
}

ObjectTable *ToolBox::tableByEntityType(DataBaseConnector::EntityType level) const
{
    // Levels that fail the connector's check give null instead of reaching the list.
    if (!DataBaseConnector::isValidEntityType(level))
        return nullptr;
    return m_tables.value(level);
}

ObjectTable *ToolBox::currentTable() const
{
    // With no current page, or one that is not a level page, there is no table.
    const int level = levelOfPage(currentWidget());
    return level < 0 ? nullptr : m_tables.value(level);
}

int ToolBox::levelOfPage(const QWidget *widget) const
{
    if (!widget)
        return -1;
    for (int level = 0; level < LevelCount; ++level) {
        if (m_pages[level] == widget)
            return level;
    }
    return -1;
}

void ToolBox::setShowColor(bool show)
{
    for (ObjectTable *table : qAsConst(m_tables))
        table->model()->setShowColor(show);
}

void ToolBox::setTablesMode(int mode)
{
    for (ObjectTable *table : qAsConst(m_tables))
        table->setMode(mode);
}

void ToolBox::createContextMenus(bool withColor, bool withFigures)
{
    // This replaces every table's menu, each built for its own level.
    for (int level = 0; level < LevelCount; ++level)
        m_tables[level]->createContextMenu(DataBaseConnector::EntityType(level), withColor,
                                           withFigures);
}

void ToolBox::showCheckColumns()
{
    // Nothing in this class hides the enabled column again.
    for (ObjectTable *table : qAsConst(m_tables))
        table->showColumn(ObjectTableModel::EnabledColumn);
}

void ToolBox::setStatisticColumnsHidden(bool hidden)
{
    for (ObjectTable *table : qAsConst(m_tables)) {
        for (int column : {ObjectTableModel::InColumn, ObjectTableModel::OutColumn,
                           ObjectTableModel::AverageColumn})
            table->setColumnHidden(column, hidden);
    }
}

void ToolBox::restartTimer()
{
    // Each navigation pushes the timeout a full AutoShowDelay ahead.
    m_autoShowTimer->stop();
    m_autoShowTimer->start(AutoShowDelay);
}

bool ToolBox::isAutoShowPending() const
{
    return m_autoShowTimer->isActive();
}

bool ToolBox::updateCheckBoxDelegates(bool single, int type)
{
    bool result = false;
    for (ObjectTable *table : qAsConst(m_tables)) {
        // The loop visits only In, Out and Average, and only those the model has.
        const int columns = table->model()->columnCount();
        for (int column = ObjectTableModel::InColumn;
             column <= ObjectTableModel::AverageColumn && column < columns; ++column) {
            CheckBoxDelegate *delegate = table->checkBoxDelegate(column);
            if (!delegate)
                continue;
            // Outside single mode every check delegate is enabled and the result is true.
            if (!single) {
                delegate->setEnabled(true);
                result = true;
            } else if (column == ObjectTableModel::InColumn + type - ObjectTable::InCheckBox
                       && type >= ObjectTable::InCheckBox
                       && type <= ObjectTable::AverageCheckBox) {
                // This is whether the chosen column was enabled before; since each table
                // overwrites it, the last table visited decides.
                result = delegate->isEnabled();
                delegate->setEnabled(true);
            } else {
                delegate->setEnabled(false);
            }
        }
        // Delegates change how cells paint, so each table repaints all its cells.
        table->refresh();
    }
    return result;
}

bool ToolBox::setSingleCheckBoxType(bool single)
{
    m_singleCheckBoxType = single;
    // The stored type is kept, so switching modes reapplies the last column chosen.
    return updateCheckBoxDelegates(single, m_currentCheckBoxType);
}

void ToolBox::changeAllCheckBox(ObjectTable::CheckBoxType type, bool state)
{
    // AllCheckBoxes is stored as InCheckBox, so in single mode it leaves the In column enabled.
    m_currentCheckBoxType = type == ObjectTable::AllCheckBoxes ? int(ObjectTable::InCheckBox)
                                                               : int(type);
    // In single-column mode a column that was disabled until now only becomes the enabled one.
    if (!updateCheckBoxDelegates(m_singleCheckBoxType, m_currentCheckBoxType))
        return;
    // Only the table on the current page receives the command.
    if (ObjectTable *table = currentTable())
        table->changeAllCheckBox(type, state);
}

QList<EntityInfo> ToolBox::loadEntities(int level, const QString &parentId)
{
    // The database is reached only through DataManager's connector.
    DataBaseConnector *db = m_dataManager->dataBaseConnector();
    switch (level) {
    // Companies are the top level and are loaded without a parent id.
    case DataBaseConnector::Organization: return db->organizations();
    case DataBaseConnector::Country: return db->countries(parentId);
    case DataBaseConnector::Region: return db->regions(parentId);
    case DataBaseConnector::City: return db->cities(parentId);
    case DataBaseConnector::MainObject: return db->mainObjects(parentId);
    case DataBaseConnector::Object: return db->objects(parentId);
    case DataBaseConnector::Device: return db->devices(parentId);
    // Any other level loads nothing.
    default: return {};
    }
}

// The list is taken by value so the checks can be set on it before the table copies it.
void ToolBox::fillTable(int level, QList<EntityInfo> entities)
{
    for (int i = 0; i < entities.size(); ++i) {
        // The first entity always gets its In box checked; with m_checkAllEntities set, every
        // entity does. An empty list checks nothing.
        if (i == 0 || m_checkAllEntities)
            entities[i].setInCheck(1);
    }
    m_tables[level]->addDeviceList(entities);
    selectFirstRow(level);
}

void ToolBox::selectFirstRow(int level)
{
    ObjectTable *table = m_tables[level];
    // On an empty table, row 0 does not exist and the index is invalid.
    table->setCurrentIndex(table->model()->index(0, ObjectTableModel::AddressColumn));
}

void ToolBox::removePagesBelow(int level)
{
    for (int deeper = level + 1; deeper < LevelCount; ++deeper) {
        QWidget *page = m_pages[deeper];
        // The page is only taken out of the tool box and hidden; it stays in m_pages, and
        // openLevel() inserts it again later.
        page->hide();
        const int item = indexOf(page);
        if (item >= 0)
            removeItem(item);
    }
}

void ToolBox::openLevel(int level, const QModelIndex &index)
{
    // The company level is never opened from a parent.
    if (level < DataBaseConnector::Country || level > DataBaseConnector::Device)
        return;
    // Only a double click on the name cell opens a level; other columns are ignored.
    if (!index.isValid() || index.row() < 0 || !index.model()
        || index.column() != ObjectTableModel::NameColumn)
        return;

    // The timer is stopped during loading and restarted only once the table is filled.
    m_autoShowTimer->stop();

    QWidget *page = m_pages[level];
    // This inserts at position level; the shallower pages are present, so the position matches the
    // hierarchy.
    if (indexOf(page) < 0)
        insertItem(level, page, QIcon(), pageTitle(level));
    page->show();
    m_tables[level]->clear();

    const int parentLevel = level - 1;
    // The parent is read from the clicked index of the table one level up.
    const EntityInfo parent = m_tables[parentLevel]->object(index);

    // Runs updateToolBoxText(level): drops deeper pages and forgets the names below.
    setCurrentWidget(page);

    const int parentItem = indexOf(m_pages[parentLevel]);
    // The parent's page title shows the chosen name after its prefix, such as "Город: " followed
    // by the city's name.
    if (parentItem >= 0)
        setItemText(parentItem, headerPrefix(parentLevel) + parent.name());
    // This records the chosen parent's name and clears the names of this level and those below.
    m_selectedNames[parentLevel] = parent.name();
    for (int l = level; l < LevelCount - 1; ++l)
        m_selectedNames[l].clear();

    // Children are loaded by the parent's id; the last step restarts the timer.
    fillTable(level, loadEntities(level, parent.id()));
    restartTimer();
}

void ToolBox::updateCountryTable(const QModelIndex &index)
{
    openLevel(DataBaseConnector::Country, index);
}

void ToolBox::updateRegionTable(const QModelIndex &index)
{
    openLevel(DataBaseConnector::Region, index);
}

void ToolBox::updateCityTable(const QModelIndex &index)
{
    openLevel(DataBaseConnector::City, index);
}

void ToolBox::updateObjectTable(const QModelIndex &index)
{
    openLevel(DataBaseConnector::MainObject, index);
}

void ToolBox::updateSubjectTable(const QModelIndex &index)
{
    openLevel(DataBaseConnector::Object, index);
}

void ToolBox::updateDeviceTable(const QModelIndex &index)
{
    openLevel(DataBaseConnector::Device, index);
}

void ToolBox::updateToolBoxText(int index)
{
    // The argument is a tool box item position, turned into a level through the page.
    const int level = levelOfPage(widget(index));
    if (level < 0)
        return;
    // For levels above the sensor, the page title loses any chosen name, deeper pages go, and
    // names from this level down are cleared; the sensor page only restarts the timer and
    // reselects.
    if (level < DataBaseConnector::Device) {
        setItemText(index, pageTitle(level));
        removePagesBelow(level);
        for (int l = level; l < LevelCount - 1; ++l)
            m_selectedNames[l].clear();
    }
    restartTimer();
    // Every page change moves the current row to the first row.
    selectFirstRow(level);
}

void ToolBox::updateOrganizationTable()
{
    // If the company page was not current, this runs updateToolBoxText() and drops deeper pages.
    setCurrentWidget(m_pages[DataBaseConnector::Organization]);
    m_tables[DataBaseConnector::Organization]->clear();
    fillTable(DataBaseConnector::Organization,
              loadEntities(DataBaseConnector::Organization, QString()));
    // This is needed when the company page was already current, since setCurrentWidget then emits
    // no signal.
    removePagesBelow(DataBaseConnector::Organization);
}

void ToolBox::selectPath(const QString &company, const QString &country, const QString &region,
                         const QString &city, const QString &object, const QString &subobject)
{
    // The path is always rebuilt from a freshly loaded company list.
    updateOrganizationTable();
    // One name per level, company through subobject; the sensor level takes none.
    const QString names[LevelCount - 1] = {company, country, region, city, object, subobject};
    for (int level = 0; level < LevelCount - 1; ++level) {
        // An empty name stands for a level that was not open.
        if (names[level].isEmpty())
            break;
        // Example: company and country given, region empty: the country page and then the region
        // page open, and the loop stops at the empty region name.
        ObjectTable *table = m_tables[level];
        const QModelIndex index = table->model()->indexOfName(names[level]);
        if (!index.isValid())
            break;
        // This marks the chosen row in the parent table before its children are loaded.
        table->setCurrentIndex(index);
        openLevel(level + 1, index);
    }
    // Each openLevel() restarted the timer; stopping it here keeps a programmatic selection from
    // triggering timerTimeout().
    m_autoShowTimer->stop();
}

void ToolBox::blink(const QModelIndex &index)
{
    // Presses on the enabled, address and name columns count; presses on the check columns do not.
    if (!index.isValid() || index.column() > ObjectTableModel::NameColumn)
        return;
    ObjectTable *table = currentTable();
    if (!table)
        return;
    // The entity is read from the table of the current page.
    EntityInfo entity = table->model()->object(index.row());
    emit blinkEntity(entity);
}
