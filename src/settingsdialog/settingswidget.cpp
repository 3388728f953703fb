#include "settingswidget.h"

#include "csvmanagerwidget.h"

SettingsWidget::SettingsWidget(QWidget *parent)
    : QDialog(parent)
    , m_csvManagerWidget(new CSVManagerWidget(this))
{
}
