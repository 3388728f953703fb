#include "viewimagemanager.h"

ViewImageManager::ViewImageManager(QObject *parent)
    : QObject(parent)
{
}

void ViewImageManager::setFileList(const QString &, const QDate &, const QDate &, const QTime &,
                                   const QTime &, const QString &, const QString &)
{
    ++m_loadCount;
    emit loading(true);
    emit fileListIsEmpty();
    emit loading(false);
}

void ViewImageManager::setIndex(int) {}
void ViewImageManager::decIndex() {}
void ViewImageManager::incIndex() {}
void ViewImageManager::switchLoop(bool) {}
void ViewImageManager::switchSlideShow(bool) { emit slideShowStop(); }
void ViewImageManager::setInterval(int) {}
void ViewImageManager::setDefaultBeginDate() {}
