/*
 * Tests the Settings singleton against its INI store inside a temporary HOME. keyTable lists every
 * stored key with its default and a getter and setter reached through QVariant, so tests loop over
 * all keys: defaults from an empty store, save writing every key but two read-only ones, load
 * reading each back, and setters round-tripping through save. Further tests cover scrambled FTP
 * credentials, range checks on loaded values, unsaved changes outliving a load, keys written at
 * once, failed saves, file permissions, the autostart desktop entry and concurrent use. init
 * empties the store before each test, so each starts from defaults with nothing pending.
 */
#include <QtTest>

#include "scratchstore.h"
#include "settings.h"
#include "settingsplatform.h"

#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <functional>
#include <sys/stat.h>

namespace {

// One stored setting as the store's key table defines it.
struct Row
{
    QString key;        // group and key as they appear in the INI file
    QVariant def;       // value of a load from an empty store
    // Returns the setting as a QVariant of the getter's type, so it compares with def and with
    // otherValue.
    std::function<QVariant(const Settings &)> get;
    // Applies a QVariant through the setter after converting it to the setter's type.
    std::function<void(Settings &, const QVariant &)> set;
    // Stored scrambled, so checks go through encode and decode instead of comparing plain text.
    bool credential = false;
    // Read from the store by load but never written by save.
    bool readOnly = false;
};

// The value is converted to the getter's return type with const and reference stripped, so one
// macro fits every plain field.
#define FIELD(key, def, getter, setter) \
    Row{QStringLiteral(key), QVariant(def), \
        [](const Settings &s) { return QVariant::fromValue(s.getter()); }, \
        [](Settings &s, const QVariant &v) { s.setter(v.value<std::decay_t<decltype(s.getter())>>()); }}
// Credentials default to an empty text and are set and read as plain QString.
#define CREDENTIAL(key, getter, setter) \
    Row{QStringLiteral(key), QVariant(QString()), \
        [](const Settings &s) { return QVariant(s.getter()); }, \
        [](Settings &s, const QVariant &v) { s.setter(v.toString()); }, true}
// Graph types pass through the QVariant as int, with default 0.
#define GRAPH(key, getter, setter) \
    Row{QStringLiteral(key), QVariant(0), \
        [](const Settings &s) { return QVariant(int(s.getter())); }, \
        [](Settings &s, const QVariant &v) { s.setter(Settings::GraphType(v.toInt())); }}

QVector<Row> keyTable()
{
    // Date and path defaults are worked out on each call from today and the standard locations,
    // which initTestCase points into the temporary HOME.
    const QDate today = QDate::currentDate();
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Each key's text must match the INI key exactly, since tests compare these strings with
    // QSettings::allKeys.
    QVector<Row> rows = {
        CREDENTIAL("FTP/Host", ftpHost, setFtpHost),
        FIELD("FTP/Port", QStringLiteral("21"), ftpPort, setFtpPort),
        CREDENTIAL("FTP/Password", ftpPassword, setFtpPassword),
        CREDENTIAL("FTP/Login", ftpLogin, setFtpLogin),
        FIELD("FTP/Use", false, ftpUse, setFtpUse),
        FIELD("FTP/timeSynchronization", 60, timeSynchronization, setTimeSynchronization),
        FIELD("FTP/DownloadRange", 5, downloadRange, setDownloadRange),
        FIELD("FTP/lastSynchroDateTime", QDateTime(QDate(2010, 1, 1), QTime(0, 0), Qt::LocalTime),
              lastSynchroDateTime, setLastSynchroDateTime),
        FIELD("FTP/syncStatus", false, syncStatus, setSyncStatus),
        FIELD("Database/Name", data + QStringLiteral("/Databases/database.vsdb"), databaseName, setDatabaseName),
        FIELD("Autorun/Use", true, autorun, setAutorun),
        FIELD("ViewImage/viewImageEnable", false, viewImageEnable, setViewImageEnable),
        FIELD("ViewImage/configFilesEnable", false, configFilesEnable, setConfigFilesEnable),
        FIELD("ViewImage/defaultBeginDate", today.addDays(-6), defaultBeginDate, setDefaultBeginDate),
        FIELD("ViewImage/defaultEndDate", today, defaultEndDate, setDefaultEndDate),
        FIELD("ViewImage/defaultBeginTime", QTime(9, 0), defaultBeginTime, setDefaultBeginTime),
        FIELD("ViewImage/defaultEndTime", QTime(23, 0), defaultEndTime, setDefaultEndTime),
        FIELD("ViewImage/beginDateFilter", today.addDays(-6), beginDateFilter, setBeginDateFilter),
        FIELD("ViewImage/endDateFilter", today, endDateFilter, setEndDateFilter),
        FIELD("ViewImage/beginTimeFilter", QTime(9, 0), beginTimeFilter, setBeginTimeFilter),
        FIELD("ViewImage/endTimeFilter", QTime(23, 0), endTimeFilter, setEndTimeFilter),
        FIELD("ViewImage/typeFilter", QStringLiteral("DN"), typeFilter, setTypeFilter),
        FIELD("ViewImage/cameraFilter", QStringLiteral("01"), cameraFilter, setCameraFilter),
        FIELD("ViewImage/cameraIndex", 0, cameraIndex, setCameraIndex),
        FIELD("ViewImage/loopSwitch", true, loopSwitch, setLoopSwitch),
        FIELD("ViewImage/speed", 9, speed, setSpeed),
        FIELD("ViewImage/interval", 250, interval, setInterval),
        FIELD("ViewImage/searchWord", QString(), searchWord, setSearchWord),
        FIELD("ViewImage/viewImageDir", docs + QStringLiteral("/Vistrella/Videoreports/"), viewImageDir, setViewImageDir),
        FIELD("ViewImage/lastDir", QString(), lastDir, setLastDir),
        FIELD("ViewImage/lastPath", QString(), lastPath, setLastPath),
        FIELD("ViewImage/dirList", QStringList(), dirList, setDirList),
        FIELD("ViewImage/pathList", QStringList(), pathList, setPathList),
        FIELD("ViewImage/exceptionPathList", QStringList(QString()), exceptionPathList, setExceptionPathList),
        FIELD("ViewImage/exceptionDirList", QStringList(QString()), exceptionDirList, setExceptionDirList),
        FIELD("ViewImage/folderOwners", QStringList(), folderOwners, setFolderOwners),
        FIELD("Data/organization", QString(), organization, setOrganization),
        FIELD("Data/country", QString(), country, setCountry),
        FIELD("Data/region", QString(), region, setRegion),
        FIELD("Data/city", QString(), city, setCity),
        FIELD("Data/object", QString(), object, setObject),
        FIELD("Data/subobject", QString(), subobject, setSubobject),
        FIELD("Data/organizationTable", QString(), organizationTable, setOrganizationTable),
        FIELD("Data/countryTable", QString(), countryTable, setCountryTable),
        FIELD("Data/regionTable", QString(), regionTable, setRegionTable),
        FIELD("Data/cityTable", QString(), cityTable, setCityTable),
        FIELD("Data/objectTable", QString(), objectTable, setObjectTable),
        FIELD("Data/subobjectTable", QString(), subobjectTable, setSubobjectTable),
        FIELD("Data/organizationHistogram", QString(), organizationHistogram, setOrganizationHistogram),
        FIELD("Data/countryHistogram", QString(), countryHistogram, setCountryHistogram),
        FIELD("Data/regionHistogram", QString(), regionHistogram, setRegionHistogram),
        FIELD("Data/cityHistogram", QString(), cityHistogram, setCityHistogram),
        FIELD("Data/objectHistogram", QString(), objectHistogram, setObjectHistogram),
        FIELD("Data/subobjectHistogram", QString(), subobjectHistogram, setSubobjectHistogram),
        FIELD("Data/organizationAnalytics", QString(), organizationAnalytics, setOrganizationAnalytics),
        FIELD("Data/countryAnalytics", QString(), countryAnalytics, setCountryAnalytics),
        FIELD("Data/regionAnalytics", QString(), regionAnalytics, setRegionAnalytics),
        FIELD("Data/cityAnalytics", QString(), cityAnalytics, setCityAnalytics),
        FIELD("Data/objectAnalytics", QString(), objectAnalytics, setObjectAnalytics),
        FIELD("Data/subobjectAnalytics", QString(), subobjectAnalytics, setSubobjectAnalytics),
        FIELD("Data/organizationSpectogram", QString(), organizationSpectogram, setOrganizationSpectogram),
        FIELD("Data/countrySpectogram", QString(), countrySpectogram, setCountrySpectogram),
        FIELD("Data/regionSpectogram", QString(), regionSpectogram, setRegionSpectogram),
        FIELD("Data/citySpectogram", QString(), citySpectogram, setCitySpectogram),
        FIELD("Data/objectSpectogram", QString(), objectSpectogram, setObjectSpectogram),
        FIELD("Data/subobjectSpectogram", QString(), subobjectSpectogram, setSubobjectSpectogram),
        FIELD("Data/organizationPieChart", QString(), organizationPieChart, setOrganizationPieChart),
        FIELD("Data/countryPieChart", QString(), countryPieChart, setCountryPieChart),
        FIELD("Data/regionPieChart", QString(), regionPieChart, setRegionPieChart),
        FIELD("Data/cityPieChart", QString(), cityPieChart, setCityPieChart),
        FIELD("Data/objectPieChart", QString(), objectPieChart, setObjectPieChart),
        FIELD("Data/subobjectPieChart", QString(), subobjectPieChart, setSubobjectPieChart),
        FIELD("TableColumn/dateColumnCheck", true, dateColumnCheck, setDateColumnCheck),
        FIELD("TableColumn/nameColumnCheck", true, nameColumnCheck, setNameColumnCheck),
        FIELD("TableColumn/inputColumnCheck", true, inputColumnCheck, setInputColumnCheck),
        FIELD("TableColumn/outputColumnCheck", true, outputColumnCheck, setOutputColumnCheck),
        FIELD("TableColumn/avgColumnCheck", true, avgColumnCheck, setAvgColumnCheck),
        FIELD("TableColumn/inputChangeColumnCheck", true, inputChangeColumnCheck, setInputChangeColumnCheck),
        FIELD("TableColumn/outputChangeColumnCheck", true, outputChangeColumnCheck, setOutputChangeColumnCheck),
        FIELD("TableColumn/avgChangeColumnCheck", true, avgChangeColumnCheck, setAvgChangeColumnCheck),
        FIELD("TableColumn/cashColumnCheck", true, cashColumnCheck, setCashColumnCheck),
        FIELD("TableColumn/sumCheckColumnCheck", true, sumCheckColumnCheck, setSumCheckColumnCheck),
        FIELD("TableColumn/avgCheckColumnCheck", true, avgCheckColumnCheck, setAvgCheckColumnCheck),
        FIELD("TableColumn/percentBuyersColumnCheck", true, percentBuyersColumnCheck, setPercentBuyersColumnCheck),
        FIELD("TableColumn/ssfColumnCheck", true, ssfColumnCheck, setSsfColumnCheck),
        FIELD("TableColumn/veColumnCheck", true, veColumnCheck, setVeColumnCheck),
        FIELD("TableColumn/beColumnCheck", true, beColumnCheck, setBeColumnCheck),
        FIELD("TableColumn/marketingColumnCheck", true, marketingColumnCheck, setMarketingColumnCheck),
        FIELD("TableColumn/mVisitorsColumnCheck", true, mVisitorsColumnCheck, setMVisitorsColumnCheck),
        FIELD("TableColumn/mBuyersColumnCheck", true, mBuyersColumnCheck, setMBuyersColumnCheck),
        FIELD("TableColumn/effectMarketingColumnCheck", true, effectMarketingColumnCheck, setEffectMarketingColumnCheck),
        FIELD("TableColumn/commentColumnCheck", true, commentColumnCheck, setCommentColumnCheck),
        FIELD("System/language", 0, language, setLanguage),
        GRAPH("System/typeOfGraph", typeOfGraph, setTypeOfGraph),
        GRAPH("System/typeOfGraphAnalytics", typeOfGraphAnalytics, setTypeOfGraphAnalytics),
        FIELD("System/modeEnter", 1, modeEnter, setModeEnter),
        FIELD("System/checkVersion", true, checkVersion, setCheckVersion),
        FIELD("System/backgroundColor", QStringLiteral("#6389AE"), backgroundColor, setBackgroundColor),
        FIELD("System/showBlock", false, showBlock, setShowBlock),
        FIELD("System/showMarkerGraph", false, showMarkerGraph, setShowMarkerGraph),
        FIELD("System/showMarkerHist", false, showMarkerHist, setShowMarkerHist),
        FIELD("System/showMarkerSpect", false, showMarkerSpect, setShowMarkerSpect),
        FIELD("System/showMarkerPie", false, showMarkerPie, setShowMarkerPie),
        FIELD("System/tabGraph", 0, tabGraph, setTabGraph),
        FIELD("System/tabHistogram", 1, tabHistogram, setTabHistogram),
        FIELD("System/tabTable", 2, tabTable, setTabTable),
        FIELD("System/tabAnalytics", 3, tabAnalytics, setTabAnalytics),
        FIELD("System/tabSpectogram", 4, tabSpectogram, setTabSpectogram),
        FIELD("System/tabPieChart", 5, tabPieChart, setTabPieChart),
        FIELD("System/tabViewImage", 6, tabViewImage, setTabViewImage),
        FIELD("System/displayDataFor", 7, displayDataFor, setDisplayDataFor),
        FIELD("System/noticeDevice", true, noticeDevice, setNoticeDevice),
        FIELD("System/reportPath", docs + QStringLiteral("/Vistrella/report"), reportPath, setReportPath),
        FIELD("System/amountLostDay", 5, amountLostDay, setAmountLostDay),
        FIELD("Export/enable", false, exportEnable, setExportEnable),
        FIELD("Export/dateFormat", 3, exportDateFormat, setExportDateFormat),
        FIELD("Export/path", docs + QStringLiteral("/Vistrella/Export/"), exportPath, setExportPath),
        FIELD("Export/uploadInterval", 60, exportUploadInterval, setExportUploadInterval),
        FIELD("Export/organizationEnable", false, exportOrganizationEnable, setExportOrganizationEnable),
        FIELD("Export/countryEnable", false, exportCountryEnable, setExportCountryEnable),
        FIELD("Export/regionEnable", false, exportRegionEnable, setExportRegionEnable),
        FIELD("Export/cityEnable", false, exportCityEnable, setExportCityEnable),
        FIELD("Export/objectEnable", true, exportObjectEnable, setExportObjectEnable),
        FIELD("Export/subobjectEnable", true, exportSubobjectEnable, setExportSubobjectEnable),
    };
    // The date and name column flags are the only read-only rows; file checks below skip them.
    for (Row &row : rows) {
        if (row.key == QLatin1String("TableColumn/dateColumnCheck")
            || row.key == QLatin1String("TableColumn/nameColumnCheck"))
            row.readOnly = true;
    }
    return rows;
}

// A value of the row's type that differs from its default. Texts carry commas, quotes and
// non-Latin letters, which the INI form must quote; an empty list becomes a list holding one
// empty text and the other way round.
QVariant otherValue(const Row &row, int index)
{
    const QVariant &def = row.def;
    // Dispatches on the default's type; the index makes each row's value different, so a getter
    // wired to the wrong key is caught.
    switch (def.userType()) {
    case QMetaType::QString:
        return QStringLiteral("значение %1, \"quoted\"; a=b").arg(index);
    case QMetaType::Int:
        return 1000 + index;
    case QMetaType::Bool:
        // A boolean can only differ by flipping.
        return !def.toBool();
    case QMetaType::QDate:
        return QDate(2021, 3, 4).addDays(index);
    case QMetaType::QTime:
        return QTime(7, 15).addSecs(60 * index);
    case QMetaType::QDateTime:
        return QDateTime(QDate(2022, 5, 6), QTime(7, 8, 9), Qt::LocalTime).addSecs(index);
    case QMetaType::QStringList:
        // dirList's empty default becomes one empty text, and the exception lists' one empty text
        // becomes an empty list.
        return def.toStringList().isEmpty() ? QVariant(QStringList(QString()))
                                            : QVariant(QStringList());
    }
    // Not reached: every default in keyTable has one of the types above.
    return QVariant();
}

// A stored value read back as the type of `like`.
QVariant storedAs(const QVariant &stored, const QVariant &like)
{
    // Values read from an INI file may come back as text; converting to the default's type lets
    // them compare with def or otherValue.
    QVariant value = stored;
    // Lists take toStringList, which also turns a single text into a one-item list.
    if (like.userType() == QMetaType::QStringList)
        return value.toStringList();
    value.convert(like.userType());
    return value;
}

int fileMode(const QString &path)
{
    // Zero-initialised, and any stat failure returns -1 before the fields are read.
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    // Only the permission bits, so the result compares directly with 0600.
    return int(info.st_mode & 0777);
}

} // namespace

