#include <QtTest>

#include <QLocale>
#include <QTranslator>

#include "language.h"

// Counts the language changes that installing a translator announces to the application.
class LanguageChangeCounter : public QObject
{
public:
    int count = 0;
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == qApp && event->type() == QEvent::LanguageChange)
            ++count;
        return false;
    }
};

class tst_Language : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void setLanguage_data();
    void setLanguage();
    void laterCallStacksOnTop();
};

void tst_Language::init()
{
    Language::createInstance();
}

void tst_Language::cleanup()
{
    // Takes the translators of the case with it.
    Language::destroyInstance();
    QCOMPARE(QCoreApplication::translate("QObject", "MMMM yyyyг."), QStringLiteral("MMMM yyyyг."));
}

void tst_Language::setLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("file");        // empty: nothing installed
    QTest::addColumn<QString>("monthFormat"); // "MMMM yyyyг." as the language has it

    const QString en = QStringLiteral(":/qt_en.qm");
    QTest::newRow("0 English") << 0 << en << QStringLiteral("MMMM yyyy");
    QTest::newRow("1 Russian") << 1 << QStringLiteral(":/qt_ru.qm") << QStringLiteral("MMMM yyyyг.");
    QTest::newRow("2 absent file") << 2 << QString() << QStringLiteral("MMMM yyyyг.");
    QTest::newRow("3 English") << 3 << en << QStringLiteral("MMMM yyyy");
    QTest::newRow("-1 English") << -1 << en << QStringLiteral("MMMM yyyy");
    QTest::newRow("max English") << std::numeric_limits<int>::max() << en << QStringLiteral("MMMM yyyy");
}

void tst_Language::setLanguage()
{
    QFETCH(int, language);
    QFETCH(QString, file);
    QFETCH(QString, monthFormat);

    LanguageChangeCounter counter;
    qApp->installEventFilter(&counter);
    Language::instance()->setLanguage(language);
    qApp->removeEventFilter(&counter);

    const auto translators = Language::instance()->findChildren<QTranslator *>();
    if (file.isEmpty()) {
        QCOMPARE(counter.count, 0);
        QVERIFY(translators.isEmpty());
    } else {
        QCOMPARE(counter.count, 1);
        QCOMPARE(translators.size(), 1);
        QCOMPARE(translators.first()->filePath(), file);
    }

    const QString format = QCoreApplication::translate("QObject", "MMMM yyyyг.");
    QCOMPARE(format, monthFormat);
    if (language == 0) {
        // The English form of a date drops the Russian year mark.
        QCOMPARE(QLocale(QLocale::English).toString(QDate(2024, 3, 5), format),
                 QStringLiteral("March 2024"));
        QCOMPARE(QCoreApplication::translate("QObject", "yyyyг."), QStringLiteral("yyyy"));
    }
}

void tst_Language::laterCallStacksOnTop()
{
    Language::instance()->setLanguage(0);
    QCOMPARE(QCoreApplication::translate("QObject", "yyyyг."), QStringLiteral("yyyy"));
    Language::instance()->setLanguage(1);
    QCOMPARE(QCoreApplication::translate("QObject", "yyyyг."), QStringLiteral("yyyyг."));
    // A file that does not load changes nothing.
    Language::instance()->setLanguage(2);
    QCOMPARE(QCoreApplication::translate("QObject", "yyyyг."), QStringLiteral("yyyyг."));
    QCOMPARE(Language::instance()->findChildren<QTranslator *>().size(), 2);
}

QTEST_GUILESS_MAIN(tst_Language)
#include "tst_language.moc"
