#include <QtTest>

#include <QTextCodec>

#include "textcodec.h"

class tst_TextCodec : public QObject
{
    Q_OBJECT
private slots:
    void convertsCodePage1251();
};

void tst_TextCodec::convertsCodePage1251()
{
    QTextCodec *const localeCodec = QTextCodec::codecForLocale();

    QVERIFY(TextCodec::cp1251());
    QCOMPARE(TextCodec::cp1251()->mibEnum(), 2251); // windows-1251

    const QString text = QStringLiteral("Вход Ёё №1;");
    const QByteArray bytes("\xC2\xF5\xEE\xE4\x20\xA8\xB8\x20\xB9\x31\x3B");
    QCOMPARE(TextCodec::toCp1251(text), bytes);
    QCOMPARE(TextCodec::fromCp1251(bytes), text);

    // A character outside the code page leaves a mark instead of vanishing.
    QCOMPARE(TextCodec::toCp1251(QStringLiteral("a\u4e2db")), QByteArray("a?b"));

    // Handing out the codec never changes the process's locale codec.
    QCOMPARE(QTextCodec::codecForLocale(), localeCodec);
}

QTEST_GUILESS_MAIN(tst_TextCodec)
#include "tst_textcodec.moc"