class tst_Settings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void loadFromEmptyStoreGivesDefaults();
    void saveWritesEveryKeyButTheReadOnlyOnes();
    void loadReadsEveryKey();
    void setterAndSaveWriteEveryKey();
    void displaySpanShiftsDefaultDates();
    void credentials_data();
    void credentials();
    void credentialStoredFormIsStable();
    void scrambleKeyFromStore();
    void synchronizationPeriodBelowOneMinute_data();
    void synchronizationPeriodBelowOneMinute();
    void databaseDir_data();
    void databaseDir();
    void reloadKeepsUnsavedChanges();
    void syncStateIsStoredAtOnce();
    void failedSaveKeepsChanges();
    void failedSaveLeavesTheFileAsItWas();
    void storeIsOwnerOnly();
    void autorunEntry();
    void autorunExecQuoting_data();
    void autorunExecQuoting();
    void concurrentSetAndLoad();

private:
    // Forgets pending changes and empties the store.
    void emptyStore();
    // Whatever file Settings uses; initTestCase checks that it lies inside the temporary HOME.
    QString storePath() const { return Settings::instance()->storeFileName(); }

    // Temporary HOME and XDG folders for the whole run, removed with the test object.
    QTemporaryDir m_home;
};

void tst_Settings::initTestCase()
{
    // Never the real user's files, even when run outside the test runner.
    QVERIFY(m_home.isValid());
    // Set before the first storePath call, which is the first time this test asks the singleton
    // for its file.
    qputenv("HOME", QFile::encodeName(m_home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("data"))));
    QCoreApplication::setOrganizationName(QStringLiteral("VISTRELLA"));
    QCoreApplication::setApplicationName(QStringLiteral("VISTRELLA Statistics"));
    // The path is built from XDG_CONFIG_HOME, the organisation name and the application name set
    // above.
    QCOMPARE(storePath(), m_home.filePath(QStringLiteral("config/VISTRELLA/VISTRELLA Statistics.ini")));
}

