#include <QtTest>

#include <time.h>

#include "testenv.h"
#include "timescaledraw.h"

using DC = DataBaseConnector;

namespace {

QDateTime local(int y, int mo, int d, int h = 0, int mi = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::LocalTime);
}

QString text(const TimeScaleDraw &draw, double v)
{
    return draw.label(v).text();
}

// Qwt's cached tick label, as the axis asks for it while it paints.
struct CachedLabels : TimeScaleDraw
{
    using TimeScaleDraw::TimeScaleDraw;
    using QwtAbstractScaleDraw::tickLabel;
};

} // namespace

// Period arithmetic runs in UTC and in a zone whose clocks jump at midnight (Paraguay, given as a
// POSIX rule: summer time from the first Sunday of October, back on the fourth Sunday of March).
class TestTimeScaleDraw : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data();
    void init();
    void cleanupTestCase();

    void labels_data();
    void labels();
    void labelsShownOnce();
    void weekendColours();
    void resetLabelCacheAsksAgain();
    void dateTimeOfValue_data();
    void dateTimeOfValue();
    void dateText_data();
    void dateText();
    void clockChangeDays();
    void valueLabels_data();
    void valueLabels();
    void monthsInTheLocale_data();
    void monthsInTheLocale();
};

void TestTimeScaleDraw::initTestCase_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::newRow("UTC") << QByteArray("UTC0");
    QTest::newRow("midnight change") << QByteArray("<-04>4<-03>,M10.1.0/0,M3.4.0/0");
}

void TestTimeScaleDraw::init()
{
    QFETCH_GLOBAL(QByteArray, zone);
    qputenv("TZ", zone);
    tzset();
}

void TestTimeScaleDraw::cleanupTestCase()
{
    qputenv("TZ", "UTC");
    tzset();
}

void TestTimeScaleDraw::labels_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("showYear");
    QTest::addColumn<QDate>("base");
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<QStringList>("texts");

    // Later days of a ten-minute axis show only their date: "00:10" was handed out on day one.
    QTest::newRow("ten minutes") << int(DC::TenMinutes) << false << QDate(2016, 9, 1)
                                 << QList<double>{0, 1, 144, 145, 6.5}
                                 << QStringList{"01.09.16 Thu", "00:10", "02.09.16 Fri", "", "01:00"};
    QTest::newRow("hour with year") << int(DC::Hour) << false << QDate(2016, 9, 1)
                                    << QList<double>{0, 13, 24}
                                    << QStringList{"01.09.16 Thu", "13:00", "02.09.16 Fri"};
    QTest::newRow("hour profile") << int(DC::Hour) << true << QDate(2001, 1, 1)
                                  << QList<double>{0, 1, 24, 23}
                                  << QStringList{"00:00", "01:00", "", "23:00"};
    QTest::newRow("day, fractional ticks") << int(DC::Day) << false << QDate(2016, 9, 1)
                                           << QList<double>{0, 0.25, 0.5, 0.75, 1, -0.7}
                                           << QStringList{"01.09.16 Thu", "", "", "", "02.09.16 Fri", ""};
    QTest::newRow("week") << int(DC::Week) << true << QDate(2001, 1, 1)
                          << QList<double>{0, 6, 7} << QStringList{"Mon", "Sun", ""};
    QTest::newRow("month from 31 January") << int(DC::Month) << false << QDate(2016, 1, 31)
                                           << QList<double>{0, 1, 2}
                                           << QStringList{"Jan.2016", "Feb.2016", "Mar.2016"};
    QTest::newRow("month profile") << int(DC::Month) << true << QDate(2001, 1, 1)
                                   << QList<double>{0, 11, 12}
                                   << QStringList{"January", "December", ""};
    QTest::newRow("year") << int(DC::Year) << false << QDate(2014, 1, 1)
                          << QList<double>{0, 2.9} << QStringList{"2014", "2016"};
    QTest::newRow("days have no labels") << int(DC::Days) << false << QDate(2016, 9, 1)
                                         << QList<double>{0, 1} << QStringList{"", ""};
    QTest::newRow("no period") << 0 << false << QDate(2016, 9, 1) << QList<double>{0} << QStringList{""};
    QTest::newRow("unknown period") << 8 << false << QDate(2016, 9, 1) << QList<double>{0, 3}
                                    << QStringList{"", ""};
}

