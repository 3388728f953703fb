#include "databaseconnector.h"

#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include "settings.h"

namespace {

const char *const kDriver = "QSQLITE";

// Statements an import connection keeps prepared at most; the import uses fewer than ten.
constexpr int kMaxKeptStatements = 32;

// Process-wide number of the next connector; names built from it are never reused.
std::atomic<quint64> s_nextConnectorNumber { 1 };

// SQLITE_BUSY (5) and SQLITE_LOCKED (6), also in their extended forms. A statement that fails
// this way failed because of another connection, not because of itself.
bool isLockError(const QSqlError &error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    if (!ok)
        return false;
    const int primary = code & 0xff;
    return primary == 5 || primary == 6;
}

// Errors after which SQLite may have rolled the whole transaction back by itself: SQLITE_NOMEM
// (7), SQLITE_INTERRUPT (9), SQLITE_IOERR (10), SQLITE_CORRUPT (11), SQLITE_FULL (13) and
// SQLITE_NOTADB (26), also in their extended forms. The statements after such an error would run
// outside any transaction and stay, while the batch reports failure.
bool isTransactionError(const QSqlError &error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    if (!ok)
        return false;
    const int primary = code & 0xff;
    return primary == 7 || primary == 9 || primary == 10 || primary == 11 || primary == 13
        || primary == 26;
}

// True when the connection no longer holds an open transaction (SQLite rolled it back).
bool transactionLost(const QSqlDatabase &db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return false;
    sqlite3 *connection = *static_cast<sqlite3 *const *>(handle.data());
    return connection && sqlite3_get_autocommit(connection) != 0;
}

// A failed statement ends the batch when it failed because of another connection or when the
// transaction it ran in is gone.
bool endsBatch(const QSqlError &error, const QSqlDatabase &db)
{
    return isLockError(error) || isTransactionError(error) || transactionLost(db);
}

} // namespace

DataBaseConnector::DataBaseConnector()
    : QObject(nullptr)
    , m_connectionName(QStringLiteral("dataBaseConnector_%1")
                           .arg(s_nextConnectorNumber.fetch_add(1, std::memory_order_relaxed)))
{
}

DataBaseConnector::~DataBaseConnector()
{
    closeConnection();
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::removeDatabase(m_connectionName);
}

void DataBaseConnector::setConnectionName(const QString &name)
{
    if (name == m_connectionName)
        return;
    // A connection registered under the old name belongs to this connector: let it go.
    closeConnection();
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::removeDatabase(m_connectionName);
    m_connectionName = name;
}

void DataBaseConnector::setDatabaseName(const QString &name)
{
    m_databaseName = name;
}

void DataBaseConnector::setImportConnection(bool importConnection)
{
    if (importConnection == m_importConnection)
        return;
    closeConnection();
    m_importConnection = importConnection;
}

void DataBaseConnector::cancel()
{
    m_stopRequested.store(true, std::memory_order_relaxed);
}

QString DataBaseConnector::databaseFilePath() const
{
    // Unless the connector keeps its file, the owner's name is only recorded and the settings
    // decide which file every batch opens.
    return m_keepsDatabaseFile ? m_databaseName : Settings::instance()->databaseName();
}

void DataBaseConnector::closeConnection()
{
    m_keptStatements.clear();
    if (QSqlDatabase::contains(m_connectionName)) {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isValid() && db.isOpen())
            db.close();
    }
    m_openFilePath.clear();
}

bool DataBaseConnector::openDatabase(QSqlDatabase &db)
{
    const QString path = databaseFilePath();
    if (!db.isValid())
        db = QSqlDatabase::database(m_connectionName, false);
    if (!db.isValid())
        db = QSqlDatabase::addDatabase(QLatin1String(kDriver), m_connectionName);

    // An empty name would make the driver open a private temporary database, which would
    // silently swallow everything written to it.
    if (path.isEmpty() || !db.isValid()) {
        m_keptStatements.clear();
        if (db.isValid() && db.isOpen())
            db.close();
        m_openFilePath.clear();
        emit serviceMessage(QStringLiteral("Database isn't opened"));
        return false;
    }

    if (db.isOpen() && m_openFilePath == path)
        return true;
    m_keptStatements.clear();
    if (db.isOpen())
        db.close();
    db.setDatabaseName(path);
    if (!db.open()) {
        m_openFilePath.clear();
        emit serviceMessage(QStringLiteral("Database isn't opened"));
        return false;
    }
    m_openFilePath = path;

    // Write-ahead logging lets the views read while a synchronisation imports (a reader no
    // longer makes the importing thread wait for the lock and fail), and spares one disk sync
    // per imported file. The file stays an ordinary SQLite database.
    QSqlQuery pragma(db);
    pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    pragma.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    if (m_importConnection) {
        // An import's grouped hour statement writes many rows, so SQLite keeps a journal of
        // the statement that lets it undo just that statement; it spills to a temporary file
        // once it grows past 64 KiB, which for most day logs it does.
        pragma.exec(QStringLiteral("PRAGMA temp_store=MEMORY"));
        // A sensor's days follow one another, and each day's totals lie on other pages of the
        // time-ordered indexes: room for 64 MiB of pages keeps them from being read again for
        // every file.
        pragma.exec(QStringLiteral("PRAGMA cache_size=-65536"));
        // The log is written back into the database (and synced) after about 40 MB rather
        // than after every 4 MB, so a page that many files change is written back once.
        pragma.exec(QStringLiteral("PRAGMA wal_autocheckpoint=10000"));
    }
    return true;
}

