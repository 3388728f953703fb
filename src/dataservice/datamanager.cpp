#include "datamanager.h"

#include "ftpconnector.h"
#include "logimportqueue.h"
#include "settings.h"
#include "textcodec.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTime>
#include <QTimer>

namespace {

// Numbers are handed out once per process and never reused, so that no two instances,
// alive together or not, register a database connection under the same name.
std::atomic<quint32> g_instanceCounter{0};

QRandomGenerator &threadGenerator()
{
    thread_local QRandomGenerator generator;
    return generator;
}

} // namespace

DataManager::DataManager(QObject *parent, DatabaseFile databaseFile)
    : QObject(parent)
{
    threadGenerator().seed(static_cast<quint32>(QTime::currentTime().msec()));
    m_instanceNumber = g_instanceCounter.fetch_add(1, std::memory_order_relaxed) + 1;
    m_settings = Settings::instance();

    m_dataBaseConnector = new DataBaseConnector();
    m_ftpConnector = new FtpConnector();
    m_updateTimer = new QTimer(this);
    m_codec = TextCodec::cp1251();
    m_stopRequested.store(false, std::memory_order_release);

    m_dataBaseConnector->setConnectionName(connectionName());
    m_dataBaseConnector->setKeepsDatabaseFile(databaseFile == KeepStartFile);

    // The file name is read once, so that an object that keeps its file creates and opens
    // the same one.
    const QString databaseName = m_settings->databaseName();
    const QString databaseDir = Settings::databaseDirOf(databaseName);
    if (createDirectories(databaseDir)) {
        createDatabase(databaseName);
        m_dataBaseConnector->insertDefaultDisplayOptions();
    } else {
        // Nobody can be connected to a signal emitted inside the constructor: deliver the
        // message from the event loop, once the owner has made its connections.
        const QString text = tr("Невозможно создать каталог ") + QLatin1Char('\'') + databaseDir + QLatin1Char('\'');
        QMetaObject::invokeMethod(this, [this, text] { emit message(text, ErrorMessage); }, Qt::QueuedConnection);
    }

    connect(m_ftpConnector, &FtpConnector::stateFTP, this, &DataManager::stateFTP);
    connect(m_updateTimer, &QTimer::timeout, this, &DataManager::slotCheckNewVersion);
}

DataManager::~DataManager()
{
    // The import thread passes its progress on through the connector.
    m_logImports.reset();
    delete m_dataBaseConnector;
    m_dataBaseConnector = nullptr;
    delete m_ftpConnector;
    m_ftpConnector = nullptr;
}

QString DataManager::connectionName() const
{
    return QStringLiteral("dataManager_") + QString::number(m_instanceNumber);
}

int DataManager::randomInt(int min, int max)
{
    const qint64 span = static_cast<qint64>(max) - min + 1;
    if (span <= 0)
        return min;
    return static_cast<int>(min + static_cast<qint64>(threadGenerator().generate() % static_cast<quint64>(span)));
}

bool DataManager::createDatabase(QString databaseName)
{
    m_dataBaseConnector->setDatabaseName(databaseName);
    m_dataBaseConnector->setConnectionName(connectionName());
    return m_dataBaseConnector->createTables();
}

bool DataManager::createDirectories(QString dirPath)
{
    const QString path = QDir::toNativeSeparators(dirPath);
    if (path.isEmpty())
        return true;
    const QChar separator = QDir::separator();

    // The first step takes the root together with the first directory ("C:\a" or "/a"),
    // since a root itself cannot and need not be made; a relative path starts with its
    // first directory. Each later step adds one directory.
    int end;
    if (path.startsWith(separator) || (path.size() >= 2 && path.at(1) == QLatin1Char(':'))) {
        const int first = path.indexOf(separator);
        end = first < 0 ? -1 : path.indexOf(separator, first + 1);
    } else {
        end = path.indexOf(separator);
    }

    QString built = end < 0 ? path : path.left(end);
    int position = end < 0 ? path.size() : end + 1;
    for (;;) {
        if (!built.isEmpty() && !QDir(built).exists() && !QDir().mkdir(built))
            return false;
        if (position >= path.size())
            return true;
        int next = path.indexOf(separator, position);
        if (next < 0)
            next = path.size();
        const QString component = path.mid(position, next - position);
        position = next + 1;
        if (!component.isEmpty())
            built += separator + component;
    }
}

void DataManager::cancelOperation()
{
    // Own flag first: a wait that the FTP cancel ends must already see the stop, or the run
    // would send one more command and wait out its whole time-out.
    m_stopRequested.store(true, std::memory_order_release);
    m_ftpConnector->cancel();
    m_dataBaseConnector->cancel();
    std::lock_guard<std::mutex> lock(m_importMutex);
    if (m_importConnector)
        m_importConnector->cancel();
}