void TestTimeScaleDraw::labels()
{
    QFETCH(int, format);
    QFETCH(bool, showYear);
    QFETCH(QDate, base);
    QFETCH(QList<double>, values);
    QFETCH(QStringList, texts);

    TimeScaleDraw draw(QDateTime(base, QTime(0, 0), Qt::LocalTime));
    draw.setDateFormat(DC::DateFormat(format));
    draw.setShowYear(showYear);
    for (int i = 0; i < values.size(); ++i)
        QCOMPARE(text(draw, values[i]), texts[i]);

    const QwtText label = draw.label(values.first());
    QCOMPARE(label.font().family(), QStringLiteral("Verdana"));
    QCOMPARE(label.font().pointSize(), 10);
}

void TestTimeScaleDraw::labelsShownOnce()
{
    TimeScaleDraw draw(local(2016, 9, 1));
    draw.setDateFormat(DC::Day);
    QCOMPARE(text(draw, 3), QStringLiteral("04.09.16 Sun"));
    QCOMPARE(text(draw, 3), QString());
    draw.clearCache();
    QCOMPARE(text(draw, 3), QStringLiteral("04.09.16 Sun"));
}

void TestTimeScaleDraw::weekendColours()
{
    const QColor blue(QStringLiteral("#0033FF"));
    const QColor red(QStringLiteral("#FF0033"));
    TimeScaleDraw draw(local(2016, 9, 1)); // a Thursday
    draw.setDateFormat(DC::Day);
    const QList<QColor> day{blue, blue, red, red, blue};
    for (int i = 0; i < day.size(); ++i)
        QCOMPARE(draw.label(i).color(), day[i]);
    // A repeated (empty) label keeps the colour of its day.
    QCOMPARE(draw.label(2.5).color(), red);

    draw.setDateFormat(DC::Week);
    draw.clearCache();
    QCOMPARE(draw.label(3).color(), red);
    QCOMPARE(draw.label(4).color(), blue);

    draw.setDateFormat(DC::Month);
    QCOMPARE(draw.label(2).color(), blue); // 1 November 2016, a Tuesday, but months have no weekend
    draw.setDateFormat(DC::TenMinutes);
    QCOMPARE(draw.label(2 * 144 + 1).color(), blue);
}

void TestTimeScaleDraw::resetLabelCacheAsksAgain()
{
    // Qwt keeps one label per tick value until the cache is dropped.
    CachedLabels draw(local(2016, 9, 1));
    draw.setDateFormat(DC::Day);
    QwtScaleDiv div(0.0, 2.0, QList<double>(), QList<double>(), QList<double>{0.0, 1.0, 2.0});
    draw.setScaleDiv(div);
    QCOMPARE(draw.tickLabel(QFont(), 1.0).text(), QStringLiteral("02.09.16 Fri"));
    draw.setDateFormat(DC::Year);
    draw.clearCache();
    QCOMPARE(draw.tickLabel(QFont(), 1.0).text(), QStringLiteral("02.09.16 Fri"));
    draw.resetLabelCache();
    QCOMPARE(draw.tickLabel(QFont(), 1.0).text(), QStringLiteral("2017"));
}