bool DataBaseConnector::executeQueries(const SqlStatementList &statements, QSqlQuery *query,
                                       QSqlDatabase *database)
{
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (!openDatabase(db))
        return false;
    if (statements.isEmpty() || isStopRequested())
        return false;
    if (!db.transaction())
        return false;

    // Statements of one text are prepared once per batch (on an import connection once while
    // the connection stays open) and run again with new values.
    QHash<QString, QSqlQuery> batchStatements;
    QHash<QString, QSqlQuery> &prepared = m_importConnection ? m_keptStatements : batchStatements;
    bool anySucceeded = false;
    bool aborted = false;

    for (const SqlStatement &statement : statements) {
        if (isStopRequested()) {
            aborted = true;
            break;
        }
        auto it = prepared.find(statement.text);
        if (it == prepared.end()) {
            QSqlQuery fresh(db);
            if (!fresh.prepare(statement.text)) {
                if (endsBatch(fresh.lastError(), db)) {
                    aborted = true;
                    break;
                }
                continue;
            }
            if (m_importConnection && prepared.size() >= kMaxKeptStatements)
                prepared.clear();
            it = prepared.insert(statement.text, fresh);
        }
        QSqlQuery &current = it.value();
        for (int i = 0; i < statement.values.size(); ++i)
            current.bindValue(i, statement.values.at(i));
        if (current.exec()) {
            anySucceeded = true;
            if (query) {
                // The caller reads this result; a later statement of the same text gets a
                // query of its own.
                *query = current;
                if (database)
                    *database = db;
                prepared.erase(it);
            } else {
                current.finish();
            }
        } else {
            const bool fatal = endsBatch(current.lastError(), db);
            current.finish();
            if (fatal) {
                aborted = true;
                break;
            }
        }
    }

    for (QSqlQuery &q : prepared)
        q.finish();
    batchStatements.clear();

    if (aborted) {
        if (query)
            *query = QSqlQuery();
        db.rollback();
        return false;
    }
    if (!db.commit()) {
        if (query)
            *query = QSqlQuery();
        db.rollback();
        return false;
    }
    return anySucceeded;
}

bool DataBaseConnector::executeQuery(const SqlStatement &statement, QSqlQuery *query,
                                     QSqlDatabase *database)
{
    return executeQueries(SqlStatementList { statement }, query, database);
}

bool DataBaseConnector::executeStatement(const SqlStatement &statement)
{
    return executeQueries(SqlStatementList { statement });
}

void DataBaseConnector::detectDeviceTable()
{
    m_deviceTableName = executeStatement(SqlStatement(QStringLiteral("SELECT * FROM devices LIMIT 1")))
        ? QStringLiteral("devices")
        : QStringLiteral("device");
}

QString DataBaseConnector::levelTable(EntityType type) const
{
    switch (type) {
    case Organization: return QStringLiteral("organization");
    case Country: return QStringLiteral("country");
    case Region: return QStringLiteral("region");
    case City: return QStringLiteral("city");
    case MainObject: return QStringLiteral("mainObject");
    case Object: return QStringLiteral("object");
    case Device: return m_deviceTableName;
    }
    return QString();
}

QString DataBaseConnector::levelIdColumn(EntityType type)
{
    switch (type) {
    case Organization: return QStringLiteral("id_organization");
    case Country: return QStringLiteral("id_country");
    case Region: return QStringLiteral("id_region");
    case City: return QStringLiteral("id_city");
    case MainObject: return QStringLiteral("id_mainObject");
    case Object: return QStringLiteral("id_object");
    case Device: return QStringLiteral("id_device");
    }
    return QString();
}

QString DataBaseConnector::levelParentColumn(EntityType type)
{
    if (type <= Organization || type > Device)
        return QString();
    return levelIdColumn(static_cast<EntityType>(type - 1));
}

QString DataBaseConnector::levelColorTable(EntityType type)
{
    switch (type) {
    case Organization: return QStringLiteral("organizationColor");
    case Country: return QStringLiteral("countryColor");
    case Region: return QStringLiteral("regionColor");
    case City: return QStringLiteral("cityColor");
    case MainObject: return QStringLiteral("mainObjectColor");
    case Object: return QStringLiteral("objectColor");
    case Device: return QStringLiteral("deviceColor");
    }
    return QString();
}
