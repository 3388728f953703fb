/*
 * Checks MonthLabel::format against Russian and US English locales, through both the QDate and the
 * QDateTime overload. Each data row gives a language, a date, a Qt date pattern and the exact text
 * expected. For English the result is also compared with QLocale::toString, so only Russian month
 * names may differ from what Qt writes. A separate test covers quoted text, time fields and an
 * invalid date.
 */
#include "monthlabel.h"

#include <QtTest>

// Month names in patterns: stand-alone where a month stands alone or before a year, the locale's
// own form after a day number, and English exactly as Qt writes it.
class tst_MonthLabel : public QObject
{
    Q_OBJECT

private slots:
    void format_data();
    void format();
    void quotesAndOtherFieldsStay();
};

void tst_MonthLabel::format_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");

    const QDate may(2016, 5, 1);
    const QDate april(2016, 4, 3);
    const QDate january(2016, 1, 14);
    QTest::newRow("ru long alone") << "ru" << january << "MMMM" << "январь";
    // Before a year the stand-alone "май" is kept, not the form used after a day number.
    QTest::newRow("ru long before year") << "ru" << may << "MMMM yyyy" << "май 2016";
    QTest::newRow("ru tip") << "ru" << may << "MMMM yyyyг." << "май 2016г.";
    // The short April name carries its own point, and the pattern's point after MMM is not
    // doubled: "апр." plus ".2016" gives "апр.2016".
    QTest::newRow("ru short with point") << "ru" << april << "MMM.yyyy" << "апр.2016";
    // "май" has no point of its own, so the pattern's point is the only one.
    QTest::newRow("ru short without own point") << "ru" << may << "MMM.yyyy" << "май.2016";
    // With nothing after MMM the short name keeps its own point.
    QTest::newRow("ru short alone keeps its point") << "ru" << january << "MMM" << "янв.";
    // After a day number the month takes the locale's own form, "мая" rather than "май".
    QTest::newRow("ru after day") << "ru" << may << "dd MMMM yyyy" << "01 мая 2016";
    QTest::newRow("ru after day, short") << "ru" << april << "dddd d MMM yyyyг." << "воскресенье 3 апр. 2016г.";
    // A weekday name in front is not a day number, so the stand-alone form stays.
    QTest::newRow("ru after weekday name") << "ru" << may << "dddd MMMM" << "воскресенье май";
    QTest::newRow("ru day after month") << "ru" << may << "MMMM d" << "май 1";
    QTest::newRow("en long before year") << "en" << may << "MMMM yyyy" << "May 2016";
    QTest::newRow("en short") << "en" << april << "MMM.yyyy" << "Apr.2016";
    QTest::newRow("en after day") << "en" << may << "dd MMMM yyyy" << "01 May 2016";
    QTest::newRow("numeric month") << "ru" << may << "dd.MM.yy" << "01.05.16";
}

void tst_MonthLabel::format()
{
    QFETCH(QString, language);
    QFETCH(QDate, date);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    const QLocale locale = language == QLatin1String("ru") ? QLocale(QLocale::Russian, QLocale::Russia)
                                                           : QLocale(QLocale::English, QLocale::UnitedStates);
    QCOMPARE(MonthLabel::format(date, pattern, locale), expected);
    // The same date with a time of day must give the same text, since none of these patterns has
    // time fields.
    QCOMPARE(MonthLabel::format(QDateTime(date, QTime(13, 40)), pattern, locale), expected);
    // For English the result must equal Qt's own formatting of the same pattern.
    if (language == QLatin1String("en"))
        QCOMPARE(MonthLabel::format(date, pattern, locale), locale.toString(date, pattern));
}

void tst_MonthLabel::quotesAndOtherFieldsStay()
{
    const QLocale ru(QLocale::Russian, QLocale::Russia);
    const QDate may(2026, 5, 11);
    // Quoted text is not read as fields, a quote in it survives, and a name with a quote would
    // be quoted rather than read as fields.
    QCOMPARE(MonthLabel::format(may, QStringLiteral("'MMMM' MMMM 'o''clock'"), ru),
             QStringLiteral("MMMM май o'clock"));
    // Time fields around a month name are left to Qt: 9:05 with "hh:mm" gives "09:05".
    QCOMPARE(MonthLabel::format(QDateTime(may, QTime(9, 5)), QStringLiteral("hh:mm MMMM"), ru),
             QStringLiteral("09:05 май"));
    // An invalid date yields an empty string rather than any month name.
    QCOMPARE(MonthLabel::format(QDate(), QStringLiteral("MMMM"), ru), QString());
}

QTEST_GUILESS_MAIN(tst_MonthLabel)
#include "tst_monthlabel.moc"
