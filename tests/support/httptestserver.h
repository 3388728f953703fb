#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

// "http://127.0.0.1:<port><path>", the address of a test server's document.
QUrl localHttpUrl(quint16 port, const QString& path);

// A small HTTP/1.1 server on 127.0.0.1 for tests of code that fetches documents. It answers
// GET requests from a table of paths: a known path gets "200 OK" with its body, any other path
// "404 Not Found" with a short page. Every connection is closed after its answer.
//
// setSplit() makes the server send the head and the first bytes of a body at once and the rest
// only after a pause, so that a client sees the body arrive in two deliveries.
//
// It lives in the owning thread, which must handle events while a client waits for an answer
// (QSignalSpy::wait, QTest::qWait or a blocking wait that processes events).
//
//     HttpTestServer server;
//     server.setDocument("/update/test.log", "statistics: 3.4.3\n");
//     QVERIFY(server.start());
//     client.get(server.url("/update/test.log"));
class HttpTestServer : public QObject
{
    Q_OBJECT
public:
    explicit HttpTestServer(QObject* parent = nullptr);

    bool start();
    quint16 port() const { return m_server.serverPort(); }
    QUrl url(const QString& path) const;

    void setDocument(const QByteArray& path, const QByteArray& body);
    // The first `firstPart` bytes of each body go out with the head, the rest `pauseMs` later.
    void setSplit(int firstPart, int pauseMs);

    // Request target of every request received, in order.
    QList<QByteArray> requests() const { return m_requests; }

private:
    void acceptPending();
    void readRequest(QTcpSocket* socket);
    void sendRest(QPointer<QTcpSocket> socket, QByteArray rest);

    QTcpServer m_server;
    QHash<QByteArray, QByteArray> m_documents;
    QHash<QTcpSocket*, QByteArray> m_input;
    QList<QByteArray> m_requests;
    int m_firstPart = -1;
    int m_pauseMs = 0;
};
