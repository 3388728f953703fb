/*
 * Checks that the application and organisation names come back as fixed strings, and that after
 * the resource init call the English and Russian Qt translation files exist.
 */
#include <QtTest>

#include "appinfo.h"
#include "resourceinit.h"

class tst_AppInfo : public QObject
{
    Q_OBJECT
private slots:
    void namesAndResources()
    {
        QCOMPARE(AppInfo::applicationName(), QStringLiteral("VISTRELLA Statistics"));
        QCOMPARE(AppInfo::organizationName(), QStringLiteral("VISTRELLA"));
        initVistrellaResources();
        QVERIFY(QFile::exists(QStringLiteral(":/qt_en.qm")));
        QVERIFY(QFile::exists(QStringLiteral(":/qt_ru.qm")));
    }
};

QTEST_GUILESS_MAIN(tst_AppInfo)
#include "tst_appinfo.moc"
