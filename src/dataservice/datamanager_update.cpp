// Update check: fetches the list of current versions over HTTP and tells the user about the
// products that are newer than the versions built into the program.

#include "datamanager.h"

#include "appinfo.h"

#include "settings.h"

#include <QLocale>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTimer>

namespace {

// Kinds of product in the update list.
enum ProductKind { SensorProgram = 1, StatisticsProgram = 2, Firmware = 3 };

constexpr int kCheckDelayMs = 500;
const char *const kUpdateUrlVariable = "VISTRELLA_UPDATE_URL";

struct Keyword
{
    QLatin1String text;
    int kind;
};

// In the order in which a line is searched; the first keyword found decides.
const Keyword kKeywords[] = {
    { QLatin1String("sensor:"), SensorProgram },
    { QLatin1String("statistics:"), StatisticsProgram },
    { QLatin1String("firmware:"), Firmware },
};

} // namespace

double DataManager::currentVersion(int kind)
{
    switch (kind) {
    case SensorProgram:
        return versionNumber(QStringLiteral("2.2.13.03.18"));
    case StatisticsProgram:
        return versionNumber(AppInfo::versionText());
    case Firmware:
        return versionNumber(QStringLiteral("3.0"));
    default:
        return 0.0;
    }
}

double DataManager::versionNumber(const QString &versionText)
{
    // The digits are compared as one decimal fraction: "3.4.3" (3.43) is newer than
    // "3.4.2969" (3.42969), "3.10" (3.1) is older.
    QString number = versionText;
    number.remove(QLatin1Char('.'));
    if (number.isEmpty())
        return 0.0;
    number.insert(1, QLatin1Char('.'));
    bool ok = false;
    const double value = QLocale::c().toDouble(number, &ok);
    return ok ? value : 0.0;
}

QUrl DataManager::updateListUrl() const
{
    if (!m_updateListUrl.isEmpty())
        return m_updateListUrl;
    const QByteArray fromEnvironment = qgetenv(kUpdateUrlVariable);
    if (!fromEnvironment.isEmpty())
        return QUrl(QString::fromUtf8(fromEnvironment));
    // Each language may lead to a server of its own.
    return QUrl(tr("http://update.vistrella.example/update/test.log"));
}

void DataManager::setUpdateListUrl(const QUrl &url)
{
    m_updateListUrl = url;
}

bool DataManager::isVersionCheckPending() const
{
    return m_updateTimer->isActive() || m_updateReply != nullptr;
}

void DataManager::startVersionCheck()
{
    if (!m_settings->checkVersion())
        return;
    m_updateTimer->start(kCheckDelayMs);
}

void DataManager::slotCheckNewVersion()
{
    m_updateTimer->stop(); // one request per start

    QNetworkRequest request(updateListUrl());
    QNetworkReply *reply = m_networkManager.get(request);
    m_updateReply = reply;
    // The list is read once it has arrived whole: it may come in several deliveries.
    connect(reply, &QNetworkReply::finished, this, &DataManager::slotHttpReadyRead);
    // A reply that grows past any list, or never ends, is broken off; the abort finishes it.
    connect(reply, &QNetworkReply::readyRead, this, [reply] {
        if (reply->bytesAvailable() > MaxUpdateListSize)
            reply->abort();
    });
    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
    deadline->start(m_updateTimeout);
}

void DataManager::slotHttpReadyRead()
{
    QNetworkReply *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply)
        reply = m_updateReply;
    if (!reply || !reply->isFinished())
        return; // the reply's finished() brings it back

    disconnect(reply, nullptr, this, nullptr);
    if (reply == m_updateReply)
        m_updateReply = nullptr;
    // What a broken-off reply brought is a part at best.
    const bool refused = reply->error() == QNetworkReply::OperationCanceledError
        || reply->bytesAvailable() > MaxUpdateListSize;
    const QByteArray list = refused ? QByteArray() : reply->readAll();
    reply->deleteLater();

    if (!list.isEmpty())
        evaluateUpdateList(list);
}

void DataManager::evaluateUpdateList(const QByteArray &list)
{
    // Version text of each product as the list gives it; the last line of a keyword counts.
    QString versions[4];
    const QRegularExpression notVersion(QStringLiteral("[^1-9\\.0]"));
    for (QByteArray line : list.split('\n')) {
        const int nul = line.indexOf('\0');
        if (nul >= 0)
            line.truncate(nul);
        const QString text = QString::fromUtf8(line);
        for (const Keyword &keyword : kKeywords) {
            if (!text.contains(keyword.text))
                continue;
            // The keyword's length is dropped from the start of the line, wherever the
            // keyword stands; what is left is filtered down to digits and dots.
            versions[keyword.kind] = text.mid(keyword.text.size()).remove(notVersion);
            break;
        }
    }

    const QString header = tr("Доступны следующие обновления:");
    const QString link = tr("<br align\"right\"><a href='http://update.vistrella.example/update.html'>"
                            "Подать заявку на получение пакета обновления</a></br>");
    QString rich = header;
    QString plain = header;

    struct Item
    {
        int kind;
        QString richPrefix;
        QString plainPrefix;
    };
    const Item items[] = {
        { StatisticsProgram, tr("<br>- программа Vistrella Статистика версия "),
          tr("\n- программа Vistrella Статистика версия ") },
        { SensorProgram, tr("<br>- программа Vistrella Сенсор версия "),
          tr("\n- программа Vistrella Сенсор версия ") },
        { Firmware, tr("<br>- программное обеспечение счетчика версия "),
          tr("\n- программное обеспечение счетчика версия ") },
    };
    for (const Item &item : items) {
        const QString &version = versions[item.kind];
        if (versionNumber(version) <= currentVersion(item.kind))
            continue;
        rich += item.richPrefix + version + QStringLiteral("</br>");
        plain += item.plainPrefix + version;
    }
    rich += link;

    if (rich.size() > header.size() + link.size()) {
        emit message(rich, InformationMessage);
        emit messageToTray(tr("Доступны новые обновления"), plain);
    }
}
