#pragma once

// Answers for the choosers of the settings dialog: each call takes the next prepared answer
// (an empty text or an invalid colour stands for a cancelled chooser) and records what the
// chooser was opened with; message boxes are recorded and answered with Ok. Installed for the
// lifetime of the object.

#include <QColor>
#include <QQueue>
#include <QString>
#include <QStringList>

#include "userdialogs.h"

class ScriptedDialogs : public UserDialogs
{
public:
    ScriptedDialogs() { UserDialogs::setInstance(this); }
    ~ScriptedDialogs() override { UserDialogs::setInstance(nullptr); }

    QColor getColor(const QColor &initial, QWidget *, const QString &) override
    {
        colorStarts << initial;
        return colors.isEmpty() ? QColor() : colors.dequeue();
    }
    QString getExistingDirectory(QWidget *, const QString &, const QString &dir) override
    {
        starts << dir;
        return paths.isEmpty() ? QString() : paths.dequeue();
    }
    QString getSaveFileNameNoOverwritePrompt(QWidget *, const QString &, const QString &dir,
                                             const QString &filter) override
    {
        starts << dir;
        filters << filter;
        return paths.isEmpty() ? QString() : paths.dequeue();
    }

    QMessageBox::StandardButton showMessage(QWidget *, QMessageBox::Icon icon, const QString &title,
                                            const QString &text, QMessageBox::StandardButtons,
                                            QMessageBox::StandardButton) override
    {
        messages << QStringLiteral("%1|%2|%3").arg(int(icon)).arg(title, text);
        return QMessageBox::Ok;
    }

    QQueue<QColor> colors;
    QQueue<QString> paths;
    QList<QColor> colorStarts;
    QStringList starts;
    QStringList filters;
    // Message boxes as "icon|title|text".
    QStringList messages;
};
