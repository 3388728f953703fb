#include "viewimagecontrolpanel.h"

ViewImageControlPanel::ViewImageControlPanel(QWidget *parent)
    : QWidget(parent)
{
    setFixedWidth(290);
}

void ViewImageControlPanel::disableAll() {}
void ViewImageControlPanel::disable() {}
void ViewImageControlPanel::enableAll() {}
void ViewImageControlPanel::setCameraList(const QStringList &) {}
void ViewImageControlPanel::setList(const QStringList &) {}
void ViewImageControlPanel::setIndex(int) {}
void ViewImageControlPanel::setNext() { emit nextImage(); }
void ViewImageControlPanel::stopSlideShow() { ++m_slideShowStops; }
void ViewImageControlPanel::stopSlideShow(int) { ++m_slideShowStops; }
void ViewImageControlPanel::setCurrentDir(const QString &) {}
void ViewImageControlPanel::saveCurrentDir(const QString &) {}
void ViewImageControlPanel::setDefaultBeginDate() {}
