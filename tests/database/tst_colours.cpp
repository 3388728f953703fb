/*
 * Tests the colour tables a DataBaseConnector keeps. These are the default weekday and month
 * palettes, a year palette built from a caller's list, and one colour per entity at each hierarchy
 * level. Every case starts from a fresh RetailTestDb, calls the connector's insert and set
 * methods, then reads back through displayOptions or raw SQL. The cases also check what is
 * refused: periods without a palette, an invalid colour, a pending stop request and levels outside
 * the hierarchy.
 */
#include <QLocale>
#include <QtTest>

#include "retailtestdb.h"
#include "testenv.h"

using DB = DataBaseConnector;

class tst_Colours : public QObject
{
    Q_OBJECT

private slots:
    void defaultPalettesAreStoredOnceAndKeepUserColours()
    {
        RetailTestDb t;
        QVERIFY(t.db()->insertDefaultDisplayOptions());
        // 19 rows are the 7 weekdays plus the 12 months.
        QCOMPARE(t.rowCount(QStringLiteral("displayOptions")), 19);

        const QStringList expected = {
            "day 0 #0079D4",   "day 1 #008DDF",   "day 2 #09A8EB",   "day 3 #49B9F0",
            "day 4 #8BCFF4",   "day 5 #FF5857",   "day 6 #FF3A31",
            "month 0 #005CC2", "month 1 #008DDF", "month 2 #8BCFF4", "month 3 #00AB51",
            "month 4 #43D680", "month 5 #B6F0C7", "month 6 #E30876", "month 7 #F756AE",
            "month 8 #FBB2E1", "month 9 #6836BD", "month 10 #865DD0", "month 11 #BAA1EA",
        };
        // "type = 'month'" is false (0) for day rows, so days sort first, then by name. The
        // expected "month 9" before "month 10" holds only if the stored name sorts as a number,
        // not as text.
        QCOMPARE(t.scalar(QStringLiteral(
                     "SELECT group_concat(type || ' ' || name || ' ' || color, '|') FROM "
                     "(SELECT * FROM displayOptions ORDER BY type = 'month', name)"))
                     .toString(),
                 expected.join(QLatin1Char('|')));

        // A colour the user changed survives the defaults offered by later data managers.
        const QString monday = t.db()->displayOptions(DB::Day, {}, {}).first().id();
        // The first day row is Monday, per the locale order checked in the next test.
        QVERIFY(t.db()->setDisplayOptionColor(monday, DB::Day, QColor(QStringLiteral("#ABCDEF"))));
        // A second call must neither add rows nor put the default colour back over the user's.
        t.db()->insertDefaultDisplayOptions();
        QCOMPARE(t.rowCount(QStringLiteral("displayOptions")), 19);
        // The stored colour comes back in lower case, unlike the upper-case defaults, so this
        // value can only be the user's colour.
        QCOMPARE(t.db()->displayOptions(DB::Day, {}, {}).first().color(), QStringLiteral("#abcdef"));
    }

    void weekdayAndMonthPalettesInLocaleNames()
    {
        RetailTestDb t;
        t.db()->insertDefaultDisplayOptions();
        // Names are compared against the system locale, so the case passes under any locale the
        // run uses.
        const QLocale locale = QLocale::system();

        const QList<EntityInfo> days = t.db()->displayOptions(DB::Day, {}, {});
        QCOMPARE(days.size(), 7);
        for (int i = 0; i < 7; ++i)
            QCOMPARE(days.at(i).name(), locale.dayName(i + 1)); // Qt: 1 Monday .. 7 Sunday
        QCOMPARE(days.first().color(), QStringLiteral("#0079D4"));
        QCOMPARE(days.last().color(), QStringLiteral("#FF3A31"));
        for (const EntityInfo &day : days) {
            // Every default day row is checked and has an id.
            QCOMPARE(day.inCheck(), 1);
            QVERIFY(!day.id().isEmpty());
        }

        // The month palette is selected by the week period, not by the month period.
        const QList<EntityInfo> months = t.db()->displayOptions(DB::Week, {}, {});
        QCOMPARE(months.size(), 12);
        for (int i = 0; i < 12; ++i)
            QCOMPARE(months.at(i).name(), locale.standaloneMonthName(i + 1));
        QCOMPARE(months.first().color(), QStringLiteral("#005CC2"));
        QCOMPARE(months.last().color(), QStringLiteral("#BAA1EA"));
        // Literal names are checked only where the locale gives English names.
        if (locale.language() == QLocale::C || locale.language() == QLocale::English) {
            QCOMPARE(days.first().name(), QStringLiteral("Monday"));
            QCOMPARE(months.first().name(), QStringLiteral("January"));
        }
    }