void tst_Settings::init()
{
    // Runs before every test function.
    emptyStore();
}

void tst_Settings::emptyStore()
{
    // Pending changes are saved and then deleted with the file; without the save they would
    // survive a load into the next test, as reloadKeepsUnsavedChanges shows.
    Settings::instance()->save();
    QFile::remove(storePath());
    QVERIFY(!QFile::exists(storePath()));
}

void tst_Settings::loadFromEmptyStoreGivesDefaults()
{
    Settings *settings = Settings::instance();
    // With no file, every getter must return its row's default.
    settings->load();
    for (const Row &row : keyTable())
        QVERIFY2(row.get(*settings) == row.def, qPrintable(row.key));
    // The two lists that default to one empty text are not empty lists.
    QCOMPARE(settings->exceptionDirList().size(), 1);
    // dirList defaults to an empty list, unlike the exception lists.
    QCOMPARE(settings->dirList().size(), 0);
}

void tst_Settings::saveWritesEveryKeyButTheReadOnlyOnes()
{
    Settings *settings = Settings::instance();
    settings->load();
    // A save after loading from nothing writes every default.
    settings->save();

    QSettings raw(storePath(), QSettings::IniFormat);
    QStringList expected;
    for (const Row &row : keyTable()) {
        if (!row.readOnly)
            expected << row.key;
    }
    QStringList stored = raw.allKeys();
    // Sorted so the order of allKeys does not matter.
    std::sort(expected.begin(), expected.end());
    std::sort(stored.begin(), stored.end());
    QCOMPARE(stored, expected);

    for (const Row &row : keyTable()) {
        // Credential values are scrambled, so only their presence is checked here; an empty host
        // stays empty.
        if (!row.readOnly && !row.credential)
            QVERIFY2(storedAs(raw.value(row.key), row.def) == row.def, qPrintable(row.key));
    }
    // The port has a text default and is stored as "21".
    QCOMPARE(raw.value(QStringLiteral("FTP/Port")).toString(), QStringLiteral("21"));
    QCOMPARE(raw.value(QStringLiteral("FTP/Host")).toString(), QString());
}

