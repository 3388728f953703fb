/*
 * Keeps one process-wide record of the program's settings and mirrors it to an INI store. A static
 * key table drives load and save: each row ties a field to its INI key, its value type, how its
 * default is found and whether save writes it. load() reads the store, but after the first load
 * keeps values that were changed and not yet saved. saveLocked() writes the writable rows and
 * clears the changed marks only when the store reports no error. One mutex guards values and
 * marks, and registerLocked, setRegisterLocked and saveLocked expect the caller to hold it.
 */
#include "settings.h"

#include "settingsplatform.h"

#include <QCoreApplication>
#include <QDir>
#include <QMutexLocker>
#include <QSettings>

#include <vector>

namespace {

// The byte that scrambles the stored credentials unless the store names another one
// ("/FTP/ScrambleKey", 1-255). The default must never change: stores written by earlier
// versions have to stay readable.
constexpr int kDefaultScrambleKey = 0x5A;

// The type each row's value is converted to after a read, so a field holds the same type whatever
// text the INI file had for it; converted() applies it.
enum class ValueKind { String, Int, Bool, DateTime, Date, Time, StringList };

// Defaults that are not constants: computed at every load.
enum class DefaultKind { Constant, BeginDate, Today, DatabaseName, ReportPath, ExportPath, ViewImageDir };

// ReadOnly rows are read by load() but skipped by saveLocked(), so a save leaves whatever the
// store holds for them.
enum class KeyFlag { None, ReadOnly };

// One row of the key table. defaultValue is used when defaultKind is Constant, and also as the
// replacement for a too-small synchronisation period; the other kinds compute their default inside
// load().
struct KeyEntry
{
    // Also the index into m_values and m_changed, through int(field).
    Settings::Field field;
    // group and key point at string literals, which live for the whole run, so the row owns
    // nothing.
    const char *group;
    const char *key;
    ValueKind kind;
    DefaultKind defaultKind;
    QVariant defaultValue;
    KeyFlag flag;
};

// Every stored setting, group by group in the order load and save visit them.
const std::vector<KeyEntry> &keyTable()
{
    // Built once on first use; a function-local static is initialised once even when several
    // threads call at the same time, and the returned reference stays valid for the whole run.
    // specOf() returns the first row it finds for a field. A field with no row, such as
    // CsvDateFrom, is neither loaded nor saved.
    static const std::vector<KeyEntry> table = {
        {Settings::Field::FtpHost, "/FTP", "/Host", ValueKind::String, DefaultKind::Constant, QVariant(QString()), KeyFlag::None},
        {Settings::Field::FtpPort, "/FTP", "/Port", ValueKind::String, DefaultKind::Constant, QVariant(QStringLiteral("21")), KeyFlag::None},
        {Settings::Field::FtpPassword, "/FTP", "/Password", ValueKind::String, DefaultKind::Constant, QVariant(QString()), KeyFlag::None},
        {Settings::Field::FtpLogin, "/FTP", "/Login", ValueKind::String, DefaultKind::Constant, QVariant(QString()), KeyFlag::None},
        {Settings::Field::FtpUse, "/FTP", "/Use", ValueKind::Bool, DefaultKind::Constant, QVariant(false), KeyFlag::None},
        {Settings::Field::TimeSynchronization, "/FTP", "/timeSynchronization", ValueKind::Int, DefaultKind::Constant, QVariant(60), KeyFlag::None},
        {Settings::Field::DownloadRange, "/FTP", "/DownloadRange", ValueKind::Int, DefaultKind::Constant, QVariant(5), KeyFlag::None},
        {Settings::Field::LastSynchroDateTime, "/FTP", "lastSynchroDateTime", ValueKind::DateTime, DefaultKind::Constant, QVariant(QDateTime(QDate(2010, 1, 1), QTime(0, 0, 0), Qt::LocalTime)), KeyFlag::None},
        {Settings::Field::SyncStatus, "/FTP", "syncStatus", ValueKind::Bool, DefaultKind::Constant, QVariant(false), KeyFlag::None},
        {Settings::Field::ScrambleKey, "/FTP", "/ScrambleKey", ValueKind::Int, DefaultKind::Constant, QVariant(kDefaultScrambleKey), KeyFlag::ReadOnly},
        {Settings::Field::DatabaseName, "/Database", "/Name", ValueKind::String, DefaultKind::DatabaseName, QVariant(), KeyFlag::None},
        {Settings::Field::Autorun, "/Autorun", "/Use", ValueKind::Bool, DefaultKind::Constant, QVariant(true), KeyFlag::None},
        {Settings::Field::ViewImageEnable, "/ViewImage", "viewImageEnable", ValueKind::Bool, DefaultKind::Constant, QVariant(false), KeyFlag::None},
        {Settings::Field::ConfigFilesEnable, "/ViewImage", "configFilesEnable", ValueKind::Bool, DefaultKind::Constant, QVariant(false), KeyFlag::None},
        {Settings::Field::DefaultBeginDate, "/ViewImage", "defaultBeginDate", ValueKind::Date, DefaultKind::BeginDate, QVariant(), KeyFlag::None},
        {Settings::Field::DefaultEndDate, "/ViewImage", "defaultEndDate", ValueKind::Date, DefaultKind::Today, QVariant(), KeyFlag::None},
        {Settings::Field::DefaultBeginTime, "/ViewImage", "defaultBeginTime", ValueKind::Time, DefaultKind::Constant, QVariant(QTime(9, 0)), KeyFlag::None},
        {Settings::Field::DefaultEndTime, "/ViewImage", "defaultEndTime", ValueKind::Time, DefaultKind::Constant, QVariant(QTime(23, 0)), KeyFlag::None},
        {Settings::Field::BeginDateFilter, "/ViewImage", "beginDateFilter", ValueKind::Date, DefaultKind::BeginDate, QVariant(), KeyFlag::None},
        {Settings::Field::EndDateFilter, "/ViewImage", "endDateFilter", ValueKind::Date, DefaultKind::Today, QVariant(), KeyFlag::None},
        {Settings::Field::BeginTimeFilter, "/ViewImage", "beginTimeFilter", ValueKind::Time, DefaultKind::Constant, QVariant(QTime(9, 0)), KeyFlag::None},
        {Settings::Field::EndTimeFilter, "/ViewImage", "endTimeFilter", ValueKind::Time, DefaultKind::Constant, QVariant(QTime(23, 0)), KeyFlag::None},
        {Settings::Field::TypeFilter, "/ViewImage", "typeFilter", ValueKind::String, DefaultKind::Constant, QVariant(QStringLiteral("DN")), KeyFlag::None},
        {Settings::Field::CameraFilter, "/ViewImage", "cameraFilter", ValueKind::String, DefaultKind::Constant, QVariant(QStringLiteral("01")), KeyFlag::None},
        {Settings::Field::CameraIndex, "/ViewImage", "cameraIndex", ValueKind::Int, DefaultKind::Constant, QVariant(0), KeyFlag::None},
        {Settings::Field::LoopSwitch, "/ViewImage", "loopSwitch", ValueKind::Bool, DefaultKind::Constant, QVariant(true), KeyFlag::None},
        {Settings::Field::Speed, "/ViewImage", "speed", ValueKind::Int, DefaultKind::Constant, QVariant(9), KeyFlag::None},
        {Settings::Field::Interval, "/ViewImage", "interval", ValueKind::Int, DefaultKind::Constant, QVariant(250), KeyFlag::None},
        {Settings::Field::SearchWord, "/ViewImage", "searchWord", ValueKind::String, DefaultKind::Constant, QVariant(QString()), KeyFlag::None},
        {Settings::Field::ViewImageDir, "/ViewImage", "viewImageDir", ValueKind::String, DefaultKind::ViewImageDir, QVariant(), KeyFlag::None},
        {Settings::Field::LastDir, "/ViewImage", "lastDir", ValueKind::String, DefaultKind::Constant, QVariant(QString()), KeyFlag::None},
        {Settings::Field::LastPath, "/ViewImage", "lastPath", ValueKind::String, DefaultKind::Constant, QVariant(QString()), KeyFlag::None},
        {Settings::Field::DirList, "/ViewImage", "dirList", ValueKind::StringList, DefaultKind::Constant, QVariant(QStringList()), KeyFlag::None},
        {Settings::Field::PathList, "/ViewImage", "pathList", ValueKind::StringList, DefaultKind::Constant, QVariant(QStringList()), KeyFlag::None},
        {Settings::Field::ExceptionPathList, "/ViewImage", "exceptionPathList", ValueKind::StringList, DefaultKind::Constant, QVariant(QStringList(QString())), KeyFlag::None},
        {Settings::Field::ExceptionDirList, "/ViewImage", "exceptionDirList", ValueKind::StringList, DefaultKind::Constant, QVariant(QStringList(QString())), KeyFlag::None},
        {Settings::Field::FolderOwners, "/ViewImage", "folderOwners", ValueKind::StringList, DefaultKind::Constant, QVariant(QStringList()), KeyFlag::None},
        {Settings::Field::Organization, "/Data", "/organization", ValueKind::String, DefaultKind::Constant, QVariant(QString()), KeyFlag::None},
        {Settings::Field::Country, "/Data", "/country", ValueKind::String, DefaultKind::Constant, QVariant(QString()), KeyFlag::None},
        {Settings::Field::Region, "/Data", "/region", ValueKind::String, DefaultKind::Constant, QVariant(QString()), KeyFlag::None},
        {Settings::Field::City, "/Data", "/city", ValueKind::String, DefaultKind::Constant, QVariant(QString()), KeyFlag::None},
        {Settings::Field::Object, "/Data", "/object", ValueKind::String, DefaultKind::Constant, QVariant(QString()), KeyFlag::None},
        {Settings::Field::Subobject, "/Data", "/subobject", ValueKind::String, DefaultKind::Constant, QVariant(QString()), KeyFlag::None},
        {Settings::Field::OrganizationTable, "/Data", "/organizationTable", ValueKind::String, DefaultKind::Constant, QVariant(QString()), KeyFlag::None},
        {Settings::Field::CountryTable, "/Data", "/countryTable", ValueKind::String, DefaultKind::Constant, QVariant(QString()), KeyFlag::None},
        {Settings::Field::RegionTable, "/Data", "/regionTable", ValueKind::String, DefaultKind::Constant, QVariant(QString()), KeyFlag::None},
        {Settings::Field::CityTable, "/Data", "/cityTable", ValueKind::String, DefaultKind::Constant, QVariant(QString()), KeyFlag::None},
        {Settings::Field::ObjectTable, "/Data", "/objectTable", ValueKind::String, DefaultKind::Constant, QVariant(QString()), KeyFlag::None},
        {Settings::Field::SubobjectTable, "/Data", "/subobjectTable", ValueKind::String, DefaultKind::Constant, QVariant(QString()), KeyFlag::None},
        {Settings::Field::OrganizationHistogram, "/Data", "/organizationHistogram", ValueKind::String, DefaultKind::Constant, QVariant(QString()), KeyFlag::None},
        {Settings::Field::CountryHistogram, "/Data", "/countryHistogram", ValueKind::String, DefaultKind::Constant, QVariant(QString()), KeyFlag::None},
        {Settings::Field::RegionHistogram, "/Data", "/regionHistogram", ValueKind::String, DefaultKind::Constant, QVariant(QString()), KeyFlag::None},
        {Settings::Field::CityHistogram, "/Data", "/cityHistogram", ValueKind::String, DefaultKind::Constant, QVariant(QString()), KeyFlag::None},
        {Settings::Field::ObjectHistogram, "/Data", "/objectHistogram", ValueKind::String, DefaultKind::Constant, QVariant(QString()), KeyFlag::None},
        {Settings::Field::SubobjectHistogram, "/Data", "/subobjectHistogram", ValueKind::String, DefaultKind::Constant, QVariant(QString()), KeyFlag::None},
        {Settings::Field::OrganizationAnalytics, "/Data", "/organizationAnalytics", ValueKind::String, DefaultKind::Constant, QVariant(QString()), KeyFlag::None},
        {Settings::Field::CountryAnalytics, "/Data", "/countryAnalytics", ValueKind::String, DefaultKind::Constant, QVariant(QString()), KeyFlag::None},
        {Settings::Field::RegionAnalytics, "/Data", "/regionAnalytics", ValueKind::String, DefaultKind::Constant, QVariant(QString()), KeyFlag::None},
        {Settings::Field::CityAnalytics, "/Data", "/cityAnalytics", ValueKind::String, DefaultKind::Constant, QVariant(QString()), KeyFlag::None},
        {Settings::Field::ObjectAnalytics, "/Data", "/objectAnalytics", ValueKind::String, DefaultKind::Constant, QVariant(QString()), KeyFlag::None},
        {Settings::Field::SubobjectAnalytics, "/Data", "/subobjectAnalytics", ValueKind::String, DefaultKind::Constant, QVariant(QString()), KeyFlag::None},
        {Settings::Field::OrganizationSpectogram, "/Data", "/organizationSpectogram", ValueKind::String, DefaultKind::Constant, QVariant(QString()), KeyFlag::None},
        {Settings::Field::CountrySpectogram, "/Data", "/countrySpectogram", ValueKind::String, DefaultKind::Constant, QVariant(QString()), KeyFlag::None},
        {Settings::Field::RegionSpectogram, "/Data", "/regionSpectogram", ValueKind::String, DefaultKind::Constant, QVariant(QString()), KeyFlag::None},
        {Settings::Field::CitySpectogram, "/Data", "/citySpectogram", ValueKind::String, DefaultKind::Constant, QVariant(QString()), KeyFlag::None},
        {Settings::Field::ObjectSpectogram, "/Data", "/objectSpectogram", ValueKind::String, DefaultKind::Constant, QVariant(QString()), KeyFlag::None},
        {Settings::Field::SubobjectSpectogram, "/Data", "/subobjectSpectogram", ValueKind::String, DefaultKind::Constant, QVariant(QString()), KeyFlag::None},
        {Settings::Field::OrganizationPieChart, "/Data", "/organizationPieChart", ValueKind::String, DefaultKind::Constant, QVariant(QString()), KeyFlag::None},
        {Settings::Field::CountryPieChart, "/Data", "/countryPieChart", ValueKind::String, DefaultKind::Constant, QVariant(QString()), KeyFlag::None},
        {Settings::Field::RegionPieChart, "/Data", "/regionPieChart", ValueKind::String, DefaultKind::Constant, QVariant(QString()), KeyFlag::None},
        {Settings::Field::CityPieChart, "/Data", "/cityPieChart", ValueKind::String, DefaultKind::Constant, QVariant(QString()), KeyFlag::None},
        {Settings::Field::ObjectPieChart, "/Data", "/objectPieChart", ValueKind::String, DefaultKind::Constant, QVariant(QString()), KeyFlag::None},
        {Settings::Field::SubobjectPieChart, "/Data", "/subobjectPieChart", ValueKind::String, DefaultKind::Constant, QVariant(QString()), KeyFlag::None},
        {Settings::Field::DateColumnCheck, "/TableColumn", "/dateColumnCheck", ValueKind::Bool, DefaultKind::Constant, QVariant(true), KeyFlag::ReadOnly},
        {Settings::Field::NameColumnCheck, "/TableColumn", "/nameColumnCheck", ValueKind::Bool, DefaultKind::Constant, QVariant(true), KeyFlag::ReadOnly},
        {Settings::Field::InputColumnCheck, "/TableColumn", "/inputColumnCheck", ValueKind::Bool, DefaultKind::Constant, QVariant(true), KeyFlag::None},
        {Settings::Field::OutputColumnCheck, "/TableColumn", "/outputColumnCheck", ValueKind::Bool, DefaultKind::Constant, QVariant(true), KeyFlag::None},
        {Settings::Field::AvgColumnCheck, "/TableColumn", "/avgColumnCheck", ValueKind::Bool, DefaultKind::Constant, QVariant(true), KeyFlag::None},
        {Settings::Field::InputChangeColumnCheck, "/TableColumn", "/inputChangeColumnCheck", ValueKind::Bool, DefaultKind::Constant, QVariant(true), KeyFlag::None},
        {Settings::Field::OutputChangeColumnCheck, "/TableColumn", "/outputChangeColumnCheck", ValueKind::Bool, DefaultKind::Constant, QVariant(true), KeyFlag::None},
        {Settings::Field::AvgChangeColumnCheck, "/TableColumn", "/avgChangeColumnCheck", ValueKind::Bool, DefaultKind::Constant, QVariant(true), KeyFlag::None},
        {Settings::Field::CashColumnCheck, "/TableColumn", "/cashColumnCheck", ValueKind::Bool, DefaultKind::Constant, QVariant(true), KeyFlag::None},
        {Settings::Field::SumCheckColumnCheck, "/TableColumn", "/sumCheckColumnCheck", ValueKind::Bool, DefaultKind::Constant, QVariant(true), KeyFlag::None},
        {Settings::Field::AvgCheckColumnCheck, "/TableColumn", "/avgCheckColumnCheck", ValueKind::Bool, DefaultKind::Constant, QVariant(true), KeyFlag::None},
        {Settings::Field::PercentBuyersColumnCheck, "/TableColumn", "/percentBuyersColumnCheck", ValueKind::Bool, DefaultKind::Constant, QVariant(true), KeyFlag::None},
        {Settings::Field::SsfColumnCheck, "/TableColumn", "/ssfColumnCheck", ValueKind::Bool, DefaultKind::Constant, QVariant(true), KeyFlag::None},
        {Settings::Field::VeColumnCheck, "/TableColumn", "/veColumnCheck", ValueKind::Bool, DefaultKind::Constant, QVariant(true), KeyFlag::None},
        {Settings::Field::BeColumnCheck, "/TableColumn", "/beColumnCheck", ValueKind::Bool, DefaultKind::Constant, QVariant(true), KeyFlag::None},
        {Settings::Field::MarketingColumnCheck, "/TableColumn", "/marketingColumnCheck", ValueKind::Bool, DefaultKind::Constant, QVariant(true), KeyFlag::None},
        {Settings::Field::MVisitorsColumnCheck, "/TableColumn", "/mVisitorsColumnCheck", ValueKind::Bool, DefaultKind::Constant, QVariant(true), KeyFlag::None},
        {Settings::Field::MBuyersColumnCheck, "/TableColumn", "/mBuyersColumnCheck", ValueKind::Bool, DefaultKind::Constant, QVariant(true), KeyFlag::None},
        {Settings::Field::EffectMarketingColumnCheck, "/TableColumn", "/effectMarketingColumnCheck", ValueKind::Bool, DefaultKind::Constant, QVariant(true), KeyFlag::None},
        {Settings::Field::CommentColumnCheck, "/TableColumn", "/commentColumnCheck", ValueKind::Bool, DefaultKind::Constant, QVariant(true), KeyFlag::None},
        {Settings::Field::Language, "/System", "/language", ValueKind::Int, DefaultKind::Constant, QVariant(0), KeyFlag::None},
        {Settings::Field::TypeOfGraph, "/System", "/typeOfGraph", ValueKind::Int, DefaultKind::Constant, QVariant(0), KeyFlag::None},
        {Settings::Field::TypeOfGraphAnalytics, "/System", "/typeOfGraphAnalytics", ValueKind::Int, DefaultKind::Constant, QVariant(0), KeyFlag::None},
        {Settings::Field::ModeEnter, "/System", "/modeEnter", ValueKind::Int, DefaultKind::Constant, QVariant(1), KeyFlag::None},
        {Settings::Field::CheckVersion, "/System", "/checkVersion", ValueKind::Bool, DefaultKind::Constant, QVariant(true), KeyFlag::None},
        {Settings::Field::BackgroundColor, "/System", "/backgroundColor", ValueKind::String, DefaultKind::Constant, QVariant(QStringLiteral("#6389AE")), KeyFlag::None},
        {Settings::Field::ShowBlock, "/System", "/showBlock", ValueKind::Bool, DefaultKind::Constant, QVariant(false), KeyFlag::None},
        {Settings::Field::ShowMarkerGraph, "/System", "/showMarkerGraph", ValueKind::Bool, DefaultKind::Constant, QVariant(false), KeyFlag::None},
        {Settings::Field::ShowMarkerHist, "/System", "/showMarkerHist", ValueKind::Bool, DefaultKind::Constant, QVariant(false), KeyFlag::None},
        {Settings::Field::ShowMarkerSpect, "/System", "/showMarkerSpect", ValueKind::Bool, DefaultKind::Constant, QVariant(false), KeyFlag::None},
        {Settings::Field::ShowMarkerPie, "/System", "/showMarkerPie", ValueKind::Bool, DefaultKind::Constant, QVariant(false), KeyFlag::None},
        {Settings::Field::TabGraph, "/System", "/tabGraph", ValueKind::Int, DefaultKind::Constant, QVariant(0), KeyFlag::None},
        {Settings::Field::TabHistogram, "/System", "/tabHistogram", ValueKind::Int, DefaultKind::Constant, QVariant(1), KeyFlag::None},
        {Settings::Field::TabTable, "/System", "/tabTable", ValueKind::Int, DefaultKind::Constant, QVariant(2), KeyFlag::None},
        {Settings::Field::TabAnalytics, "/System", "/tabAnalytics", ValueKind::Int, DefaultKind::Constant, QVariant(3), KeyFlag::None},
        {Settings::Field::TabSpectogram, "/System", "/tabSpectogram", ValueKind::Int, DefaultKind::Constant, QVariant(4), KeyFlag::None},
        {Settings::Field::TabPieChart, "/System", "/tabPieChart", ValueKind::Int, DefaultKind::Constant, QVariant(5), KeyFlag::None},
        {Settings::Field::TabViewImage, "/System", "/tabViewImage", ValueKind::Int, DefaultKind::Constant, QVariant(6), KeyFlag::None},
        {Settings::Field::DisplayDataFor, "/System", "/displayDataFor", ValueKind::Int, DefaultKind::Constant, QVariant(7), KeyFlag::None},
        {Settings::Field::NoticeDevice, "/System", "/noticeDevice", ValueKind::Bool, DefaultKind::Constant, QVariant(true), KeyFlag::None},
        {Settings::Field::ReportPath, "/System", "/reportPath", ValueKind::String, DefaultKind::ReportPath, QVariant(), KeyFlag::None},
        {Settings::Field::AmountLostDay, "/System", "/amountLostDay", ValueKind::Int, DefaultKind::Constant, QVariant(5), KeyFlag::None},
        {Settings::Field::ExportEnable, "/Export", "/enable", ValueKind::Bool, DefaultKind::Constant, QVariant(false), KeyFlag::None},
        {Settings::Field::ExportDateFormat, "/Export", "/dateFormat", ValueKind::Int, DefaultKind::Constant, QVariant(3), KeyFlag::None},
        {Settings::Field::ExportPath, "/Export", "/path", ValueKind::String, DefaultKind::ExportPath, QVariant(), KeyFlag::None},
        {Settings::Field::ExportUploadInterval, "/Export", "/uploadInterval", ValueKind::Int, DefaultKind::Constant, QVariant(60), KeyFlag::None},
        {Settings::Field::ExportOrganizationEnable, "/Export", "/organizationEnable", ValueKind::Bool, DefaultKind::Constant, QVariant(false), KeyFlag::None},
        {Settings::Field::ExportCountryEnable, "/Export", "/countryEnable", ValueKind::Bool, DefaultKind::Constant, QVariant(false), KeyFlag::None},
        {Settings::Field::ExportRegionEnable, "/Export", "/regionEnable", ValueKind::Bool, DefaultKind::Constant, QVariant(false), KeyFlag::None},
        {Settings::Field::ExportCityEnable, "/Export", "/cityEnable", ValueKind::Bool, DefaultKind::Constant, QVariant(false), KeyFlag::None},
        {Settings::Field::ExportObjectEnable, "/Export", "/objectEnable", ValueKind::Bool, DefaultKind::Constant, QVariant(true), KeyFlag::None},
        {Settings::Field::ExportSubobjectEnable, "/Export", "/subobjectEnable", ValueKind::Bool, DefaultKind::Constant, QVariant(true), KeyFlag::None},
    };
    return table;
}

// Turns a read or default value into the row's type with QVariant's own conversions; text that
// does not convert gives that type's empty value, e.g. the text "x" read for an Int row gives 0.
QVariant converted(const QVariant &value, ValueKind kind)
{
    switch (kind) {
    case ValueKind::String: return value.toString();
    case ValueKind::Int: return value.toInt();
    case ValueKind::Bool: return value.toBool();
    case ValueKind::DateTime: return value.toDateTime();
    case ValueKind::Date: return value.value<QDate>();
    case ValueKind::Time: return value.toTime();
    case ValueKind::StringList: return value.toStringList();
    }
    // Reached only when kind holds a value outside the enumerators; the result is an invalid
    // QVariant.
    return QVariant();
}

// The value a field holds before any load: a null QVariant converted to the row type, which gives
// 0 for Int, false for Bool, a null string, an invalid date or time, or an empty list.
QVariant emptyValue(ValueKind kind)
{
    return converted(QVariant(), kind);
}

// Linear search of the table; null for a field without a row. Used only by setValueAndStore() in
// this file.
const KeyEntry *specOf(Settings::Field field)
{
    for (const KeyEntry &entry : keyTable()) {
        if (entry.field == field)
            return &entry;
    }
    return nullptr;
}

// Creates the record before the entry point runs.
Settings *const s_createdAtStart = Settings::instance();

} // namespace

