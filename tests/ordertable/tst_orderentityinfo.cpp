/*
 * Checks OrderEntityInfo as a value type: its defaults, how the colour setters store alpha, and
 * that copies and assignments share no state. The helpers read or write all eighteen colours and
 * the seventeen value texts in a fixed order, so whole rows can be compared in one step.
 */
#include <QtTest>

#include "orderentityinfo.h"

namespace {

// Every colour of a row, the entity colour first.
QList<QColor> colours(const OrderEntityInfo &row)
{
    return {row.color(), row.inputColor(), row.outputColor(), row.avgColor(), row.inputChangeColor(),
            row.outputChangeColor(), row.avgChangeColor(), row.cashColor(), row.sumCheckColor(),
            row.avgCheckColor(), row.percentBuyersColor(), row.ssfColor(), row.veColor(), row.beColor(),
            row.marketingColor(), row.mVisitorsColor(), row.mBuyersColor(), row.effectMarketingColor()};
}

// Uses the same order as colours(), so one call sets every colour that coloursGetCellAlpha reads
// back.
void setColours(OrderEntityInfo &row, const QColor &c)
{
    row.setColor(c); row.setInputColor(c); row.setOutputColor(c); row.setAvgColor(c);
    row.setInputChangeColor(c); row.setOutputChangeColor(c); row.setAvgChangeColor(c);
    row.setCashColor(c); row.setSumCheckColor(c); row.setAvgCheckColor(c);
    row.setPercentBuyersColor(c); row.setSsfColor(c); row.setVeColor(c); row.setBeColor(c);
    row.setMarketingColor(c); row.setMVisitorsColor(c); row.setMBuyersColor(c);
    row.setEffectMarketingColor(c);
}

// The seventeen value texts in column order (2 to 18).
QStringList values(const OrderEntityInfo &row)
{
    return {row.input(), row.output(), row.avg(), row.inputChange(), row.outputChange(),
            row.avgChange(), row.cash(), row.sumCheck(), row.avgCheck(), row.percentBuyers(),
            row.ssf(), row.ve(), row.be(), row.marketing(), row.mVisitors(), row.mBuyers(),
            row.effectMarketing()};
}

} // namespace

class tst_OrderEntityInfo : public QObject
{
    Q_OBJECT

private slots:
    void defaults()
    {
        const OrderEntityInfo row;
        // All seventeen values start as -1 except ssf and ve, the 11th and 12th, which start as 0.
        QStringList expected = QStringList() << QStringLiteral("-1") << QStringLiteral("-1")
            << QStringLiteral("-1") << QStringLiteral("-1") << QStringLiteral("-1") << QStringLiteral("-1")
            << QStringLiteral("-1") << QStringLiteral("-1") << QStringLiteral("-1") << QStringLiteral("-1")
            << QStringLiteral("-1") << QStringLiteral("0") << QStringLiteral("0") << QStringLiteral("-1")
            << QStringLiteral("-1") << QStringLiteral("-1") << QStringLiteral("-1");
        QCOMPARE(values(row), expected);
        // Default colours are opaque white, unlike the alpha 180 that the setters store.
        for (const QColor &c : colours(row))
            QCOMPARE(c, QColor(255, 255, 255, 255));
        QVERIFY(row.id().isEmpty() && row.name().isEmpty() && row.comment().isEmpty());
        QVERIFY(row.dateTime().isNull());
        QVERIFY(row.isShown());
    }

    void coloursGetCellAlpha_data()
    {
        QTest::addColumn<QColor>("given");
        QTest::newRow("opaque") << QColor(10, 20, 30, 255);
        QTest::newRow("transparent") << QColor(10, 20, 30, 0);
    }

    void coloursGetCellAlpha()
    {
        QFETCH(QColor, given);
        OrderEntityInfo row;
        // Whether the given alpha is 255 or 0, every stored colour ends at alpha 180 with the same
        // RGB.
        setColours(row, given);
        for (const QColor &c : colours(row))
            QCOMPARE(c, QColor(10, 20, 30, 180));
    }

    void copiesAreIndependent()
    {
        OrderEntityInfo row;
        row.setId(QStringLiteral("3"));
        row.setName(QStringLiteral("Магазин"));
        row.setInput(QStringLiteral("120"));
        row.setVe(QStringLiteral("---"));
        row.setCashColor(Qt::red);
        row.setDateTime(QDateTime(QDate(2024, 1, 2), QTime(10, 0)));
        row.setShown(false);

        // Covers both copy construction and assignment.
        OrderEntityInfo copy(row);
        OrderEntityInfo assigned;
        assigned = row;
        for (const OrderEntityInfo *other : {&copy, &assigned}) {
            QCOMPARE(values(*other), values(row));
            QCOMPARE(colours(*other), colours(row));
            QCOMPARE(other->name(), row.name());
            QCOMPARE(other->dateTime(), row.dateTime());
            QCOMPARE(other->isShown(), false);
        }
        // Changing the copy must leave the source exactly as it was set.
        copy.setInput(QStringLiteral("1"));
        copy.setCashColor(Qt::blue);
        copy.setShown(true);
        QCOMPARE(row.input(), QStringLiteral("120"));
        // Qt::red, stored through the setter, reads back with alpha 180.
        QCOMPARE(row.cashColor(), QColor(255, 0, 0, 180));
        QVERIFY(!row.isShown());
    }
};

QTEST_GUILESS_MAIN(tst_OrderEntityInfo)
#include "tst_orderentityinfo.moc"