void tst_Settings::loadReadsEveryKey()
{
    const QVector<Row> rows = keyTable();
    Settings *settings = Settings::instance();
    {
        QSettings raw(storePath(), QSettings::IniFormat);
        for (int i = 0; i < rows.size(); ++i) {
            const QVariant other = otherValue(rows[i], i);
            // Credentials are written in scrambled form, as load expects to find them.
            raw.setValue(rows[i].key, rows[i].credential ? QVariant(settings->encode(other.toString())) : other);
        }
    }
    settings->load();
    // Every row, read-only ones included, takes the stored value.
    for (int i = 0; i < rows.size(); ++i)
        QVERIFY2(rows[i].get(*settings) == otherValue(rows[i], i), qPrintable(rows[i].key));
}

void tst_Settings::setterAndSaveWriteEveryKey()
{
    const QVector<Row> rows = keyTable();
    Settings *settings = Settings::instance();
    settings->load();
    // All setters run first, then all getters are checked before any save.
    for (int i = 0; i < rows.size(); ++i)
        rows[i].set(*settings, otherValue(rows[i], i));
    for (int i = 0; i < rows.size(); ++i)
        QVERIFY2(rows[i].get(*settings) == otherValue(rows[i], i), qPrintable(rows[i].key));
    settings->save();

    QSettings raw(storePath(), QSettings::IniFormat);
    for (int i = 0; i < rows.size(); ++i) {
        const Row &row = rows[i];
        const QVariant other = otherValue(row, i);
        if (row.readOnly) {
            // Read-only rows stay out of the file even after their setter ran.
            QVERIFY2(!raw.contains(row.key), qPrintable(row.key));
        } else if (row.credential) {
            // The stored credential decodes to the set text but is not that text.
            QCOMPARE(settings->decode(raw.value(row.key).toString()), other.toString());
            QVERIFY(raw.value(row.key).toString() != other.toString());
        } else {
            QVERIFY2(storedAs(raw.value(row.key), row.def) == other, qPrintable(row.key));
        }
    }

    // Nothing is pending after the save, so this load takes every value from the store.
    settings->load();
    for (int i = 0; i < rows.size(); ++i) {
        // Read-only rows were not saved, so their defaults come back.
        const QVariant expected = rows[i].readOnly ? rows[i].def : otherValue(rows[i], i);
        QVERIFY2(rows[i].get(*settings) == expected, qPrintable(rows[i].key));
    }
}

