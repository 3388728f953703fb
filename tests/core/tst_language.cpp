#include <QtTest>

#include <QLibraryInfo>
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

namespace {

// Texts of Qt's own: a standard button and a label of Qt's file dialog.
QString cancelButton()
{
    return QCoreApplication::translate("QPlatformTheme", "Cancel");
}

QString fileDialogLookIn()
{
    return QCoreApplication::translate("QFileDialog", "Look in:");
}

} // namespace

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
    QCOMPARE(cancelButton(), QStringLiteral("Cancel"));
}

void tst_Language::setLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("files");   // the files installed: the program's, then Qt's
    QTest::addColumn<QString>("monthFormat"); // "MMMM yyyyг." as the language has it
    QTest::addColumn<QString>("cancel");      // Qt's standard button
    QTest::addColumn<QString>("lookIn");      // Qt's file dialog

    // Russian brings Qt's own Russian texts from Qt's translations folder; English has none.
    const QStringList en{QStringLiteral(":/qt_en.qm")};
    const QStringList ru{QStringLiteral(":/qt_ru.qm"),
                         QLibraryInfo::location(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ru.qm")};
    const QString english = QStringLiteral("MMMM yyyy");
    QTest::newRow("0 English") << 0 << en << english << "Cancel" << "Look in:";
    QTest::newRow("1 Russian") << 1 << ru << QStringLiteral("MMMM yyyyг.") << "Отмена" << "Перейти к:";
    QTest::newRow("2 absent file") << 2 << QStringList() << QStringLiteral("MMMM yyyyг.") << "Cancel" << "Look in:";
    QTest::newRow("3 English") << 3 << en << english << "Cancel" << "Look in:";
    QTest::newRow("-1 English") << -1 << en << english << "Cancel" << "Look in:";
    QTest::newRow("max English") << std::numeric_limits<int>::max() << en << english << "Cancel" << "Look in:";
}

void tst_Language::setLanguage()
{
    QFETCH(int, language);
    QFETCH(QStringList, files);
    QFETCH(QString, monthFormat);
    QFETCH(QString, cancel);
    QFETCH(QString, lookIn);

    LanguageChangeCounter counter;
    qApp->installEventFilter(&counter);
    Language::instance()->setLanguage(language);
    qApp->removeEventFilter(&counter);

    QStringList installed;
    for (const QTranslator *translator : Language::instance()->findChildren<QTranslator *>())
        installed << translator->filePath();
    QCOMPARE(installed, files);
    QCOMPARE(counter.count, files.size());

    const QString format = QCoreApplication::translate("QObject", "MMMM yyyyг.");
    QCOMPARE(format, monthFormat);
    if (language == 0) {
        // The English form of a date drops the Russian year mark.
        QCOMPARE(QLocale(QLocale::English).toString(QDate(2024, 3, 5), format),
                 QStringLiteral("March 2024"));
        QCOMPARE(QCoreApplication::translate("QObject", "yyyyг."), QStringLiteral("yyyy"));
    }
    QCOMPARE(cancelButton(), cancel);
    QCOMPARE(fileDialogLookIn(), lookIn);
}

void tst_Language::laterCallStacksOnTop()
{
    Language::instance()->setLanguage(0);
    QCOMPARE(QCoreApplication::translate("QObject", "yyyyг."), QStringLiteral("yyyy"));
    Language::instance()->setLanguage(1);
    QCOMPARE(QCoreApplication::translate("QObject", "yyyyг."), QStringLiteral("yyyyг."));
    QCOMPARE(cancelButton(), QStringLiteral("Отмена"));
    // A file that does not load changes nothing.
    Language::instance()->setLanguage(2);
    QCOMPARE(QCoreApplication::translate("QObject", "yyyyг."), QStringLiteral("yyyyг."));
    QCOMPARE(cancelButton(), QStringLiteral("Отмена"));
    QCOMPARE(Language::instance()->findChildren<QTranslator *>().size(), 3);
    // English again takes Qt's Russian texts off with it.
    Language::instance()->setLanguage(0);
    QCOMPARE(QCoreApplication::translate("QObject", "yyyyг."), QStringLiteral("yyyy"));
    QCOMPARE(cancelButton(), QStringLiteral("Cancel"));
    QCOMPARE(Language::instance()->findChildren<QTranslator *>().size(), 3);
}

QTEST_GUILESS_MAIN(tst_Language)
#include "tst_language.moc"
