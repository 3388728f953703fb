#pragma once

// Helpers for the tests of the image mirror and the register: files in the server's form
// (content, line feed, MD5 trailer), level chains of directories with their level name files,
// and a clean register in the settings.

#include "settings.h"
#include "textcodec.h"
#include "viewimagetree.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QtTest>

namespace ImageTreeTest {

// Content followed by a line feed and its MD5 digest: the server's trailer of 33 characters.
inline QByteArray signedFile(const QByteArray &content)
{
    return content + '\n' + QCryptographicHash::hash(content, QCryptographicHash::Md5).toHex();
}

inline bool writeRaw(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray readRaw(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Under `base` (ending with "/"), one directory per name, each with the level name file of
// its level (from `firstLevel`) holding the name. Returns the relative path of the last one.
inline QString writeChain(const QString &base, const QStringList &dirs, const QStringList &names,
                          int firstLevel = 0)
{
    QString path;
    for (int i = 0; i < dirs.size(); ++i) {
        path += (path.isEmpty() ? QString() : QStringLiteral("/")) + dirs.at(i);
        const QString level = ViewImageTree::structureLevels().at(firstLevel + i);
        if (!writeRaw(base + path + QLatin1Char('/') + level, signedFile(TextCodec::toCp1251(names.at(i)))))
            return QString();
    }
    return path;
}

// A register without entries, as a fresh store holds it.
inline void clearRegister()
{
    Settings::instance()->updateImageRegister([](Settings::ImageRegister &reg) {
        reg = Settings::ImageRegister();
        reg.exceptionDirList = QStringList(QString());
        reg.exceptionPathList = QStringList(QString());
        return true;
    }, false);
}

} // namespace ImageTreeTest