void tst_Settings::displaySpanShiftsDefaultDates()
{
    {
        QSettings raw(storePath(), QSettings::IniFormat);
        // displayDataFor 30 covers 30 days ending today, so the begin dates move to today - 29, as
        // the default 7 gives today - 6 in keyTable.
        raw.setValue(QStringLiteral("System/displayDataFor"), 30);
    }
    Settings *settings = Settings::instance();
    settings->load();
    const QDate today = QDate::currentDate();
    QCOMPARE(settings->defaultBeginDate(), today.addDays(-29));
    QCOMPARE(settings->beginDateFilter(), today.addDays(-29));
    QCOMPARE(settings->defaultEndDate(), today);
    QCOMPARE(settings->endDateFilter(), today);
}

void tst_Settings::credentials_data()
{
    QTest::addColumn<QString>("text");
    // Empty text must stay empty in the store; the last row holds a surrogate pair in UTF-16.
    QTest::newRow("empty") << QString();
    QTest::newRow("latin") << QStringLiteral("ftp.example.org");
    QTest::newRow("cyrillic") << QStringLiteral("Пароль-42");
    QTest::newRow("quotes and blanks") << QStringLiteral(" a \"b\" 'c'; =d ");
    QTest::newRow("outside the BMP") << QString::fromUtf8("key \xF0\x9F\x94\x91");
}