void TestTimeScaleDraw::dateTimeOfValue_data()
{
    // Expected local times as text: a local QDateTime fixes its offset when it is made, before
    // each case has chosen its zone.
    QTest::addColumn<int>("format");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("ten minutes") << int(DC::TenMinutes) << 7.9 << "2016-01-31T01:10";
    QTest::newRow("hour") << int(DC::Hour) << 25.0 << "2016-02-01T01:00";
    QTest::newRow("day") << int(DC::Day) << 3.0 << "2016-02-03T00:00";
    QTest::newRow("negative truncates to base") << int(DC::Day) << -0.7 << "2016-01-31T00:00";
    QTest::newRow("month clamps the day") << int(DC::Month) << 1.0 << "2016-02-29T00:00";
    QTest::newRow("year") << int(DC::Year) << 2.0 << "2018-01-31T00:00";
    QTest::newRow("week has none") << int(DC::Week) << 1.0 << "";
    QTest::newRow("days has none") << int(DC::Days) << 1.0 << "";
    QTest::newRow("no period") << 0 << 1.0 << "";
    QTest::newRow("unknown period") << 9 << 1.0 << "";
}

void TestTimeScaleDraw::dateTimeOfValue()
{
    QFETCH(int, format);
    QFETCH(double, value);
    QFETCH(QString, expected);

    TimeScaleDraw draw(local(2016, 1, 31));
    draw.setDateFormat(DC::DateFormat(format));
    const QDateTime result = draw.dateTimeOfValue(value);
    if (expected.isEmpty()) {
        QVERIFY(result.isNull());
    } else {
        QCOMPARE(result, QDateTime::fromString(expected, QStringLiteral("yyyy-MM-ddThh:mm")));
        QCOMPARE(result.timeSpec(), Qt::LocalTime);
    }
}

void TestTimeScaleDraw::dateText_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    // No translation is installed: the source formats apply, "г." as a literal suffix.
    QTest::newRow("ten minutes") << int(DC::TenMinutes) << 1.0 << QString("00:10 Thursday 1 Sep 2016г.");
    QTest::newRow("hour") << int(DC::Hour) << 33.0 << QString("09:00 Friday 02 Sep 2016г.");
    QTest::newRow("day") << int(DC::Day) << 9.0 << QString("Saturday 10 Sep 2016г.");
    QTest::newRow("month") << int(DC::Month) << 4.0 << QString("January 2017г.");
    QTest::newRow("year") << int(DC::Year) << 1.0 << QString("2017г.");
    QTest::newRow("week") << int(DC::Week) << 1.0 << QString();
    QTest::newRow("days") << int(DC::Days) << 1.0 << QString();
    QTest::newRow("none") << 0 << 1.0 << QString();
    QTest::newRow("unknown") << 12 << 1.0 << QString();
}

void TestTimeScaleDraw::dateText()
{
    QFETCH(int, format);
    QFETCH(double, value);
    QFETCH(QString, expected);

    TimeScaleDraw draw(local(2016, 9, 1));
    draw.setDateFormat(DC::DateFormat(format));
    QCOMPARE(draw.dateText(value), expected);
}

void TestTimeScaleDraw::clockChangeDays()
{
    // Label v names the period whose value sits at index v: the periods of a day are its clock
    // times, whether or not the clocks jump that night.
    TimeScaleDraw draw(local(2016, 10, 2)); // midnight does not exist there in the Paraguay zone
    draw.setDateFormat(DC::Hour);
    QCOMPARE(text(draw, 0), QStringLiteral("02.10.16 Sun"));
    QCOMPARE(text(draw, 1), QStringLiteral("01:00"));
    QCOMPARE(text(draw, 23), QStringLiteral("23:00"));
    QCOMPARE(text(draw, 24), QStringLiteral("03.10.16 Mon"));
    QCOMPARE(draw.dateText(5), QStringLiteral("05:00 Sunday 02 Oct 2016г."));
    QCOMPARE(draw.dateTimeOfValue(5), local(2016, 10, 2, 5));
    // The first label is the day's 00:00 also where the clocks skip it: a zoom into it asks
    // for that hour's keys, not for those of the hour after.
    QVERIFY(draw.dateTimeOfValue(0).isValid());
    QCOMPARE(DC::wallClockReading(draw.dateTimeOfValue(0)), QDateTime(QDate(2016, 10, 2), QTime(0, 0), Qt::UTC));
    if (local(2016, 10, 2).isValid())
        QCOMPARE(draw.dateTimeOfValue(0), local(2016, 10, 2));

    // The night the clocks go back has 23:00 once on the axis.
    draw.setTimeRange(local(2017, 3, 25), local(2017, 3, 26));
    draw.setDateFormat(DC::TenMinutes);
    draw.clearCache();
    QCOMPARE(text(draw, 23 * 6), QStringLiteral("23:00"));
    QCOMPARE(text(draw, 24 * 6), QStringLiteral("26.03.17 Sun"));
    QCOMPARE(draw.dateTimeOfValue(24 * 6 + 1), local(2017, 3, 26, 0, 10));
}