    // The month rows of the palette under the Russian and the English locale: a month named
    // alone is the stand-alone name ("январь", where Qt's "MMMM" gives "января"). Qt reads the
    // locale once, when a process starts: a case under another locale than this run's runs in a
    // copy of this test started with that locale.
    void monthPaletteInTheLocale_data()
    {
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<QStringList>("months");
        QTest::newRow("Russian") << QByteArray("ru_RU.UTF-8")
                                 << QStringList{"январь", "февраль", "март", "апрель", "май", "июнь",
                                                "июль", "август", "сентябрь", "октябрь", "ноябрь", "декабрь"};
        QTest::newRow("English") << QByteArray("C.UTF-8")
                                 << QStringList{"January", "February", "March", "April", "May", "June",
                                                "July", "August", "September", "October", "November", "December"};
    }

    void monthPaletteInTheLocale()
    {
        QFETCH(QByteArray, locale);
        QFETCH(QStringList, months);
        // When this process does not run under the row's locale, the case returns without checks
        // and passes.
        if (!TestEnv::runsUnderLocale(locale))
            return;
        RetailTestDb t;
        t.db()->insertDefaultDisplayOptions();
        QStringList names;
        for (const EntityInfo &month : t.db()->displayOptions(DB::Week, {}, {}))
            names << month.name();
        QCOMPARE(names, months);
    }

    void otherFormatsHaveNoPalette_data()
    {
        QTest::addColumn<int>("format");
        // Each value here is expected to have no palette, including -1.
        for (int format : { 0, 1, 2, 4, 6, 8, -1 })
            QTest::addRow("%d", format) << format;
    }

    void otherFormatsHaveNoPalette()
    {
        QFETCH(int, format);
        RetailTestDb t;
        t.db()->insertDefaultDisplayOptions();
        const auto dateFormat = static_cast<DB::DateFormat>(format);
        const QDateTime from(QDate(2015, 1, 1), QTime(0, 0));
        // Even a two-year range returns nothing for these formats.
        QVERIFY(t.db()->displayOptions(dateFormat, from, from.addYears(2)).isEmpty());

        // Index 1 is Tuesday, since days come in Monday-first order.
        const QString tuesday = t.db()->displayOptions(DB::Day, {}, {}).at(1).id();
        QVERIFY(!t.db()->setDisplayOptionColor(tuesday, dateFormat, QColor(Qt::red)));
        // Tuesday keeps its default colour, "day 1" in the first test, so the refused set wrote
        // nothing.
        QCOMPARE(t.db()->displayOptions(DB::Day, {}, {}).at(1).color(), QStringLiteral("#008DDF"));
    }