void tst_Settings::credentials()
{
    QFETCH(QString, text);
    Settings *settings = Settings::instance();
    settings->load();
    settings->setFtpHost(text);
    settings->setFtpLogin(text);
    settings->setFtpPassword(text);
    settings->save();
    settings->setFtpLogin(QStringLiteral("pending"));   // a pending change must not leak into the store
    // Load keeps unsaved changes, so the login would now read "pending"; it is not compared but
    // set back to the text instead.
    settings->load();
    QCOMPARE(settings->ftpHost(), text);
    QCOMPARE(settings->ftpPassword(), text);
    settings->setFtpLogin(text);

    QSettings raw(storePath(), QSettings::IniFormat);
    // The stored form may hold only Base64 characters.
    static const QRegularExpression base64(QStringLiteral("^[A-Za-z0-9+/=]*$"));
    for (const char *key : {"FTP/Host", "FTP/Login", "FTP/Password"}) {
        const QString stored = raw.value(QLatin1String(key)).toString();
        QVERIFY2(base64.match(stored).hasMatch(), key);
        // Each key must hold the saved text's form, so the login's pending value was not written
        // by the load.
        QCOMPARE(stored.isEmpty(), text.isEmpty());
        if (!text.isEmpty())
            QVERIFY(stored != text);
    }
}

void tst_Settings::credentialStoredFormIsStable()
{
    // Stores written by earlier versions must stay readable: the scrambled form of a text is
    // fixed once and for all.
    const Settings *settings = Settings::instance();
    QCOMPARE(settings->encode(QStringLiteral("ftp")), QStringLiteral("PC4q"));
    QCOMPARE(settings->decode(QStringLiteral("PC4q")), QStringLiteral("ftp"));
    // Empty text encodes and decodes to empty text.
    QCOMPARE(settings->encode(QString()), QString());
    QCOMPARE(settings->decode(QString()), QString());
}

void tst_Settings::scrambleKeyFromStore()
{
    // An administrator may name another key byte; out-of-range values fall back to the default,
    // and the key itself is never written back.
    Settings *settings = Settings::instance();
    {
        QSettings raw(storePath(), QSettings::IniFormat);
        // A key byte that is in range and differs from the default.
        raw.setValue(QStringLiteral("FTP/ScrambleKey"), 0x21);
    }
    settings->load();
    QCOMPARE(int(settings->scrambleKey()), 0x21);
    const QString stored = settings->encode(QStringLiteral("ftp"));
    // The other key gives another stored form, which still decodes back.
    QVERIFY(stored != QStringLiteral("PC4q"));
    QCOMPARE(settings->decode(stored), QStringLiteral("ftp"));
    settings->save();
    {
        QSettings raw(storePath(), QSettings::IniFormat);
        // Save leaves the administrator's value in the file.
        QCOMPARE(raw.value(QStringLiteral("FTP/ScrambleKey")).toInt(), 0x21);
        raw.setValue(QStringLiteral("FTP/ScrambleKey"), 0);
    }
    settings->load();
    // 0 is out of range, so the default key is used.
    QCOMPARE(int(settings->scrambleKey()), 0x5A);
    {
        QSettings raw(storePath(), QSettings::IniFormat);
        raw.remove(QStringLiteral("FTP/ScrambleKey"));
    }
    settings->load();
    // With no key in the store the default stored form returns.
    QCOMPARE(settings->encode(QStringLiteral("ftp")), QStringLiteral("PC4q"));
}

void tst_Settings::synchronizationPeriodBelowOneMinute_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("period");
    // Zero, negative and non-numeric periods all become 60, while 1 is kept.
    QTest::newRow("0") << QVariant(0) << 60;
    QTest::newRow("-15") << QVariant(-15) << 60;
    QTest::newRow("no number") << QVariant(QStringLiteral("often")) << 60;
    QTest::newRow("1") << QVariant(1) << 1;
    QTest::newRow("a day") << QVariant(1440) << 1440;
}

// A damaged period would make the synchronisation start again at once after every run.
void tst_Settings::synchronizationPeriodBelowOneMinute()
{
    QFETCH(QVariant, stored);
    QFETCH(int, period);
    Settings *settings = Settings::instance();
    {
        QSettings raw(storePath(), QSettings::IniFormat);
        // Written as a QVariant so a text can sit where a number belongs.
        raw.setValue(QStringLiteral("FTP/timeSynchronization"), stored);
    }
    settings->load();
    QCOMPARE(settings->timeSynchronization(), period);
}

