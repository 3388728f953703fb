// A small program for the single-instance tests. Each run is one start of a "program":
//   singleapp_helper [--id ID] [--timeout MS] [--messages N] [--hang]
// A later start prints "sent:1" or "sent:0" after handing "Hi master, I am <pid>." to the
// running one and exits 0. The first start prints "primary", then for each message
// "message:<text>" and, after the window was brought forward,
// "state:visible=<0|1> minimized=<0|1>"; it quits after N messages (default 1).
// With --hang the first start never processes events (a hung instance).
#include "singleapplication.h"

#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <memory>

namespace {

void say(const QString &line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

QString option(const QStringList &args, const QString &name, const QString &fallback)
{
    const int at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1) : fallback;
}

} // namespace

int main(int argc, char *argv[])
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const QString id = option(args, QStringLiteral("--id"), QString());

    std::unique_ptr<SingleApplication> app = id.isEmpty()
        ? std::make_unique<SingleApplication>(argc, argv)
        : std::make_unique<SingleApplication>(id, argc, argv);

    if (app->isRunning()) {
        const int timeout = option(args, QStringLiteral("--timeout"), QStringLiteral("2000")).toInt();
        const bool sent = app->sendMessage(
            QStringLiteral("Hi master, I am %1.").arg(QCoreApplication::applicationPid()), timeout);
        say(sent ? QStringLiteral("sent:1") : QStringLiteral("sent:0"));
        return 0;
    }

    say(QStringLiteral("primary"));
    if (args.contains(QStringLiteral("--hang"))) {
        QThread::sleep(60);
        return 0;
    }

    QWidget window;
    window.showMinimized();
    window.hide(); // like a window closed to the tray
    app->setActivationWindow(&window, true);

    const int wanted = option(args, QStringLiteral("--messages"), QStringLiteral("1")).toInt();
    int received = 0;
    QObject::connect(app.get(), &SingleApplication::messageReceived, &window,
                     [&](const QString &message) {
                         say(QStringLiteral("message:") + message);
                         window.show();
                         // Runs after the activation that follows this slot.
                         QTimer::singleShot(0, &window, [&] {
                             say(QStringLiteral("state:visible=%1 minimized=%2")
                                     .arg(int(window.isVisible()))
                                     .arg(int(window.isMinimized())));
                             if (++received >= wanted)
                                 QCoreApplication::quit();
                         });
                     });
    return app->exec();
}
