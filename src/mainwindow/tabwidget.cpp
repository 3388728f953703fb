/*
 * A QTabWidget whose tab bar uses Verdana 8 and whose text colour accessors pass the tab index
 * straight to the tab bar.
 */
#include "tabwidget.h"

#include <QFont>
#include <QTabBar>

TabWidget::TabWidget(QWidget *parent)
    : QTabWidget(parent)
{
    tabBar()->setFont(QFont(QStringLiteral("Verdana"), 8));
}

void TabWidget::setTabTextColor(int index, const QColor &color)
{
    tabBar()->setTabTextColor(index, color);
}

QColor TabWidget::tabTextColor(int index) const
{
    return tabBar()->tabTextColor(index);
}
