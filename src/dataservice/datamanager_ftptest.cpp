// FTP connection test for the settings dialog: proves that a login may create, write, read
// and delete in its start directory.

#include "datamanager.h"

#include "ftpconnector.h"

#include <QDate>

#include <memory>

namespace {

const QString kTestFolder = QStringLiteral("TEST_KLT_VISTRELLA");
// One line of the counter log form: a time and two five-digit counts.
const QByteArray kTestContent = QByteArrayLiteral("12.00 00000 00000\n");

// A listing entry is "name\size"; the name is the text before the first backslash.
QString entryName(const QString &entry)
{
    const int end = entry.indexOf(QLatin1Char('\\'));
    return end < 0 ? entry : entry.left(end);
}

bool isDotEntry(const QString &name)
{
    return name == QLatin1String(".") || name == QLatin1String("..");
}

// Removes a test folder that an earlier test left in the current directory, with the files
// in it. Failures are absorbed: the creation of the new folder then decides the outcome.
void removeLeftoverFolder(FtpConnector &ftp)
{
    const QStringList entries = ftp.list();
    for (const QString &entry : entries) {
        if (entryName(entry) != kTestFolder)
            continue;
        if (!ftp.cd(kTestFolder))
            return; // a plain file of that name, or no right to enter
        bool emptied = true;
        const QStringList files = ftp.list();
        for (const QString &file : files) {
            const QString name = entryName(file);
            // Servers that list the folder itself and its parent would make the clean-up
            // fail on every test.
            if (isDotEntry(name))
                continue;
            if (!ftp.remove(name)) {
                emptied = false;
                break;
            }
        }
        // Back to the start directory in any case, so that the test itself runs there and
        // a folder that cannot be removed makes the creation fail.
        if (ftp.cd(QStringLiteral("..")) && emptied)
            ftp.rmdir(kTestFolder);
        return;
    }
}

} // namespace

bool DataManager::testFtpConnection(const QString &host, const QString &port, const QString &login,
                                    const QString &password)
{
    if (m_ftpTestRunning)
        return false; // the running test reports for both
    m_ftpTestRunning = true;

    const QString rightsHint = tr("\nПроверьте свой уровень прав на FTP сервере");
    QString text;
    bool success = false;
    {
        // A connection of the test's own: the synchronisation client, the settings and the
        // FTP lamp stay untouched. Destroying it aborts and closes the connection.
        std::unique_ptr<FtpConnector> ftp(new FtpConnector());
        ftp->setHost(host);
        ftp->setPort(port);
        ftp->setLogin(login);
        ftp->setPassword(password);
        ftp->setTimeout(m_ftpTestTimeout);

        const QString fileName = QStringLiteral("01_") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        if (!ftp->connectToHost()) {
            text = tr("Ошибка подключения\n") + tr("Ответ сервера: ") + ftp->serverResponse();
        } else {
            removeLeftoverFolder(*ftp);
            if (!ftp->mkdir(kTestFolder)) {
                text = tr("Невозможно создать папку") + rightsHint;
            } else if (!ftp->cd(kTestFolder)) {
                text = tr("Невозможно открыть папку") + rightsHint;
            } else if (!ftp->put(kTestContent, fileName)) {
                text = tr("Невозможно создать файл") + rightsHint;
            } else if (ftp->get(fileName).isEmpty()) {
                text = tr("Невозможно прочитать файл") + rightsHint;
            } else if (!ftp->remove(fileName)) {
                text = tr("Невозможно удалить файл") + rightsHint;
            } else if (!ftp->cd(QStringLiteral(".."))) {
                text = tr("Невозможно вернуться в корневой каталог") + rightsHint;
            } else if (!ftp->rmdir(kTestFolder)) {
                text = tr("Невозможно удалить временную папку") + rightsHint;
            } else {
                text = tr("Успешное подключение");
                success = true;
            }
        }
    }

    m_ftpTestRunning = false;
    emit message(text, success ? InformationMessage : ErrorMessage);
    return success;
}
