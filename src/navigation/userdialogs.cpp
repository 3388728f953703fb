/*
 * Funnels every blocking dialog through one replaceable object. Each default method forwards to
 * Qt's static dialog function, or to a locally built dialog where a static one cannot express the
 * option. instance() returns the object installed with setInstance(), or else a function-local
 * instance of the base class that is created on first use. Widgets therefore always call through
 * instance() and never need to know whether the answers come from a real dialog.
 */
#include "userdialogs.h"

#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QPointer>

namespace {
// Set only by setInstance(); not owned. A destroyed installed object clears it itself.
UserDialogs *g_installed = nullptr;
}

UserDialogs::~UserDialogs()
{
    // Clearing the pointer when the installed object dies means instance() never hands out a
    // destroyed object.
    if (g_installed == this)
        g_installed = nullptr;
}

QColor UserDialogs::getColor(const QColor &initial, QWidget *parent, const QString &title)
{
    return QColorDialog::getColor(initial, parent, title);
}

QMessageBox::StandardButton UserDialogs::showMessage(QWidget *parent, QMessageBox::Icon icon,
                                                     const QString &title, const QString &text,
                                                     QMessageBox::StandardButtons buttons,
                                                     QMessageBox::StandardButton defaultButton)
{
    // exec() runs an event loop in which the parent, and with it the box, may be deleted. The
    // QPointer detects this, and the method then returns NoButton instead of touching freed
    // memory.
    QPointer<QMessageBox> box = new QMessageBox(icon, title, text, buttons, parent);
    box->setDefaultButton(defaultButton);
    box->exec();
    if (!box)
        return QMessageBox::NoButton;
    const QMessageBox::StandardButton pressed = box->standardButton(box->clickedButton());
    delete box;
    return pressed;
}

bool UserDialogs::getInt(QWidget *parent, const QString &title, const QString &label, int value,
                         int minimum, int maximum, int step, int *result)
{
    bool ok = false;
    const int chosen =
        QInputDialog::getInt(parent, title, label, value, minimum, maximum, step, &ok);
    // *result is written only on acceptance and only when a pointer was given. A cancelled dialog
    // leaves the caller's value untouched.
    if (ok && result)
        *result = chosen;
    return ok;
}

bool UserDialogs::getDouble(QWidget *parent, const QString &title, const QString &label,
                            double value, double minimum, double maximum, int decimals,
                            double *result)
{
    bool ok = false;
    const double chosen =
        QInputDialog::getDouble(parent, title, label, value, minimum, maximum, decimals, &ok);
    if (ok && result)
        *result = chosen;
    return ok;
}

QString UserDialogs::getOpenFileName(QWidget *parent, const QString &caption, const QString &dir,
                                     const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QString UserDialogs::getSaveFileName(QWidget *parent, const QString &caption, const QString &dir,
                                     const QString &filter)
{
    return QFileDialog::getSaveFileName(parent, caption, dir, filter);
}

QString UserDialogs::getSaveFileName(QWidget *parent, const QString &caption, const QString &dir,
                                     const QString &filter, const QString &defaultSuffix)
{
    // Without a suffix the plain static chooser is enough. With one, a local QFileDialog is built,
    // because the static function has no default-suffix parameter.
    if (defaultSuffix.isEmpty())
        return getSaveFileName(parent, caption, dir, filter);
    QFileDialog dialog(parent, caption, dir, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    // Rejection and an accept with no selection both yield an empty text. Otherwise the first
    // selected file is returned.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString UserDialogs::getExistingDirectory(QWidget *parent, const QString &caption,
                                          const QString &dir)
{
    return QFileDialog::getExistingDirectory(parent, caption, dir);
}

QString UserDialogs::getSaveFileNameNoOverwritePrompt(QWidget *parent, const QString &caption,
                                                     const QString &dir, const QString &filter)
{
    // The null pointer means the caller gets no report of the chosen filter.
    return QFileDialog::getSaveFileName(parent, caption, dir, filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

bool UserDialogs::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

void UserDialogs::about(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox::about(parent, title, text);
}

UserDialogs *UserDialogs::instance()
{
    // The real dialogs are created on first call and live until program exit.
    static UserDialogs realDialogs;
    return g_installed ? g_installed : &realDialogs;
}

void UserDialogs::setInstance(UserDialogs *dialogs)
{
    g_installed = dialogs;
}
