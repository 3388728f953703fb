/*
 * Table-driven check of CsvField::escape: each row gives a text, whether it is free text or a
 * value, and the exact field expected, and escape compares them one by one.
 */
#include "csvfield.h"

#include <QtTest>

class TestCsvField : public QObject
{
    Q_OBJECT
private slots:
    void escape_data();
    void escape();
};

void TestCsvField::escape_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("freeText");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain name") << QStringLiteral("Вход") << true << QStringLiteral("Вход");
    QTest::newRow("empty") << QString() << true << QString();
    // Value fields pass unchanged, so numbers with a leading minus and the three-dash text keep
    // their first character.
    QTest::newRow("negative number stays") << QStringLiteral("-40") << false
                                           << QStringLiteral("-40");
    QTest::newRow("money stays") << QStringLiteral("12.50") << false << QStringLiteral("12.50");
    QTest::newRow("missing stays") << QStringLiteral("---") << false << QStringLiteral("---");
    // A separator, double quote or line break makes the whole field quoted, with inner quotes
    // doubled: a"b becomes "a""b".
    QTest::newRow("separator quoted") << QStringLiteral("Вход;1") << true
                                      << QStringLiteral("\"Вход;1\"");
    QTest::newRow("quote doubled") << QStringLiteral("a\"b") << true
                                   << QStringLiteral("\"a\"\"b\"");
    QTest::newRow("line break quoted") << QStringLiteral("a\nb") << true
                                       << QStringLiteral("\"a\nb\"");
    QTest::newRow("carriage return quoted") << QStringLiteral("a\rb") << false
                                            << QStringLiteral("\"a\rb\"");
    // Free text starting with =, +, -, @, tab or carriage return gets a leading apostrophe.
    QTest::newRow("formula neutralised") << QStringLiteral("=SUM(A1)") << true
                                         << QStringLiteral("'=SUM(A1)");
    // The apostrophe is added before quoting, so it ends up inside the quotes: =1;2 gives "'=1;2".
    QTest::newRow("formula with separator") << QStringLiteral("=1;2") << true
                                            << QStringLiteral("\"'=1;2\"");
    QTest::newRow("plus") << QStringLiteral("+7") << true << QStringLiteral("'+7");
    QTest::newRow("minus text") << QStringLiteral("-x") << true << QStringLiteral("'-x");
    QTest::newRow("at") << QStringLiteral("@a") << true << QStringLiteral("'@a");
    QTest::newRow("tab") << QStringLiteral("\tx") << true << QStringLiteral("'\tx");
    QTest::newRow("leading cr") << QStringLiteral("\rx") << true << QStringLiteral("\"'\rx\"");
    // Characters outside the code page become decimal references such as &#20013;, whose semicolon
    // then forces quoting.
    QTest::newRow("outside the code page") << QStringLiteral("\u4e2d \u049a") << true
                                           << QStringLiteral("\"&#20013; &#1178;\"");
    // A converted first character does not add the apostrophe; only the quoting caused by the
    // reference's semicolon applies.
    QTest::newRow("reference first, no formula mark") << QStringLiteral("\u049aз") << true
                                                      << QStringLiteral("\"&#1178;з\"");
    QTest::newRow("value keeps a leading sign") << QStringLiteral("=x") << false
                                                << QStringLiteral("=x");
}

void TestCsvField::escape()
{
    QFETCH(QString, text);
    QFETCH(bool, freeText);
    QFETCH(QString, expected);
    QCOMPARE(CsvField::escape(text, freeText ? CsvField::Kind::FreeText : CsvField::Kind::Value),
             expected);
}

QTEST_APPLESS_MAIN(TestCsvField)
#include "tst_csvfield.moc"