// Returns the single record. The function-local static is created exactly once, on the first call
// from any thread; s_createdAtStart makes that call during static initialisation.
Settings *Settings::instance()
{
    // Never deleted: threads may still read settings while the process ends.
    static Settings *const settings = new Settings;
    return settings;
}

// m_values is indexed by int(field). Each table row gets its type's empty value, so fieldValue()
// returns a value of the right type even before load().
Settings::Settings()
{
    // Texts, dates and lists start null or empty; numbers and flags get their values at the
    // first load.
    for (const KeyEntry &entry : keyTable())
        m_values[int(entry.field)] = emptyValue(entry.kind);
    // CsvDateFrom and CsvDateTo have no table row: they live only in memory, are never read from
    // or written to the store, and start as invalid date-times.
    m_values[int(Field::CsvDateFrom)] = QDateTime();
    m_values[int(Field::CsvDateTo)] = QDateTime();
}

// Worked out on each call from the application's current organization and application names, so
// load and save use whatever names are set when they run.
QString Settings::storeFileName() const
{
    return SettingsPlatform::storeFilePath(QCoreApplication::organizationName(),
                                           QCoreApplication::applicationName());
}

// On the first load every row is read from the store and all changed marks are cleared afterwards,
// so a setValue() made before the first load is overwritten. On a later load a row marked changed
// keeps its memory value, so reloading does not drop an unsaved edit. A key missing from the store
// gets its row default, and every value passes through converted().
void Settings::load()
{
    // Held for the whole pass so no reader sees a half-loaded record.
    QMutexLocker locker(&m_mutex);
    // Const: a load only reads from the store.
    const QSettings store(storeFileName(), QSettings::IniFormat);

    // The default image dates span the display span as the store holds it.
    const int span = store.value(QStringLiteral("/System/displayDataFor"), 7).toInt();
    // The span comes from the store, not from m_values, so an unsaved change of DisplayDataFor
    // does not move these defaults until it is saved.
    const QDate today = QDate::currentDate();
    // Begin date and today span `span` days counting both ends: with today the 10th of a month, a
    // span of 7 gives the 4th; a span of 1 gives today itself.
    const QDate beginDate = today.addDays(1 - span);

    for (const KeyEntry &entry : keyTable()) {
        const int index = int(entry.field);
        if (m_loaded && m_changed.test(size_t(index)))
            continue;   // changed in memory and not saved yet: the record's value wins
        // The switch runs for every row, so computed defaults call the platform helpers on each
        // load even when the store has the key and the fallback goes unused.
        QVariant fallback;
        switch (entry.defaultKind) {
        case DefaultKind::Constant: fallback = entry.defaultValue; break;
        case DefaultKind::BeginDate: fallback = beginDate; break;
        case DefaultKind::Today: fallback = today; break;
        case DefaultKind::DatabaseName: fallback = SettingsPlatform::defaultDatabaseName(); break;
        case DefaultKind::ReportPath: fallback = SettingsPlatform::defaultReportPath(); break;
        case DefaultKind::ExportPath: fallback = SettingsPlatform::defaultExportPath(); break;
        case DefaultKind::ViewImageDir: fallback = SettingsPlatform::defaultViewImageDir(); break;
        }
        // Gives "/FTP//Host" for a key with its own slash and "/FTP/lastSynchroDateTime" for one
        // without; QSettings collapses repeated slashes and drops the leading one, so both
        // spellings name the same INI key, as "/System/displayDataFor" above does.
        const QString key = QLatin1String(entry.group) + QLatin1Char('/') + QLatin1String(entry.key);
        // store.value() gives the fallback only for a missing key; a present key with text that
        // does not convert ends up as the type's empty value, not as the default.
        m_values[index] = converted(store.value(key, fallback), entry.kind);
        // A period under one minute would start one synchronisation after the other without
        // a pause: it is read as the default period.
        if (entry.field == Field::TimeSynchronization && m_values[index].toInt() < 1)
            m_values[index] = entry.defaultValue;
    }
    // Only the first load clears the marks, since every value was just read from the store. A
    // later load leaves them alone, so rows it skipped stay marked for the next save.
    if (!m_loaded) {
        m_changed.reset();
        m_loaded = true;
    }
}

