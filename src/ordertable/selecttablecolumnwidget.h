#pragma once

#include <QDialog>

// The order table's column chooser.
// Minimal form: an empty dialog.
class SelectTableColumnWidget : public QDialog
{
    Q_OBJECT
public:
    explicit SelectTableColumnWidget(QWidget *parent = nullptr)
        : QDialog(parent)
    {
    }
};
