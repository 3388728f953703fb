#pragma once

#include <QColor>
#include <QMessageBox>
#include <QString>
#include <QUrl>

class QWidget;

// The blocking dialogs that the program's widgets open: colour choice, message boxes, number
// input, file and directory choosers, and the browser. The default implementation opens the real dialogs; tests install their own answers
// with setInstance().
class UserDialogs
{
public:
    virtual ~UserDialogs();

    // The colour the user chose; an invalid colour when the dialog was cancelled.
    virtual QColor getColor(const QColor &initial, QWidget *parent, const QString &title);

    // A modal message box; returns the button the user pressed (the escape button when the
    // box was closed otherwise).
    virtual QMessageBox::StandardButton showMessage(QWidget *parent, QMessageBox::Icon icon,
                                                    const QString &title, const QString &text,
                                                    QMessageBox::StandardButtons buttons,
                                                    QMessageBox::StandardButton defaultButton);

    // Number input; true and *result set when the user accepted, false (result untouched)
    // when cancelled.
    virtual bool getInt(QWidget *parent, const QString &title, const QString &label, int value,
                        int minimum, int maximum, int step, int *result);
    virtual bool getDouble(QWidget *parent, const QString &title, const QString &label,
                           double value, double minimum, double maximum, int decimals,
                           double *result);

    // File and directory choosers; an empty text when the dialog was cancelled.
    virtual QString getOpenFileName(QWidget *parent, const QString &caption, const QString &dir,
                                    const QString &filter);
    virtual QString getSaveFileName(QWidget *parent, const QString &caption, const QString &dir,
                                    const QString &filter);
    // The same with a suffix that the dialog appends to a name typed without one (as the
    // Windows dialog does by the chosen filter).
    virtual QString getSaveFileName(QWidget *parent, const QString &caption, const QString &dir,
                                    const QString &filter, const QString &defaultSuffix);
    virtual QString getExistingDirectory(QWidget *parent, const QString &caption,
                                         const QString &dir);
    // A file to write that may exist already: the chooser asks no question about replacing it.
    virtual QString getSaveFileNameNoOverwritePrompt(QWidget *parent, const QString &caption,
                                                     const QString &dir, const QString &filter);

    // Opens an address in the desktop's browser; false when nothing could open it.
    virtual bool openUrl(const QUrl &url);

    // The modal "about" box with a rich text.
    virtual void about(QWidget *parent, const QString &title, const QString &text);

    // The dialogs in use; never null.
    static UserDialogs *instance();
    // Installs other dialogs (not owned); null restores the real dialogs.
    static void setInstance(UserDialogs *dialogs);
};