// Writes the whole record under the lock. False when the store reported an error; the changed
// marks then stay set and the store's earlier values are put back.
bool Settings::save()
{
    QMutexLocker locker(&m_mutex);
    return saveLocked();
}

namespace {

// A key's value as the store holds it, or an invalid value when it holds none.
QVariant storedValue(const QSettings &store, const QString &key)
{
    return store.contains(key) ? store.value(key) : QVariant();
}

// Puts back what the store held before values it could not take: the settings library keeps
// values it failed to write for every later reader of the same file in this process, and
// writes them with the next save of any key. Put back, they are the file's own again.
void putBack(QSettings &store, const std::vector<std::pair<QString, QVariant>> &before)
{
    // Each pair is a key and what the store held before; an invalid earlier value means the key
    // did not exist, so it is removed rather than written back.
    for (const auto &entry : before) {
        if (entry.second.isValid())
            store.setValue(entry.first, entry.second);
        else
            store.remove(entry.first);
    }
}

} // namespace

// Caller holds m_mutex. Writes every row that is not ReadOnly, changed or not, so a save also adds
// keys the file lacked, with the current values.
bool Settings::saveLocked()
{
    const QString path = storeFileName();
    // Called on the path before QSettings opens it and again after sync(), since sync() may create
    // or rewrite the file.
    SettingsPlatform::secureStoreFile(path);
    QSettings store(path, QSettings::IniFormat);
    // Each written key with its earlier stored value, for putBack() when the write fails; at most
    // one pair per row, hence the reserve.
    std::vector<std::pair<QString, QVariant>> before;
    before.reserve(keyTable().size());
    for (const KeyEntry &entry : keyTable()) {
        if (entry.flag == KeyFlag::ReadOnly)
            continue;
        const QString key = QLatin1String(entry.group) + QLatin1Char('/') + QLatin1String(entry.key);
        before.emplace_back(key, storedValue(store, key));
        store.setValue(key, m_values[int(entry.field)]);
    }
    // sync() writes to disk and sets status(); a write error shows only after it, so the status
    // check must come after it.
    store.sync();
    SettingsPlatform::secureStoreFile(path);
    // Only a store that took the values may forget which ones were changed; otherwise the
    // next load would replace them with the old stored ones.
    if (store.status() != QSettings::NoError) {
        putBack(store, before);
        // Memory values and their marks stay as they are, so a later save tries again with them.
        return false;
    }
    // Clears every mark, including those of rows without a table entry such as CsvDateFrom and of
    // ReadOnly rows.
    m_changed.reset();
    return true;
}