void TestTimeScaleDraw::valueLabels_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("two") << 2.0 << "2";
    QTest::newRow("half") << 0.5 << "";
    QTest::newRow("two and a half") << 2.5 << "";
    QTest::newRow("negative") << -3.0 << "-3";
    QTest::newRow("seven digits") << 1234567.0 << "1.23457e+06";
}

void TestTimeScaleDraw::valueLabels()
{
    QFETCH(double, value);
    QFETCH(QString, expected);

    YLeftScaleDraw draw;
    const QwtText label = draw.label(value);
    QCOMPARE(label.text(), expected);
    QCOMPARE(label.font().family(), QStringLiteral("Verdana"));
}

// Month labels and value tips under the Russian and the English locale, with the program's
// language of the same name. A month that stands alone or before a year is the stand-alone name
// (Qt gives "мая" and "апр." there), one after a day number keeps the locale's form. Qt reads
// the locale once, when a process starts: a case under another locale than this run's runs in
// a copy of this test started with that locale.
void TestTimeScaleDraw::monthsInTheLocale_data()
{
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("range");   // months from January 2016, "MMM.yyyy"
    QTest::addColumn<QStringList>("profile"); // January, May and December of a year, "MMMM"
    QTest::addColumn<QString>("monthTip");    // May 2016
    QTest::addColumn<QString>("dayTip");      // 1 May 2016

    QTest::newRow("Russian") << QByteArray("ru_RU.UTF-8") << 1
                             << QStringList{"янв.2016", "февр.2016", "март.2016", "апр.2016", "май.2016",
                                            "июнь.2016", "сент.2016", "дек.2016"}
                             << QStringList{"январь", "май", "декабрь"} << QString("май 2016г.")
                             << QString("воскресенье 1 мая 2016г.");
    QTest::newRow("English") << QByteArray("C.UTF-8") << 0
                             << QStringList{"Jan.2016", "Feb.2016", "Mar.2016", "Apr.2016", "May.2016",
                                            "Jun.2016", "Sep.2016", "Dec.2016"}
                             << QStringList{"January", "May", "December"} << QString("May 2016")
                             << QString("Sunday 1 May 2016");
}

void TestTimeScaleDraw::monthsInTheLocale()
{
    QFETCH(QByteArray, locale);
    QFETCH(int, language);
    QFETCH(QStringList, range);
    QFETCH(QStringList, profile);
    QFETCH(QString, monthTip);
    QFETCH(QString, dayTip);
    if (!TestEnv::runsUnderLocale(locale))
        return;
    const TestEnv::LanguageScope installed(language);

    TimeScaleDraw draw(local(2016, 1, 1));
    draw.setDateFormat(DC::Month);
    const QList<double> months{0, 1, 2, 3, 4, 5, 8, 11};
    for (int i = 0; i < months.size(); ++i)
        QCOMPARE(text(draw, months.at(i)), range.at(i));
    QCOMPARE(draw.dateText(4), monthTip);

    draw.clearCache();
    draw.setShowYear(true);
    QCOMPARE(QStringList({text(draw, 0), text(draw, 4), text(draw, 11)}), profile);

    draw.setDateFormat(DC::Day);
    QCOMPARE(draw.dateText(121), dayTip);
}

QTEST_MAIN(TestTimeScaleDraw)
#include "tst_timescaledraw.moc"
