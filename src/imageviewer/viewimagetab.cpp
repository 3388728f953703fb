#include "viewimagetab.h"

ViewImageTab::ViewImageTab(QWidget *parent)
    : QWidget(parent)
{
}

void ViewImageTab::setBackgroundColor(const QColor &) {}
void ViewImageTab::addPath(const QString &) {}
void ViewImageTab::setPixmap(const QPixmap &) {}
void ViewImageTab::clearScene() {}
void ViewImageTab::setDisabled() {}
void ViewImageTab::hideTableView() { ++m_tableHides; }
void ViewImageTab::hideTableView(int) { ++m_tableHides; }
void ViewImageTab::hideTableView(const QDate &) { ++m_tableHides; }
void ViewImageTab::hideTableView(const QModelIndex &) { ++m_tableHides; }
void ViewImageTab::resize(int) {}