// Copies the seven image-register fields out of m_values; caller holds m_mutex. A change function
// works on the copy, so the record changes only once it accepts.
Settings::ImageRegister Settings::registerLocked() const
{
    ImageRegister reg;
    reg.lastDir = m_values[int(Field::LastDir)].toString();
    reg.lastPath = m_values[int(Field::LastPath)].toString();
    reg.dirList = m_values[int(Field::DirList)].toStringList();
    reg.pathList = m_values[int(Field::PathList)].toStringList();
    reg.exceptionDirList = m_values[int(Field::ExceptionDirList)].toStringList();
    reg.exceptionPathList = m_values[int(Field::ExceptionPathList)].toStringList();
    reg.folderOwners = m_values[int(Field::FolderOwners)].toStringList();
    return reg;
}

// Writes the register back field by field and marks only the fields whose value differs, by the
// same rule as setValue(); caller holds m_mutex.
void Settings::setRegisterLocked(const ImageRegister &reg)
{
    const auto store = [this](Field field, const QVariant &value) {
        QVariant &current = m_values[int(field)];
        // A value that compares equal but differs in isNull() still counts as a change.
        if (current == value && current.isNull() == value.isNull())
            return;
        current = value;
        m_changed.set(size_t(field));
    };
    store(Field::LastDir, reg.lastDir);
    store(Field::LastPath, reg.lastPath);
    store(Field::DirList, reg.dirList);
    store(Field::PathList, reg.pathList);
    store(Field::ExceptionDirList, reg.exceptionDirList);
    store(Field::ExceptionPathList, reg.exceptionPathList);
    store(Field::FolderOwners, reg.folderOwners);
}