void tst_Settings::databaseDir_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("dir");
    // databaseDir is the part before the last slash; a bare name or a name after a single leading
    // slash gives empty text, and backslashes are not separators.
    QTest::newRow("absolute") << QStringLiteral("/home/user/db/database.vsdb") << QStringLiteral("/home/user/db");
    QTest::newRow("relative") << QStringLiteral("db/x.vsdb") << QStringLiteral("db");
    QTest::newRow("bare file name") << QStringLiteral("database.vsdb") << QString();
    QTest::newRow("only a leading separator") << QStringLiteral("/database.vsdb") << QString();
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("other separator") << QStringLiteral("C:\\Vistrella\\Databases\\database.vsdb") << QString();
}

void tst_Settings::databaseDir()
{
    QFETCH(QString, name);
    QFETCH(QString, dir);
    Settings *settings = Settings::instance();
    settings->load();
    settings->setDatabaseName(name);
    QCOMPARE(settings->databaseDir(), dir);
}

void tst_Settings::reloadKeepsUnsavedChanges()
{
    Settings *settings = Settings::instance();
    settings->load();
    settings->setLanguage(1);                       // changed here, not saved
    {
        QSettings raw(storePath(), QSettings::IniFormat);
        raw.setValue(QStringLiteral("System/tabGraph"), 5);   // changed in the store meanwhile
        raw.setValue(QStringLiteral("System/language"), 0);
    }
    // The pending language wins over the store, while tabGraph, not changed here, comes from the
    // store; a second load gives the same.
    settings->load();
    QCOMPARE(settings->language(), 1);
    QCOMPARE(settings->tabGraph(), 5);
    settings->load();
    QCOMPARE(settings->language(), 1);

    // The save writes the pending value and ends its precedence.
    settings->save();
    QCOMPARE(QSettings(storePath(), QSettings::IniFormat).value(QStringLiteral("System/language")).toInt(), 1);

    // Once saved, the store is the reference again.
    QSettings(storePath(), QSettings::IniFormat).setValue(QStringLiteral("System/language"), 0);
    // With nothing pending, the store's 0 is read.
    settings->load();
    QCOMPARE(settings->language(), 0);
}

void tst_Settings::syncStateIsStoredAtOnce()
{
    Settings *settings = Settings::instance();
    settings->load();
    // A leap day close to midnight in local time must come back exactly.
    const QDateTime when(QDate(2024, 2, 29), QTime(23, 59, 30), Qt::LocalTime);
    // These two setters write to the file at once, without save, and the file they create gets
    // mode 0600.
    settings->setSyncStatus(true);
    settings->setLastSynchroDateTime(when);

    QSettings raw(storePath(), QSettings::IniFormat);
    QCOMPARE(raw.value(QStringLiteral("FTP/syncStatus")).toBool(), true);
    QCOMPARE(raw.value(QStringLiteral("FTP/lastSynchroDateTime")).toDateTime(), when);
    QCOMPARE(fileMode(storePath()), 0600);
    // Nothing else went out with them.
    QVERIFY(!raw.contains(QStringLiteral("System/language")));
}

void tst_Settings::failedSaveKeepsChanges()
{
    Settings *settings = Settings::instance();
    settings->load();
    // A directory in place of the store file: the write fails.
    QVERIFY(QDir().mkpath(storePath()));
    settings->setModeEnter(0);
    // The failed save leaves modeEnter pending, so once the directory is gone and the file says 1,
    // a load still gives 0.
    QVERIFY(!settings->save());
    QVERIFY(QDir().rmdir(storePath()));

    QSettings(storePath(), QSettings::IniFormat).setValue(QStringLiteral("System/modeEnter"), 1);
    settings->load();
    QCOMPARE(settings->modeEnter(), 0);
}

// A store that cannot take a save: what this process reads of the file afterwards is what the
// file holds, and a later write of one key does not carry the refused values along.
void tst_Settings::failedSaveLeavesTheFileAsItWas()
{
    Settings *settings = Settings::instance();
    // store.file() is the settings file read back below, and setWritable switches whether it can
    // be written.
    ScratchStore store;
    if (!store.isValid())
        QSKIP("no scratch folder for the settings file");
    settings->setModeEnter(1);
    QVERIFY(settings->save());
    QVERIFY(store.setWritable(false));
    settings->setModeEnter(0);
    // Save fails while the file is not writable, and the immediate write of syncStatus cannot land
    // either.
    QVERIFY(!settings->save());
    settings->setSyncStatus(true);
    // The file still holds the last successful save.
    QCOMPARE(QSettings(store.file(), QSettings::IniFormat).value(QStringLiteral("System/modeEnter")).toInt(), 1);

    QVERIFY(store.setWritable(true));
    // Writable again: this immediate write carries only syncStatus, not the refused modeEnter 0.
    settings->setSyncStatus(false);
    QSettings raw(store.file(), QSettings::IniFormat);
    QCOMPARE(raw.value(QStringLiteral("System/modeEnter")).toInt(), 1);
    QCOMPARE(raw.value(QStringLiteral("FTP/syncStatus")).toBool(), false);
    // The change itself is still in force, and the next save writes it.
    QCOMPARE(settings->modeEnter(), 0);
    QVERIFY(settings->save());
    QCOMPARE(QSettings(store.file(), QSettings::IniFormat).value(QStringLiteral("System/modeEnter")).toInt(), 0);
}