    void yearPalette()
    {
        RetailTestDb t;
        QList<EntityInfo> years;
        for (int year : { 2014, 2015, 2016, 2018 }) {
            EntityInfo entry;
            entry.setName(QString::number(year));
            // The year minus 2000 is padded to two digits: 2014 gives "#000014".
            entry.setColor(QStringLiteral("#0000%1").arg(year - 2000, 2, 10, QLatin1Char('0')));
            years << entry;
        }
        QVERIFY(t.db()->insertYearDisplayOptions(years));
        // An empty list is refused.
        QVERIFY(!t.db()->insertYearDisplayOptions({}));

        // A year that has a row keeps its colour.
        EntityInfo again;
        again.setName(QStringLiteral("2016"));
        again.setColor(QStringLiteral("#ffffff"));
        t.db()->insertYearDisplayOptions({ again });
        QCOMPARE(t.rowCount(QStringLiteral("displayOptions")), 4);

        auto listed = [&](const QDate &from, const QDate &to) {
            QStringList names;
            // The start is at noon and the end at midnight. The results below still include both
            // end years, so matching goes by year, not by instant.
            for (const EntityInfo &e : t.db()->displayOptions(DB::Year, QDateTime(from, QTime(12, 0)),
                                                              QDateTime(to, QTime(0, 0))))
                names << e.name() + QLatin1Char(' ') + e.color();
            return names.join(QLatin1Char(','));
        };
        QCOMPARE(listed({ 2015, 12, 31 }, { 2016, 1, 1 }), QStringLiteral("2015 #000015,2016 #000016"));
        QCOMPARE(listed({ 2016, 6, 1 }, { 2018, 2, 1 }), QStringLiteral("2016 #000016,2018 #000018"));
        // 2017 was never inserted.
        QCOMPARE(listed({ 2017, 1, 1 }, { 2017, 12, 31 }), QString()); // never inserted
        QCOMPARE(listed({ 2016, 1, 1 }, { 2015, 1, 1 }), QString());   // start after end

        // A range of a single instant still selects that year's row.
        const QString id = t.db()->displayOptions(DB::Year, QDateTime(QDate(2014, 1, 1), QTime(0, 0)),
                                                  QDateTime(QDate(2014, 1, 1), QTime(0, 0)))
                               .first()
                               .id();
        // 10, 20 and 30 are 0x0a, 0x14 and 0x1e, giving "#0a141e".
        QVERIFY(t.db()->setDisplayOptionColor(id, DB::Year, QColor(10, 20, 30)));
        QCOMPARE(listed({ 2014, 1, 1 }, { 2014, 1, 1 }), QStringLiteral("2014 #0a141e"));
        // A cancelled colour dialog hands over an invalid colour: nothing changes.
        QVERIFY(!t.db()->setDisplayOptionColor(id, DB::Year, QColor()));
        QCOMPARE(listed({ 2014, 1, 1 }, { 2014, 1, 1 }), QStringLiteral("2014 #0a141e"));
    }

    void yearPaletteStopsOnRequest()
    {
        RetailTestDb t;
        EntityInfo entry;
        entry.setName(QStringLiteral("2016"));
        entry.setColor(QStringLiteral("#123456"));
        // The stop request is set before the insert, so the insert is refused.
        t.db()->cancel();
        QVERIFY(!t.db()->insertYearDisplayOptions({ entry }));
        // Cleared before counting: per the comments test, reads also come back empty while a stop
        // request stands, so a count taken then would prove nothing.
        t.db()->clearStopRequest();
        QCOMPARE(t.rowCount(QStringLiteral("displayOptions")), 0);
    }

    void entityColourPerLevel_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        // Levels 0 to 6 each map to their own colour table and id column.
        QTest::newRow("organization") << 0 << "organizationColor" << "id_organization";
        QTest::newRow("country") << 1 << "countryColor" << "id_country";
        QTest::newRow("region") << 2 << "regionColor" << "id_region";
        QTest::newRow("city") << 3 << "cityColor" << "id_city";
        QTest::newRow("object") << 4 << "mainObjectColor" << "id_mainObject";
        QTest::newRow("subobject") << 5 << "objectColor" << "id_object";
        QTest::newRow("sensor") << 6 << "deviceColor" << "id_device";
    }

    void entityColourPerLevel()
    {
        QFETCH(int, level);
        QFETCH(QString, table);
        QFETCH(QString, column);
        RetailTestDb t;
        const auto type = static_cast<DB::EntityType>(level);
        // Ids 7 and 8 name no existing entity, since the database is empty, and the colour is
        // stored anyway.
        QVERIFY(t.db()->setEntityColor(type, QStringLiteral("7"), QStringLiteral("#112233")));
        // Setting id 7 again replaces its colour rather than adding a row, so the table ends with
        // two rows.
        QVERIFY(t.db()->setEntityColor(type, QStringLiteral("7"), QStringLiteral("#a0b0c0")));
        QVERIFY(t.db()->setEntityColor(type, QStringLiteral("8"), QStringLiteral("#000000")));
        QCOMPARE(t.rowCount(table), 2);
        QCOMPARE(t.scalar(QStringLiteral("SELECT color FROM %1 WHERE %2 = 7").arg(table, column)),
                 QVariant(QStringLiteral("#a0b0c0")));
    }

    void entityColourOutsideLevels()
    {
        RetailTestDb t;
        // -1 and 7 lie just outside levels 0 to 6.
        for (int level : { -1, 7 })
            QVERIFY(!t.db()->setEntityColor(static_cast<DB::EntityType>(level), QStringLiteral("1"),
                                            QStringLiteral("#112233")));
    }
};

QTEST_GUILESS_MAIN(tst_Colours)
#include "tst_colours.moc"
