#pragma once

// Helpers shared by the tests of the synchronisation steps: files in the server's form, a
// data manager on a scratch database logged in to a test server, and signal counters.

#include "datamanager.h"
#include "ftpconnector.h"
#include "settings.h"

#include <QCryptographicHash>
#include <QList>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace SyncTest {

// Content followed by a separator byte and its lower-case hexadecimal MD5 digest.
inline QByteArray signedFile(const QByteArray &content, char separator = '\n')
{
    return content + separator + QCryptographicHash::hash(content, QCryptographicHash::Md5).toHex();
}

// The same with a digest that does not match the content.
inline QByteArray badlySignedFile(const QByteArray &content)
{
    return content + '\n' + QCryptographicHash::hash(content + 'x', QCryptographicHash::Md5).toHex();
}

// Points the FTP settings at a server on 127.0.0.1.
inline void useServer(const QString &port, const QString &login, const QString &password)
{
    Settings *settings = Settings::instance();
    settings->setFtpHost(QStringLiteral("127.0.0.1"));
    settings->setFtpPort(port);
    settings->setFtpLogin(login);
    settings->setFtpPassword(password);
}

// Every state the manager's FTP client reports; a wait starts with 0.
struct FtpStates
{
    explicit FtpStates(DataManager *manager)
    {
        QObject::connect(manager, &DataManager::stateFTP, manager, [this](int state) { states << state; });
    }
    int waits() const { return states.count(0); }
    void clear() { states.clear(); }
    QList<int> states;
};

// Every newEntityAdd of a manager.
struct NewEntities
{
    struct Entry
    {
        QString parentId;
        EntityInfo info;
        DataBaseConnector::EntityType type;
    };

    explicit NewEntities(DataManager *manager)
    {
        QObject::connect(manager, &DataManager::newEntityAdd, manager,
                         [this](const QString &parentId, const EntityInfo &info,
                                DataBaseConnector::EntityType type) {
                             entries.append(Entry { parentId, info, type });
                         });
    }
    QList<Entry> entries;
};

// A fresh database file per test, in a folder that lives as long as the test case.
class ScratchDatabase
{
public:
    ScratchDatabase() { QVERIFY(m_dir.isValid()); }
    // Points the settings at a new file; data managers made afterwards use it.
    void renew()
    {
        Settings::instance()->setDatabaseName(
            m_dir.filePath(QStringLiteral("sync-%1.vsdb").arg(++m_count)));
    }

private:
    QTemporaryDir m_dir;
    int m_count = 0;
};

// Inserts organization > ... > subobject, one entity per level, and returns the subobject id.
inline QString makeSubobject(DataBaseConnector *db, const QString &prefix = QStringLiteral("e"))
{
    QString parent;
    for (int level = DataBaseConnector::Organization; level <= DataBaseConnector::Object; ++level) {
        const auto type = static_cast<DataBaseConnector::EntityType>(level);
        const QString name = prefix + QString::number(level);
        if (!db->insertEntity(type, name, parent, QString()))
            return QString();
        parent = db->entityId(type, name, parent);
    }
    return parent;
}

} // namespace SyncTest
