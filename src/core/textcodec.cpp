#include "textcodec.h"

#include <QTextCodec>

QTextCodec *TextCodec::cp1251()
{
    static QTextCodec *const codec = [] {
        QTextCodec *found = QTextCodec::codecForName("windows-1251");
        if (!found)
            found = QTextCodec::codecForName("CP1251");
        if (!found) {
            qWarning("The windows-1251 text codec is not available; using UTF-8");
            found = QTextCodec::codecForName("UTF-8");
        }
        return found;
    }();
    return codec;
}

QString TextCodec::fromCp1251(const QByteArray &bytes)
{
    return cp1251()->toUnicode(bytes);
}

QByteArray TextCodec::toCp1251(const QString &text)
{
    return cp1251()->fromUnicode(text);
}