void tst_Settings::storeIsOwnerOnly()
{
    Settings *settings = Settings::instance();
    settings->load();
    QVERIFY(settings->save());
    QCOMPARE(fileMode(storePath()), 0600);

    // Loosened by hand to 0644.
    QVERIFY(QFile::setPermissions(storePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                                   | QFile::ReadOther));
    settings->setFtpPassword(QStringLiteral("secret"));
    // The next save must tighten it back to 0600.
    settings->save();
    QCOMPARE(fileMode(storePath()), 0600);
}

void tst_Settings::autorunEntry()
{
    const QString dir = m_home.filePath(QStringLiteral("config/autostart"));
    const QString entry = dir + QStringLiteral("/VISTRELLA Statistics.desktop");
    Settings *settings = Settings::instance();
    settings->load();

    // Switching on writes a desktop entry under XDG_CONFIG_HOME/autostart at once; doing it twice
    // leaves one file.
    settings->setAutorun(true);
    settings->setAutorun(true);
    QCOMPARE(QDir(dir).entryList(QDir::Files), QStringList(QStringLiteral("VISTRELLA Statistics.desktop")));
    QFile file(entry);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    QCOMPARE(lines.first(), QStringLiteral("[Desktop Entry]"));
    QVERIFY(lines.contains(QStringLiteral("Type=Application")));
    // The program path appears quoted in Exec.
    QVERIFY(lines.contains(QStringLiteral("Exec=\"%1\"").arg(QCoreApplication::applicationFilePath())));
    file.close();

    // Switching off removes the entry, and a second switch-off is no error.
    settings->setAutorun(false);
    QVERIFY(!QFile::exists(entry));
    settings->setAutorun(false);
    QVERIFY(!QFile::exists(entry));
    QCOMPARE(settings->autorun(), false);
    // The flag itself waits for the next save.
    QVERIFY(!QFile::exists(storePath()));
}

void tst_Settings::autorunExecQuoting_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("exec");
    QTest::newRow("blank") << QStringLiteral("/opt/My App/run") << QStringLiteral("Exec=\"/opt/My App/run\"");
    QTest::newRow("quote and dollar") << QStringLiteral("/a/\"q\"$x") << QStringLiteral("Exec=\"/a/\\\\\"q\\\\\"\\\\$x\"");
    QTest::newRow("backslash") << QStringLiteral("/a\\b") << QStringLiteral("Exec=\"/a\\\\\\\\b\"");
    QTest::newRow("percent and backquote") << QStringLiteral("/a/100%`") << QStringLiteral("Exec=\"/a/100%%\\\\`\"");
}

void tst_Settings::autorunExecQuoting()
{
    QFETCH(QString, path);
    QFETCH(QString, exec);
    // Writes and then removes an entry named Quoting, each call reporting success.
    QVERIFY(SettingsPlatform::setAutorunEntry(QStringLiteral("Quoting"), path, true));
    QFile file(m_home.filePath(QStringLiteral("config/autostart/Quoting.desktop")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    QVERIFY2(lines.contains(exec), qPrintable(lines.join(QLatin1Char('|'))));
    QVERIFY(SettingsPlatform::setAutorunEntry(QStringLiteral("Quoting"), path, false));
    QVERIFY(!file.exists());
}

void tst_Settings::concurrentSetAndLoad()
{
    Settings *settings = Settings::instance();
    settings->load();
    // The store file exists with defaults before the loads start.
    settings->save();
    // Many rounds so that loads and setters overlap.
    constexpr int kRounds = 300;
    // The loader thread only loads and reads, while the main thread only sets.
    QThread *loader = QThread::create([settings] {
        for (int i = 0; i < kRounds; ++i) {
            settings->load();
            (void)settings->ftpPassword();
        }
    });
    loader->start();
    for (int i = 0; i < kRounds; ++i) {
        settings->setTabGraph(i);
        settings->setFtpPassword(QStringLiteral("p%1").arg(i));
        // A concurrent load must not replace a value just set, since pending changes win over the
        // store.
        QCOMPARE(settings->tabGraph(), i);
    }
    QVERIFY(loader->wait(60000));
    delete loader;
    // After the loader ends, the last values set are still in force.
    QCOMPARE(settings->tabGraph(), kRounds - 1);
    QCOMPARE(settings->ftpPassword(), QStringLiteral("p%1").arg(kRounds - 1));
}

QTEST_GUILESS_MAIN(tst_Settings)
#include "tst_settings.moc"
