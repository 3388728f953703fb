#include "viewimagerestore.h"

#include "settings.h"

// This first form only empties the register; the walk over the image tree that registers its
// directories again joins it with the image synchronisation.

ViewImageRestore::ViewImageRestore(QObject *parent)
    : QObject(parent)
    , m_settings(Settings::instance())
{
    m_settings->load();
}

void ViewImageRestore::restore(const QString &root)
{
    Q_UNUSED(root);
    m_settings->setLastPath(QString());
    m_settings->setLastDir(QString());
    m_settings->setDirList(QStringList());
    m_settings->setPathList(QStringList());
    m_settings->setExceptionDirList(QStringList());
    m_settings->setExceptionPathList(QStringList());
}
