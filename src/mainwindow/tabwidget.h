#pragma once

#include <QColor>
#include <QTabWidget>

// The main window's tab widget: tab titles in Verdana 8 and a text colour per tab.
class TabWidget : public QTabWidget
{
    Q_OBJECT
public:
    explicit TabWidget(QWidget *parent = nullptr);

    void setTabTextColor(int index, const QColor &color);
    QColor tabTextColor(int index) const;
};