// Runs change on a copy under the lock, so no other thread sees a half-made change; when change
// returns false nothing is written. With saveStore the whole record is saved, but the result of
// that save is not returned: true only says change accepted. writeImageRegister() reports the
// save.
bool Settings::updateImageRegister(const std::function<bool(ImageRegister &)> &change, bool saveStore)
{
    QMutexLocker locker(&m_mutex);
    ImageRegister reg = registerLocked();
    if (!change(reg))
        return false;
    setRegisterLocked(reg);
    if (saveStore)
        saveLocked();
    return true;
}

// Always saves after an accepted change and reports how: Unchanged when change declines, Saved
// when the store took the whole record, NotSaved otherwise, with memory then back to the register
// as it was before the call.
Settings::RegisterWrite Settings::writeImageRegister(const std::function<bool(ImageRegister &)> &change)
{
    QMutexLocker locker(&m_mutex);
    const ImageRegister before = registerLocked();
    // Copied before setRegisterLocked() sets new marks, so a failed save can restore each register
    // mark exactly; a field that was already changed and unsaved before the call stays marked.
    const std::bitset<kFieldCount> changedBefore = m_changed;
    ImageRegister reg = before;
    if (!change(reg))
        return RegisterWrite::Unchanged;
    setRegisterLocked(reg);
    if (saveLocked())
        return RegisterWrite::Saved;
    // Not in the store: nothing may find it in memory either.
    setRegisterLocked(before);
    // setRegisterLocked(before) marks every field it restores; this loop replaces those marks with
    // the ones held before the call. Marks on other fields stay as saveLocked() left them.
    for (Field field : { Field::LastDir, Field::LastPath, Field::DirList, Field::PathList,
                         Field::ExceptionDirList, Field::ExceptionPathList, Field::FolderOwners })
        m_changed.set(size_t(field), changedBefore.test(size_t(field)));
    return RegisterWrite::NotSaved;
}

