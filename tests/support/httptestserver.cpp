#include "httptestserver.h"

#include <QTcpSocket>
#include <QTimer>

HttpTestServer::HttpTestServer(QObject* parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &HttpTestServer::acceptPending);
}

bool HttpTestServer::start()
{
    // Port 0 lets the system pick a free port.
    return m_server.listen(QHostAddress::LocalHost, 0);
}

QUrl localHttpUrl(quint16 port, const QString& path)
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(port);
    url.setPath(path);
    return url;
}

QUrl HttpTestServer::url(const QString& path) const
{
    return localHttpUrl(port(), path);
}

void HttpTestServer::setDocument(const QByteArray& path, const QByteArray& body)
{
    m_documents.insert(path, body);
}

void HttpTestServer::setSplit(int firstPart, int pauseMs)
{
    m_firstPart = firstPart;
    m_pauseMs = pauseMs;
}

void HttpTestServer::acceptPending()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        // The socket is owned by the server and deleted once the peer disconnects.
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_input.remove(socket);
            socket->deleteLater();
        });
    }
}

void HttpTestServer::readRequest(QTcpSocket* socket)
{
    QByteArray& input = m_input[socket];
    input += socket->readAll();
    if (!input.contains("\r\n\r\n"))
        return; // head not complete yet; GET requests carry no body

    // "GET /list HTTP/1.1" gives method GET and target /list; value() gives an empty array for any
    // missing part.
    const QList<QByteArray> requestLine = input.left(input.indexOf("\r\n")).split(' ');
    const QByteArray method = requestLine.value(0);
    const QByteArray target = requestLine.value(1);
    m_requests << target;
    // Anything after the head is dropped, so each connection serves one request, as its answer
    // closes it.
    input.clear();

    QByteArray status = "200 OK";
    QByteArray body;
    if (method != "GET") {
        status = "405 Method Not Allowed";
    } else if (m_documents.contains(target)) {
        body = m_documents.value(target);
    } else {
        status = "404 Not Found";
        body = "<html><body>not found</body></html>";
    }

    const QByteArray head = "HTTP/1.1 " + status + "\r\n"
                            "Content-Type: text/plain\r\n"
                            "Content-Length: " + QByteArray::number(body.size()) + "\r\n"
                            "Connection: close\r\n\r\n";
    // A negative split, or one that does not fall inside the body, sends everything at once; with
    // a 10-byte body and firstPart 4, 4 bytes go now and 6 after the pause.
    if (m_firstPart < 0 || m_firstPart >= body.size()) {
        socket->write(head + body);
        socket->disconnectFromHost();
        return;
    }
    socket->write(head + body.left(m_firstPart));
    socket->flush();
    // The socket can be deleted on disconnect before the timer fires; the guarded pointer then
    // reads null, and sendRest does nothing.
    const QPointer<QTcpSocket> guarded(socket);
    const QByteArray rest = body.mid(m_firstPart);
    QTimer::singleShot(m_pauseMs, this, [this, guarded, rest] { sendRest(guarded, rest); });
}

void HttpTestServer::sendRest(QPointer<QTcpSocket> socket, QByteArray rest)
{
    if (!socket)
        return;
    socket->write(rest);
    socket->disconnectFromHost();
}
