#pragma once

#include <QObject>
#include <QString>

class Settings;

// Rebuilds the register of local image directories that the settings record keeps (dirList,
// pathList, lastDir, lastPath, exceptionDirList, exceptionPathList) from the directory tree of
// the image folder.
class ViewImageRestore : public QObject
{
    Q_OBJECT

public:
    // Keeps the process-wide record and re-reads the store into it.
    explicit ViewImageRestore(QObject *parent = nullptr);

    // Empties the register and rebuilds it for the tree under `root` (an empty root stands for
    // Settings::viewImageDir()), in the caller's thread.
    void restore(const QString &root);

signals:
    // The display path of one image directory just registered.
    void sendPath(QString path);

private:
    Settings *m_settings = nullptr;
};
