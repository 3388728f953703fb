#include <QtTest>

#include "literaltooltip.h"
#include "shownasplaintext.h"

// Tooltips made from names, comments and folders read exactly as the text they come from.
class tst_LiteralToolTip : public QObject
{
    Q_OBJECT

private slots:
    void shownAsWritten_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("tags and ampersand") << markupLikeName();
        QTest::newRow("entity written out") << QStringLiteral("A &lt; B &amp; C");
        QTest::newRow("tag on a later line") << QStringLiteral("first line\n<b>second</b>\nthird");
        QTest::newRow("spaces kept") << QStringLiteral("<i>a</i>   b  \tc");
        QTest::newRow("html document") << QStringLiteral("<!DOCTYPE html><p>x</p>");
        QTest::newRow("plain") << QStringLiteral("Магазин & Ко");
        QTest::newRow("empty") << QString();
    }

    void shownAsWritten()
    {
        QFETCH(QString, text);
        QCOMPARE(shownText(LiteralToolTip::from(text)), text);
    }

    // A text Qt shows as it stands is handed on unchanged.
    void plainTextUnchanged()
    {
        for (const QString &text : {QStringLiteral("26481"), QStringLiteral("a < b"),
                                    QStringLiteral("Shop\nline two")})
            QCOMPARE(LiteralToolTip::from(text), text);
    }
};

QTEST_MAIN(tst_LiteralToolTip)
#include "tst_literaltooltip.moc"
