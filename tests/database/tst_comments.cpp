/*
 * Tests the comments DataBaseConnector stores per entity and period. It checks the text key a date
 * gets for day, month and year, saving and reading back over a date range, keys on a day whose
 * midnight the clocks skip, text containing quotes and SQL, and refusal of other periods and
 * levels. It also checks that levels sharing an id stay apart and that a pending stop request
 * blocks both saving and reading. Each case starts from a fresh RetailTestDb, usually with an
 * organization-to-city chain.
 */
#include <QtTest>

#include "retailtestdb.h"
#include "testenv.h"

using DB = DataBaseConnector;
using CommentMap = QMap<QString, QString>;

namespace {

// Builds a local date and time on the whole hour.
QDateTime at(int year, int month, int day, int hour = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, 0));
}

} // namespace

class tst_Comments : public QObject
{
    Q_OBJECT

private slots:
    void commentKey_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("key");
        // For 2016-09-05 13:00, a day keeps the date, a month drops the day and a year keeps only
        // the year. The hour never appears in a key.
        QTest::newRow("day") << int(DB::Day) << "2016-09-05";
        QTest::newRow("month") << int(DB::Month) << "2016-09";
        QTest::newRow("year") << int(DB::Year) << "2016";
        // Every other format gets an empty key.
        for (int format : { 0, 1, 2, 4, 5, 8 })
            QTest::addRow("format %d", format) << format << QString();
    }

    void commentKey()
    {
        QFETCH(int, format);
        QFETCH(QString, key);
        QCOMPARE(DB::commentKey(static_cast<DB::DateFormat>(format), at(2016, 9, 5, 13)), key);
    }

    void periodsReadBackOverARange()
    {
        RetailTestDb t;
        const QString city = t.addCityChain().last();
        auto save = [&](DB::DateFormat format, const QDateTime &date, const QString &text) {
            return t.db()->saveComment(DB::City, format, city, date, text);
        };
        QVERIFY(save(DB::Month, at(2016, 9, 1), QStringLiteral("early")));
        QVERIFY(save(DB::Month, at(2016, 9, 15), QStringLiteral("late")));
        QVERIFY(save(DB::Month, at(2016, 11, 2), QStringLiteral("november")));
        // The hour is dropped, so this save and the midnight one below share the key "2016-09-01".
        QVERIFY(save(DB::Day, at(2016, 9, 1, 18), QStringLiteral("first")));
        QVERIFY(save(DB::Day, at(2016, 9, 1), QStringLiteral("second")));
        QVERIFY(save(DB::Day, at(2016, 9, 3), QString()));
        QVERIFY(save(DB::Year, at(2016, 1, 1), QStringLiteral("year")));
        QCOMPARE(t.rowCount(QStringLiteral("commentsCity")), 6); // the second day save replaced the first
        // The comment saved without text is an empty comment, not a missing one.
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM commentsCity WHERE comments IS NULL")).toInt(), 0);

        auto read = [&](DB::DateFormat format, const QDateTime &from, const QDateTime &to) {
            return t.db()->comments(DB::City, format, city, from, to);
        };
        // Both month rows of September stay stored; the later date wins the period.
        QCOMPARE(read(DB::Month, at(2016, 8, 15), at(2016, 10, 31)),
                 CommentMap({ { "2016-09", "late" } }));
        // The start of 30 September lies after the stored 15 September row, yet September is
        // returned: a row counts when its period falls in the range.
        QCOMPARE(read(DB::Month, at(2016, 9, 30), at(2016, 11, 1)),
                 CommentMap({ { "2016-09", "late" }, { "2016-11", "november" } }));
        // Day and month comments of one date are separate; a day saved twice holds the second
        // text; an empty comment reads back empty.
        QCOMPARE(read(DB::Day, at(2016, 8, 1), at(2016, 9, 30)),
                 CommentMap({ { "2016-09-01", "second" }, { "2016-09-03", "" } }));
        // No day comment exists for 2 September.
        QCOMPARE(read(DB::Day, at(2016, 9, 2), at(2016, 9, 2, 23)), CommentMap());
        // The year row is found from mid-2015 to early 2017, again by period.
        QCOMPARE(read(DB::Year, at(2015, 6, 1), at(2017, 2, 1)), CommentMap({ { "2016", "year" } }));
        // A start after the end returns nothing.
        QCOMPARE(read(DB::Month, at(2016, 10, 31), at(2016, 8, 1)), CommentMap());
    }

    // On a day whose midnight the clocks skip, comments keep their keys: each one is found
    // under its own day, month or year, and two days never share one empty key.
    void dayWithoutMidnightKeepsItsKeys()
    {
        // Switches to a zone in which 1 October 2017 has no midnight, as the next line confirms.
        TestEnv::ZoneGuard zone(TestEnv::zoneWithoutMidnight());
        QVERIFY(!QDateTime(QDate(2017, 10, 1), QTime(0, 0)).isValid());

        RetailTestDb t;
        const QString city = t.addCityChain().last();
        // The saved times are at 10:00, so the date-times themselves are valid. Only their day's
        // midnight is missing.
        const QDateTime gapDay(QDate(2017, 10, 1), QTime(10, 0));
        // A second day without midnight, a year later, must get its own key rather than share one
        // with the first.
        const QDateTime nextGapDay(QDate(2018, 10, 7), QTime(10, 0));
        QVERIFY(t.db()->saveComment(DB::City, DB::Day, city, gapDay, QStringLiteral("october first")));
        QVERIFY(t.db()->saveComment(DB::City, DB::Day, city, nextGapDay, QStringLiteral("a year on")));
        QVERIFY(t.db()->saveComment(DB::City, DB::Day, city, at(2017, 9, 30, 12), QStringLiteral("before")));
        QVERIFY(t.db()->saveComment(DB::City, DB::Month, city, gapDay, QStringLiteral("month")));
        QVERIFY(t.db()->saveComment(DB::City, DB::Year, city, gapDay, QStringLiteral("year")));

        const QDateTime from(QDate(2017, 9, 1), QTime(12, 0));
        const QDateTime to(QDate(2018, 12, 31), QTime(12, 0));
        QCOMPARE(t.db()->comments(DB::City, DB::Day, city, from, to),
                 CommentMap({ { "2017-09-30", "before" }, { "2017-10-01", "october first" },
                              { "2018-10-07", "a year on" } }));
        QCOMPARE(t.db()->comments(DB::City, DB::Month, city, from, to),
                 CommentMap({ { "2017-10", "month" } }));
        QCOMPARE(t.db()->comments(DB::City, DB::Year, city, from, to),
                 CommentMap({ { "2017", "year" } }));
    }

    void textIsKeptAsTyped()
    {
        RetailTestDb t;
        const QString object = t.add(DB::MainObject, QStringLiteral("Shop"), t.addCityChain().last());
        // The text holds quotes, a statement end, an SQL comment mark, QString::arg-style markers,
        // a backslash and a percent sign.
        const QString text = QStringLiteral("it's \"closed\" '; DROP TABLE mainobject; -- %5 %1 \\n 100%");
        QVERIFY(t.db()->saveComment(DB::MainObject, DB::Day, object, at(2016, 9, 1), text));
        QCOMPARE(t.db()->comments(DB::MainObject, DB::Day, object, at(2016, 9, 1), at(2016, 9, 1)),
                 CommentMap({ { "2016-09-01", text } }));
        // The table the text names still holds its single row, so nothing in the text ran as SQL.
        QCOMPARE(t.rowCount(QStringLiteral("mainobject")), 1);
    }

    void unsupportedPeriodsAndLevelsAreRefused_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("format");
        // The same formats that get an empty key in commentKey.
        for (int format : { 0, 1, 2, 4, 5, 8 })
            QTest::addRow("format %d", format) << int(DB::City) << format;
        // Sensors take no comments even for a supported period.
        QTest::newRow("sensor") << int(DB::Device) << int(DB::Day);
        QTest::newRow("level 7") << 7 << int(DB::Day);
        QTest::newRow("level -1") << -1 << int(DB::Month);
    }

    void unsupportedPeriodsAndLevelsAreRefused()
    {
        QFETCH(int, level);
        QFETCH(int, format);
        RetailTestDb t;
        const auto type = static_cast<DB::EntityType>(level);
        const auto dateFormat = static_cast<DB::DateFormat>(format);
        QVERIFY(!t.db()->saveComment(type, dateFormat, QStringLiteral("1"), at(2016, 9, 1),
                                     QStringLiteral("lost")));
        QVERIFY(t.db()->comments(type, dateFormat, QStringLiteral("1"), at(2016, 1, 1),
                                 at(2016, 12, 31)).isEmpty());
        // No comment table gains a row.
        for (const char *table : { "commentsOrganization", "commentsCountry", "commentsRegion",
                                   "commentsCity", "commentsMainobject", "commentsObject" })
            QCOMPARE(t.rowCount(QLatin1String(table)), 0);
    }

    void entitiesAndLevelsDoNotMix()
    {
        RetailTestDb t;
        const QStringList chain = t.addCityChain();
        const QString otherCountry = t.add(DB::Country, QStringLiteral("Other"), chain.first());
        // The first country and the first organization share an id but not a table.
        QCOMPARE(chain.at(0), chain.at(1));
        QVERIFY(t.db()->saveComment(DB::Organization, DB::Day, chain.at(0), at(2016, 9, 1),
                                    QStringLiteral("organization")));
        QVERIFY(t.db()->saveComment(DB::Country, DB::Day, chain.at(1), at(2016, 9, 1),
                                    QStringLiteral("country")));
        QVERIFY(t.db()->saveComment(DB::Country, DB::Day, otherCountry, at(2016, 9, 1),
                                    QStringLiteral("other country")));

        const QDateTime day = at(2016, 9, 1);
        QCOMPARE(t.db()->comments(DB::Organization, DB::Day, chain.at(0), day, day),
                 CommentMap({ { "2016-09-01", "organization" } }));
        QCOMPARE(t.db()->comments(DB::Country, DB::Day, chain.at(1), day, day),
                 CommentMap({ { "2016-09-01", "country" } }));
        QCOMPARE(t.db()->comments(DB::Country, DB::Day, otherCountry, day, day),
                 CommentMap({ { "2016-09-01", "other country" } }));
        // Comments are stored per level, so the region under the chain has none.
        QVERIFY(t.db()->comments(DB::Region, DB::Day, chain.at(2), day, day).isEmpty());
    }

    void stopRequestRunsNothing()
    {
        RetailTestDb t;
        const QString city = t.addCityChain().last();
        QVERIFY(t.db()->saveComment(DB::City, DB::Day, city, at(2016, 9, 1), QStringLiteral("kept")));
        t.db()->cancel();
        // Refused while the stop request stands.
        QVERIFY(!t.db()->saveComment(DB::City, DB::Day, city, at(2016, 9, 1), QStringLiteral("new")));
        // Reading is also empty while stopped, though a comment exists.
        QVERIFY(t.db()->comments(DB::City, DB::Day, city, at(2016, 9, 1), at(2016, 9, 1)).isEmpty());
        t.db()->clearStopRequest();
        // After clearing, the first text remains, so the refused save changed nothing.
        QCOMPARE(t.db()->comments(DB::City, DB::Day, city, at(2016, 9, 1), at(2016, 9, 1)),
                 CommentMap({ { "2016-09-01", "kept" } }));
    }
};

QTEST_GUILESS_MAIN(tst_Comments)
#include "tst_comments.moc"
