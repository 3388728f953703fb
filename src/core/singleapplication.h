#pragma once

#include <QApplication>
#include <QPointer>
#include <QString>

#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;
class QWidget;

// The program's application object: a GUI application that makes sure only one instance per
// user and program runs at a time.
//
// The first instance takes a lock file and listens on a local socket; a later start finds the
// lock held (isRunning() is true) and can hand the running instance a text with sendMessage().
// The running instance emits messageReceived() for every text in its GUI thread and then brings
// its activation window to the front. A lock and a socket left behind by a crashed instance do
// not block the next start.
class SingleApplication : public QApplication
{
    Q_OBJECT
public:
    // The identity of the program is its executable's path.
    SingleApplication(int &argc, char **argv);
    // An explicit identity: instances with the same id and user exclude each other.
    SingleApplication(const QString &appId, int &argc, char **argv);
    ~SingleApplication() override;

    // True when another instance with the same identity already runs for this user.
    bool isRunning() const;

    // Hands `message` to the running instance, waiting at most `timeout` milliseconds
    // (a negative timeout waits without limit). True only when the running instance confirmed
    // that it received the whole message. Always false in the running instance itself.
    bool sendMessage(const QString &message, int timeout = 5000);

    QString id() const;

    // The window that every received message restores, raises and activates (after the
    // receivers of messageReceived() have run) when `activateOnMessage` is set.
    void setActivationWindow(QWidget *window, bool activateOnMessage = true);
    QWidget *activationWindow() const;

    // Name of the local socket that the instance with identity `appId` of the current user
    // listens on.
    static QString serverNameFor(const QString &appId);

    // Longest message that a running instance accepts, in bytes of UTF-8.
    static constexpr quint32 MaxMessageSize = 1024 * 1024;

public slots:
    // Restores the activation window from the minimised state, raises it and gives it focus.
    void activateWindow();

signals:
    void messageReceived(const QString &message);

private slots:
    void acceptConnections();

private:
    void startInstance();
    void readFromPeer(QLocalSocket *socket);

    QString m_id;
    QString m_serverName;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
    bool m_running = false;
    QPointer<QWidget> m_activationWindow;
    bool m_activateOnMessage = false;
};
