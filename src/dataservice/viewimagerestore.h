#pragma once

#include <QObject>
#include <QString>

class Settings;

// Rebuilds the register of image directories from the disk after the user chose another
// image root: every subject directory below the root with the complete chain of level name
// files above it, a devices file that lists a camera and at least one camera picture is
// registered again. Reads only the local disk. Used by the settings dialog in the GUI thread.
class ViewImageRestore : public QObject
{
    Q_OBJECT
public:
    explicit ViewImageRestore(QObject *parent = nullptr);
    ~ViewImageRestore() override;

    // Empties the register (both exception lists too) and registers the image directories
    // found under `root` (the stored image root when empty). Directories are visited by name,
    // ignoring case. The store is saved once at the end when anything was registered.
    void restore(QString root);
    // Scans the level directory `path` of level `level` and the levels below it.
    void findImageDirs(QString path, QString level);
    // Whether a devices file lists at least one camera.
    bool readDevicesFile(QString filePath);
    // Registers a subject directory (directories compared with case); emits sendPath with its
    // display path when it was added.
    bool registerImageDir(QString dir);

signals:
    void sendPath(QString path);

private:
    Settings *settings = nullptr;
    bool m_insideRestore = false;
    bool m_registered = false;
};
