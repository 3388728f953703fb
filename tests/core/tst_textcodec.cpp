/*
 * Checks the TextCodec helpers for code page 1251. It covers looking up the codec, converting in
 * both directions, and withCharacterReferences, which rewrites characters the code page lacks as
 * decimal numeric references. The data-driven case pairs each input with its expected referenced
 * text, then checks that this text survives a cp1251 write and read unchanged.
 */
#include <QtTest>

#include <QTextCodec>

#include "textcodec.h"

class tst_TextCodec : public QObject
{
    Q_OBJECT
private slots:
    void convertsCodePage1251();
    void charactersOutsideTheCodePage_data();
    void charactersOutsideTheCodePage();
};

void tst_TextCodec::convertsCodePage1251()
{
    // Taken before any TextCodec call, so the last comparison can show that fetching the cp1251
    // codec left the locale codec alone.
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

void tst_TextCodec::charactersOutsideTheCodePage_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written");
    // Text the code page already holds passes untouched, and an existing "&amp;" is not escaped a
    // second time.
    QTest::newRow("code page only") << QStringLiteral("Вход Ёё №1 €;&amp;") << QStringLiteral("Вход Ёё №1 €;&amp;");
    // U+4E2D is 20013 in decimal, so the reference carries the code point in base ten.
    QTest::newRow("Chinese") << QStringLiteral("a\u4e2db") << QStringLiteral("a&#20013;b");
    // Only the two Kazakh letters fall outside the code page: U+049A becomes 1178, while the
    // Russian letters stay as they are.
    QTest::newRow("Kazakh beside Russian") << QStringLiteral("\u049aарағанды")
                                           << QStringLiteral("&#1178;ара&#1171;анды");
    // U+1F600 takes two UTF-16 units but yields one reference, 128512, for the whole code point.
    QTest::newRow("beyond U+FFFF is one reference") << QStringLiteral("x\U0001F600y")
                                                   << QStringLiteral("x&#128512;y");
    // An unpaired high surrogate becomes the reference to U+FFFD, the replacement character
    // (65533), and the following letter is kept.
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + QStringLiteral("z")
                                    << QStringLiteral("&#65533;z");
}

void tst_TextCodec::charactersOutsideTheCodePage()
{
    QFETCH(QString, text);
    QFETCH(QString, written);
    const QString referenced = TextCodec::withCharacterReferences(text);
    QCOMPARE(referenced, written);
    // Everything left fits the code page: it comes back unchanged from the file's bytes.
    QCOMPARE(TextCodec::fromCp1251(TextCodec::toCp1251(referenced)), written);
}

QTEST_GUILESS_MAIN(tst_TextCodec)
#include "tst_textcodec.moc"