// Returns a copy taken under the lock; it can be out of date as soon as the lock is released.
QVariant Settings::fieldValue(Field field) const
{
    QMutexLocker locker(&m_mutex);
    return m_values[int(field)];
}

// Changes memory only and marks the field, so it reaches the store at the next save(), and a later
// load() keeps it. Setting an equal value leaves the mark as it was.
void Settings::setValue(Field field, const QVariant &value)
{
    QMutexLocker locker(&m_mutex);
    QVariant &current = m_values[int(field)];
    if (current == value && current.isNull() == value.isNull())
        return;
    current = value;
    m_changed.set(size_t(field));
}

// Writes one field to memory and straight to the store under the lock, without waiting for save().
// Unlike setValue() it does not compare values first, and it writes the key even for a ReadOnly
// row. For a field with no table row only the memory value changes, and its mark is untouched.
void Settings::setValueAndStore(Field field, const QVariant &value)
{
    QMutexLocker locker(&m_mutex);
    m_values[int(field)] = value;
    const KeyEntry *entry = specOf(field);
    if (!entry)
        return;
    const QString path = storeFileName();
    SettingsPlatform::secureStoreFile(path);
    QSettings store(path, QSettings::IniFormat);
    const QString key = QLatin1String(entry->group) + QLatin1Char('/') + QLatin1String(entry->key);
    // The earlier stored value, or invalid when the key was absent, so a failed write can be
    // undone in the file.
    const QVariant before = storedValue(store, key);
    store.setValue(key, value);
    store.sync();
    SettingsPlatform::secureStoreFile(path);
    // On success store and memory agree, so only this field's mark is cleared. On failure memory
    // keeps the new value and the mark makes the next save() try again.
    if (store.status() == QSettings::NoError) {
        m_changed.reset(size_t(field));
    } else {
        putBack(store, { { key, before } });
        m_changed.set(size_t(field));
    }
}

void Settings::setAutorun(bool value)
{
    // setValue() returns early for an equal value, but the autorun entry below is still written.
    setValue(Field::Autorun, value);
    // The entry follows at once; the flag itself reaches the store with the next save.
    SettingsPlatform::setAutorunEntry(QCoreApplication::applicationName(),
                                      QCoreApplication::applicationFilePath(), value);
}

// Directory part of the current database name; see databaseDirOf().
QString Settings::databaseDir() const
{
    return databaseDirOf(databaseName());
}

// Cuts the name at its last native separator, the one QDir::separator() gives for the platform.
// Example where that is '/': "/data/base.db" has it at 5 and gives "/data"; "/base.db" (at 0),
// "base.db" (none, -1) and an empty name all give an empty string.
QString Settings::databaseDirOf(const QString &name)
{
    const int separator = name.lastIndexOf(QDir::separator());
    if (separator < 1)
        return QString();
    return name.left(separator);
}

// save() never writes the ScrambleKey row, so only the store's contents or setValueAndStore() set
// it. A value outside 1-255, or text that is not a number (read as 0), gives the default.
quint8 Settings::scrambleKey() const
{
    const int key = fieldValue(Field::ScrambleKey).toInt();
    return quint8(key >= 1 && key <= 255 ? key : kDefaultScrambleKey);
}

// Each UTF-8 byte of text is XOR-ed with the key and the bytes are written as Base64. Base64 is
// plain ASCII, so fromLatin1 keeps every character. Three bytes become four characters: "abc"
// gives four, an empty text an empty string. decode() gives the text back only under the same key.
QString Settings::encode(const QString &text) const
{
    const quint8 key = scrambleKey();
    QByteArray bytes = text.toUtf8();
    for (char &byte : bytes)
        byte = char(quint8(byte) ^ key);
    return QString::fromLatin1(bytes.toBase64());
}

// Reverses encode(): Base64 back to bytes, then the same XOR, which undoes itself because x ^ k ^
// k equals x, then UTF-8 to text. Text encoded under another key comes back as other bytes, and
// bytes that are not valid UTF-8 become replacement characters.
QString Settings::decode(const QString &text) const
{
    const quint8 key = scrambleKey();
    QByteArray bytes = QByteArray::fromBase64(text.toLatin1());
    for (char &byte : bytes)
        byte = char(quint8(byte) ^ key);
    return QString::fromUtf8(bytes);
}
