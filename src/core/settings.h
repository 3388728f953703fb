#pragma once

#include <QDate>
#include <QDateTime>
#include <QMutex>
#include <QString>
#include <QMetaType>
#include <QStringList>
#include <QTime>
#include <QVariant>

#include <bitset>
#include <functional>

// The program's one settings record, shared by every thread for the whole run.
//
// load() fills it from the INI store and save() writes it back; every field has one getter and
// one setter, and one mutex guards every access, so getters always return consistent copies.
// A load after the first keeps every field that was changed in memory and not yet saved, so
// components that reload the store never discard another component's unsaved change.
// The FTP host, login and password are kept scrambled in the record and in the store; their
// getters return the clear text.
class Settings
{
public:
    // Curve style of the line graph and the analytics plot, stored as its integer value.
    enum GraphType {
        InterpolatedGraph = 0,
        LinearGraph = 1
    };

    // Every field of the record, in declaration order. All but the last two have one key in
    // the store.
    enum class Field {
        FtpHost,
        FtpPort,
        FtpPassword,
        FtpLogin,
        FtpUse,
        TimeSynchronization,
        DownloadRange,
        LastSynchroDateTime,
        SyncStatus,
        ScrambleKey,
        DatabaseName,
        Autorun,
        ViewImageEnable,
        ConfigFilesEnable,
        DefaultBeginDate,
        DefaultEndDate,
        DefaultBeginTime,
        DefaultEndTime,
        BeginDateFilter,
        EndDateFilter,
        BeginTimeFilter,
        EndTimeFilter,
        TypeFilter,
        CameraFilter,
        CameraIndex,
        LoopSwitch,
        Speed,
        Interval,
        SearchWord,
        ViewImageDir,
        LastDir,
        LastPath,
        DirList,
        PathList,
        ExceptionPathList,
        ExceptionDirList,
        FolderOwners,
        Organization,
        Country,
        Region,
        City,
        Object,
        Subobject,
        OrganizationTable,
        CountryTable,
        RegionTable,
        CityTable,
        ObjectTable,
        SubobjectTable,
        OrganizationHistogram,
        CountryHistogram,
        RegionHistogram,
        CityHistogram,
        ObjectHistogram,
        SubobjectHistogram,
        OrganizationAnalytics,
        CountryAnalytics,
        RegionAnalytics,
        CityAnalytics,
        ObjectAnalytics,
        SubobjectAnalytics,
        OrganizationSpectogram,
        CountrySpectogram,
        RegionSpectogram,
        CitySpectogram,
        ObjectSpectogram,
        SubobjectSpectogram,
        OrganizationPieChart,
        CountryPieChart,
        RegionPieChart,
        CityPieChart,
        ObjectPieChart,
        SubobjectPieChart,
        DateColumnCheck,
        NameColumnCheck,
        InputColumnCheck,
        OutputColumnCheck,
        AvgColumnCheck,
        InputChangeColumnCheck,
        OutputChangeColumnCheck,
        AvgChangeColumnCheck,
        CashColumnCheck,
        SumCheckColumnCheck,
        AvgCheckColumnCheck,
        PercentBuyersColumnCheck,
        SsfColumnCheck,
        VeColumnCheck,
        BeColumnCheck,
        MarketingColumnCheck,
        MVisitorsColumnCheck,
        MBuyersColumnCheck,
        EffectMarketingColumnCheck,
        CommentColumnCheck,
        Language,
        TypeOfGraph,
        TypeOfGraphAnalytics,
        ModeEnter,
        CheckVersion,
        BackgroundColor,
        ShowBlock,
        ShowMarkerGraph,
        ShowMarkerHist,
        ShowMarkerSpect,
        ShowMarkerPie,
        TabGraph,
        TabHistogram,
        TabTable,
        TabAnalytics,
        TabSpectogram,
        TabPieChart,
        TabViewImage,
        DisplayDataFor,
        NoticeDevice,
        ReportPath,
        AmountLostDay,
        ExportEnable,
        ExportDateFormat,
        ExportPath,
        ExportUploadInterval,
        ExportOrganizationEnable,
        ExportCountryEnable,
        ExportRegionEnable,
        ExportCityEnable,
        ExportObjectEnable,
        ExportSubobjectEnable,
        CsvDateFrom,
        CsvDateTo,
        Count
    };

    // The register of local image directories: the "/ViewImage" keys that the image mirror,
    // the register rebuild, the settings dialog and the viewer tab read and change together.
    struct ImageRegister
    {
        QString lastDir;
        QString lastPath;
        QStringList dirList;
        QStringList pathList;
        QStringList exceptionDirList;
        QStringList exceptionPathList;
        // The image mirror's folder map: which server folder each mirrored folder whose name
        // is not plain text belongs to, "<the server name's bytes in hexadecimal>\t<the local
        // folder>" and optional marks, the folder relative to the image folder (absolute where
        // it lies elsewhere). ImageFolderMap writes and reads it.
        QStringList folderOwners;
    };

    static Settings *instance();

    Settings(const Settings &) = delete;
    Settings &operator=(const Settings &) = delete;

    // Re-reads every stored field; fields changed in memory since the last save are kept
    // (except on the very first load, which reads everything).
    void load();
    // Writes every stored field to the store (the date and name column flags are only read).
    // False when the store could not be written (a read-only folder, a full disk); the record
    // keeps its values and they count as unsaved, so a later save writes them again.
    bool save();

    // One read-modify-write of the image directory register under the record's lock: `change`
    // gets a copy of the register; when it returns true, the copy replaces the register and,
    // when `saveStore` is set, the whole record is written to the store before the lock is
    // released. No other thread reads or writes any setting meanwhile, so two writers of the
    // register (the mirror in the synchronisation thread, the rebuild or the viewer in the GUI
    // thread) never interleave. `change` must not call back into Settings, and signals that
    // reach other code are emitted after this call returns. Returns what `change` returned.
    bool updateImageRegister(const std::function<bool(ImageRegister &)> &change, bool saveStore = true);

    // The outcome of writeImageRegister().
    enum class RegisterWrite { Unchanged, Saved, NotSaved };
    // The same read-modify-write for a change that nothing may rely on before it is in the
    // store (the owners of mirrored folders, written before the folders change): the whole
    // record is saved, and when the store cannot take it the register in memory goes back to
    // what it was. Unchanged when `change` returned false.
    RegisterWrite writeImageRegister(const std::function<bool(ImageRegister &)> &change);

    // Directory part of databaseName(): the text before its last native separator, or an
    // empty text when there is no separator after the first character.
    QString databaseDir() const;
    // The same directory part of any database file name.
    static QString databaseDirOf(const QString &databaseName);

    // Credential scrambling: UTF-8 bytes XOR the scramble key, then Base64.
    QString encode(const QString &text) const;
    QString decode(const QString &text) const;
    // The byte the credentials are scrambled with: "/FTP/ScrambleKey" when the store holds
    // one from 1 to 255, otherwise the built-in default. Read from the store, never written.
    quint8 scrambleKey() const;

    // Path of the INI file that holds the store.
    QString storeFileName() const;

    // Group /FTP
    QString ftpHost() const { return decode(fieldValue(Field::FtpHost).toString()); }
    void setFtpHost(const QString &value) { setValue(Field::FtpHost, encode(value)); }
    QString ftpPort() const { return fieldValue(Field::FtpPort).toString(); }
    void setFtpPort(const QString &value) { setValue(Field::FtpPort, value); }
    QString ftpPassword() const { return decode(fieldValue(Field::FtpPassword).toString()); }
    void setFtpPassword(const QString &value) { setValue(Field::FtpPassword, encode(value)); }
    QString ftpLogin() const { return decode(fieldValue(Field::FtpLogin).toString()); }
    void setFtpLogin(const QString &value) { setValue(Field::FtpLogin, encode(value)); }
    bool ftpUse() const { return fieldValue(Field::FtpUse).toBool(); }
    void setFtpUse(bool value) { setValue(Field::FtpUse, value); }
    int timeSynchronization() const { return fieldValue(Field::TimeSynchronization).toInt(); }
    void setTimeSynchronization(int value) { setValue(Field::TimeSynchronization, value); }
    int downloadRange() const { return fieldValue(Field::DownloadRange).toInt(); }
    void setDownloadRange(int value) { setValue(Field::DownloadRange, value); }
    QDateTime lastSynchroDateTime() const { return fieldValue(Field::LastSynchroDateTime).toDateTime(); }
    void setLastSynchroDateTime(const QDateTime &value) { setValueAndStore(Field::LastSynchroDateTime, value); }
    bool syncStatus() const { return fieldValue(Field::SyncStatus).toBool(); }
    void setSyncStatus(bool value) { setValueAndStore(Field::SyncStatus, value); }

    // Group /Database
    QString databaseName() const { return fieldValue(Field::DatabaseName).toString(); }
    void setDatabaseName(const QString &value) { setValue(Field::DatabaseName, value); }

    // Group /Autorun
    bool autorun() const { return fieldValue(Field::Autorun).toBool(); }
    void setAutorun(bool value);

    // Group /ViewImage
    bool viewImageEnable() const { return fieldValue(Field::ViewImageEnable).toBool(); }
    void setViewImageEnable(bool value) { setValue(Field::ViewImageEnable, value); }
    bool configFilesEnable() const { return fieldValue(Field::ConfigFilesEnable).toBool(); }
    void setConfigFilesEnable(bool value) { setValue(Field::ConfigFilesEnable, value); }
    QDate defaultBeginDate() const { return fieldValue(Field::DefaultBeginDate).toDate(); }
    void setDefaultBeginDate(QDate value) { setValue(Field::DefaultBeginDate, value); }
    QDate defaultEndDate() const { return fieldValue(Field::DefaultEndDate).toDate(); }
    void setDefaultEndDate(QDate value) { setValue(Field::DefaultEndDate, value); }
    QTime defaultBeginTime() const { return fieldValue(Field::DefaultBeginTime).toTime(); }
    void setDefaultBeginTime(QTime value) { setValue(Field::DefaultBeginTime, value); }
    QTime defaultEndTime() const { return fieldValue(Field::DefaultEndTime).toTime(); }
    void setDefaultEndTime(QTime value) { setValue(Field::DefaultEndTime, value); }
    QDate beginDateFilter() const { return fieldValue(Field::BeginDateFilter).toDate(); }
    void setBeginDateFilter(QDate value) { setValue(Field::BeginDateFilter, value); }
    QDate endDateFilter() const { return fieldValue(Field::EndDateFilter).toDate(); }
    void setEndDateFilter(QDate value) { setValue(Field::EndDateFilter, value); }
    QTime beginTimeFilter() const { return fieldValue(Field::BeginTimeFilter).toTime(); }
    void setBeginTimeFilter(QTime value) { setValue(Field::BeginTimeFilter, value); }
    QTime endTimeFilter() const { return fieldValue(Field::EndTimeFilter).toTime(); }
    void setEndTimeFilter(QTime value) { setValue(Field::EndTimeFilter, value); }
    QString typeFilter() const { return fieldValue(Field::TypeFilter).toString(); }
    void setTypeFilter(const QString &value) { setValue(Field::TypeFilter, value); }
    QString cameraFilter() const { return fieldValue(Field::CameraFilter).toString(); }
    void setCameraFilter(const QString &value) { setValue(Field::CameraFilter, value); }
    int cameraIndex() const { return fieldValue(Field::CameraIndex).toInt(); }
    void setCameraIndex(int value) { setValue(Field::CameraIndex, value); }
    bool loopSwitch() const { return fieldValue(Field::LoopSwitch).toBool(); }
    void setLoopSwitch(bool value) { setValue(Field::LoopSwitch, value); }
    int speed() const { return fieldValue(Field::Speed).toInt(); }
    void setSpeed(int value) { setValue(Field::Speed, value); }
    int interval() const { return fieldValue(Field::Interval).toInt(); }
    void setInterval(int value) { setValue(Field::Interval, value); }
    QString searchWord() const { return fieldValue(Field::SearchWord).toString(); }
    void setSearchWord(const QString &value) { setValue(Field::SearchWord, value); }
    QString viewImageDir() const { return fieldValue(Field::ViewImageDir).toString(); }
    void setViewImageDir(const QString &value) { setValue(Field::ViewImageDir, value); }
    QString lastDir() const { return fieldValue(Field::LastDir).toString(); }
    void setLastDir(const QString &value) { setValue(Field::LastDir, value); }
    QString lastPath() const { return fieldValue(Field::LastPath).toString(); }
    void setLastPath(const QString &value) { setValue(Field::LastPath, value); }
    QStringList dirList() const { return fieldValue(Field::DirList).toStringList(); }
    void setDirList(const QStringList &value) { setValue(Field::DirList, value); }
    QStringList pathList() const { return fieldValue(Field::PathList).toStringList(); }
    void setPathList(const QStringList &value) { setValue(Field::PathList, value); }
    QStringList exceptionPathList() const { return fieldValue(Field::ExceptionPathList).toStringList(); }
    void setExceptionPathList(const QStringList &value) { setValue(Field::ExceptionPathList, value); }
    QStringList exceptionDirList() const { return fieldValue(Field::ExceptionDirList).toStringList(); }
    void setExceptionDirList(const QStringList &value) { setValue(Field::ExceptionDirList, value); }
    QStringList folderOwners() const { return fieldValue(Field::FolderOwners).toStringList(); }
    void setFolderOwners(const QStringList &value) { setValue(Field::FolderOwners, value); }

    // Group /Data
    QString organization() const { return fieldValue(Field::Organization).toString(); }
    void setOrganization(const QString &value) { setValue(Field::Organization, value); }
    QString country() const { return fieldValue(Field::Country).toString(); }
    void setCountry(const QString &value) { setValue(Field::Country, value); }
    QString region() const { return fieldValue(Field::Region).toString(); }
    void setRegion(const QString &value) { setValue(Field::Region, value); }
    QString city() const { return fieldValue(Field::City).toString(); }
    void setCity(const QString &value) { setValue(Field::City, value); }
    QString object() const { return fieldValue(Field::Object).toString(); }
    void setObject(const QString &value) { setValue(Field::Object, value); }
    QString subobject() const { return fieldValue(Field::Subobject).toString(); }
    void setSubobject(const QString &value) { setValue(Field::Subobject, value); }
    QString organizationTable() const { return fieldValue(Field::OrganizationTable).toString(); }
    void setOrganizationTable(const QString &value) { setValue(Field::OrganizationTable, value); }
    QString countryTable() const { return fieldValue(Field::CountryTable).toString(); }
    void setCountryTable(const QString &value) { setValue(Field::CountryTable, value); }
    QString regionTable() const { return fieldValue(Field::RegionTable).toString(); }
    void setRegionTable(const QString &value) { setValue(Field::RegionTable, value); }
    QString cityTable() const { return fieldValue(Field::CityTable).toString(); }
    void setCityTable(const QString &value) { setValue(Field::CityTable, value); }
    QString objectTable() const { return fieldValue(Field::ObjectTable).toString(); }
    void setObjectTable(const QString &value) { setValue(Field::ObjectTable, value); }
    QString subobjectTable() const { return fieldValue(Field::SubobjectTable).toString(); }
    void setSubobjectTable(const QString &value) { setValue(Field::SubobjectTable, value); }
    QString organizationHistogram() const { return fieldValue(Field::OrganizationHistogram).toString(); }
    void setOrganizationHistogram(const QString &value) { setValue(Field::OrganizationHistogram, value); }
    QString countryHistogram() const { return fieldValue(Field::CountryHistogram).toString(); }
    void setCountryHistogram(const QString &value) { setValue(Field::CountryHistogram, value); }
    QString regionHistogram() const { return fieldValue(Field::RegionHistogram).toString(); }
    void setRegionHistogram(const QString &value) { setValue(Field::RegionHistogram, value); }
    QString cityHistogram() const { return fieldValue(Field::CityHistogram).toString(); }
    void setCityHistogram(const QString &value) { setValue(Field::CityHistogram, value); }
    QString objectHistogram() const { return fieldValue(Field::ObjectHistogram).toString(); }
    void setObjectHistogram(const QString &value) { setValue(Field::ObjectHistogram, value); }
    QString subobjectHistogram() const { return fieldValue(Field::SubobjectHistogram).toString(); }
    void setSubobjectHistogram(const QString &value) { setValue(Field::SubobjectHistogram, value); }
    QString organizationAnalytics() const { return fieldValue(Field::OrganizationAnalytics).toString(); }
    void setOrganizationAnalytics(const QString &value) { setValue(Field::OrganizationAnalytics, value); }
    QString countryAnalytics() const { return fieldValue(Field::CountryAnalytics).toString(); }
    void setCountryAnalytics(const QString &value) { setValue(Field::CountryAnalytics, value); }
    QString regionAnalytics() const { return fieldValue(Field::RegionAnalytics).toString(); }
    void setRegionAnalytics(const QString &value) { setValue(Field::RegionAnalytics, value); }
    QString cityAnalytics() const { return fieldValue(Field::CityAnalytics).toString(); }
    void setCityAnalytics(const QString &value) { setValue(Field::CityAnalytics, value); }
    QString objectAnalytics() const { return fieldValue(Field::ObjectAnalytics).toString(); }
    void setObjectAnalytics(const QString &value) { setValue(Field::ObjectAnalytics, value); }
    QString subobjectAnalytics() const { return fieldValue(Field::SubobjectAnalytics).toString(); }
    void setSubobjectAnalytics(const QString &value) { setValue(Field::SubobjectAnalytics, value); }
    QString organizationSpectogram() const { return fieldValue(Field::OrganizationSpectogram).toString(); }
    void setOrganizationSpectogram(const QString &value) { setValue(Field::OrganizationSpectogram, value); }
    QString countrySpectogram() const { return fieldValue(Field::CountrySpectogram).toString(); }
    void setCountrySpectogram(const QString &value) { setValue(Field::CountrySpectogram, value); }
    QString regionSpectogram() const { return fieldValue(Field::RegionSpectogram).toString(); }
    void setRegionSpectogram(const QString &value) { setValue(Field::RegionSpectogram, value); }
    QString citySpectogram() const { return fieldValue(Field::CitySpectogram).toString(); }
    void setCitySpectogram(const QString &value) { setValue(Field::CitySpectogram, value); }
    QString objectSpectogram() const { return fieldValue(Field::ObjectSpectogram).toString(); }
    void setObjectSpectogram(const QString &value) { setValue(Field::ObjectSpectogram, value); }
    QString subobjectSpectogram() const { return fieldValue(Field::SubobjectSpectogram).toString(); }
    void setSubobjectSpectogram(const QString &value) { setValue(Field::SubobjectSpectogram, value); }
    QString organizationPieChart() const { return fieldValue(Field::OrganizationPieChart).toString(); }
    void setOrganizationPieChart(const QString &value) { setValue(Field::OrganizationPieChart, value); }
    QString countryPieChart() const { return fieldValue(Field::CountryPieChart).toString(); }
    void setCountryPieChart(const QString &value) { setValue(Field::CountryPieChart, value); }
    QString regionPieChart() const { return fieldValue(Field::RegionPieChart).toString(); }
    void setRegionPieChart(const QString &value) { setValue(Field::RegionPieChart, value); }
    QString cityPieChart() const { return fieldValue(Field::CityPieChart).toString(); }
    void setCityPieChart(const QString &value) { setValue(Field::CityPieChart, value); }
    QString objectPieChart() const { return fieldValue(Field::ObjectPieChart).toString(); }
    void setObjectPieChart(const QString &value) { setValue(Field::ObjectPieChart, value); }
    QString subobjectPieChart() const { return fieldValue(Field::SubobjectPieChart).toString(); }
    void setSubobjectPieChart(const QString &value) { setValue(Field::SubobjectPieChart, value); }

    // Group /TableColumn
    bool dateColumnCheck() const { return fieldValue(Field::DateColumnCheck).toBool(); }
    void setDateColumnCheck(bool value) { setValue(Field::DateColumnCheck, value); }
    bool nameColumnCheck() const { return fieldValue(Field::NameColumnCheck).toBool(); }
    void setNameColumnCheck(bool value) { setValue(Field::NameColumnCheck, value); }
    bool inputColumnCheck() const { return fieldValue(Field::InputColumnCheck).toBool(); }
    void setInputColumnCheck(bool value) { setValue(Field::InputColumnCheck, value); }
    bool outputColumnCheck() const { return fieldValue(Field::OutputColumnCheck).toBool(); }
    void setOutputColumnCheck(bool value) { setValue(Field::OutputColumnCheck, value); }
    bool avgColumnCheck() const { return fieldValue(Field::AvgColumnCheck).toBool(); }
    void setAvgColumnCheck(bool value) { setValue(Field::AvgColumnCheck, value); }
    bool inputChangeColumnCheck() const { return fieldValue(Field::InputChangeColumnCheck).toBool(); }
    void setInputChangeColumnCheck(bool value) { setValue(Field::InputChangeColumnCheck, value); }
    bool outputChangeColumnCheck() const { return fieldValue(Field::OutputChangeColumnCheck).toBool(); }
    void setOutputChangeColumnCheck(bool value) { setValue(Field::OutputChangeColumnCheck, value); }
    bool avgChangeColumnCheck() const { return fieldValue(Field::AvgChangeColumnCheck).toBool(); }
    void setAvgChangeColumnCheck(bool value) { setValue(Field::AvgChangeColumnCheck, value); }
    bool cashColumnCheck() const { return fieldValue(Field::CashColumnCheck).toBool(); }
    void setCashColumnCheck(bool value) { setValue(Field::CashColumnCheck, value); }
    bool sumCheckColumnCheck() const { return fieldValue(Field::SumCheckColumnCheck).toBool(); }
    void setSumCheckColumnCheck(bool value) { setValue(Field::SumCheckColumnCheck, value); }
    bool avgCheckColumnCheck() const { return fieldValue(Field::AvgCheckColumnCheck).toBool(); }
    void setAvgCheckColumnCheck(bool value) { setValue(Field::AvgCheckColumnCheck, value); }
    bool percentBuyersColumnCheck() const { return fieldValue(Field::PercentBuyersColumnCheck).toBool(); }
    void setPercentBuyersColumnCheck(bool value) { setValue(Field::PercentBuyersColumnCheck, value); }
    bool ssfColumnCheck() const { return fieldValue(Field::SsfColumnCheck).toBool(); }
    void setSsfColumnCheck(bool value) { setValue(Field::SsfColumnCheck, value); }
    bool veColumnCheck() const { return fieldValue(Field::VeColumnCheck).toBool(); }
    void setVeColumnCheck(bool value) { setValue(Field::VeColumnCheck, value); }
    bool beColumnCheck() const { return fieldValue(Field::BeColumnCheck).toBool(); }
    void setBeColumnCheck(bool value) { setValue(Field::BeColumnCheck, value); }
    bool marketingColumnCheck() const { return fieldValue(Field::MarketingColumnCheck).toBool(); }
    void setMarketingColumnCheck(bool value) { setValue(Field::MarketingColumnCheck, value); }
    bool mVisitorsColumnCheck() const { return fieldValue(Field::MVisitorsColumnCheck).toBool(); }
    void setMVisitorsColumnCheck(bool value) { setValue(Field::MVisitorsColumnCheck, value); }
    bool mBuyersColumnCheck() const { return fieldValue(Field::MBuyersColumnCheck).toBool(); }
    void setMBuyersColumnCheck(bool value) { setValue(Field::MBuyersColumnCheck, value); }
    bool effectMarketingColumnCheck() const { return fieldValue(Field::EffectMarketingColumnCheck).toBool(); }
    void setEffectMarketingColumnCheck(bool value) { setValue(Field::EffectMarketingColumnCheck, value); }
    bool commentColumnCheck() const { return fieldValue(Field::CommentColumnCheck).toBool(); }
    void setCommentColumnCheck(bool value) { setValue(Field::CommentColumnCheck, value); }

    // Group /System
    int language() const { return fieldValue(Field::Language).toInt(); }
    void setLanguage(int value) { setValue(Field::Language, value); }
    GraphType typeOfGraph() const { return static_cast<GraphType>(fieldValue(Field::TypeOfGraph).toInt()); }
    void setTypeOfGraph(GraphType value) { setValue(Field::TypeOfGraph, int(value)); }
    GraphType typeOfGraphAnalytics() const { return static_cast<GraphType>(fieldValue(Field::TypeOfGraphAnalytics).toInt()); }
    void setTypeOfGraphAnalytics(GraphType value) { setValue(Field::TypeOfGraphAnalytics, int(value)); }
    int modeEnter() const { return fieldValue(Field::ModeEnter).toInt(); }
    void setModeEnter(int value) { setValue(Field::ModeEnter, value); }
    bool checkVersion() const { return fieldValue(Field::CheckVersion).toBool(); }
    void setCheckVersion(bool value) { setValue(Field::CheckVersion, value); }
    QString backgroundColor() const { return fieldValue(Field::BackgroundColor).toString(); }
    void setBackgroundColor(const QString &value) { setValue(Field::BackgroundColor, value); }
    bool showBlock() const { return fieldValue(Field::ShowBlock).toBool(); }
    void setShowBlock(bool value) { setValue(Field::ShowBlock, value); }
    bool showMarkerGraph() const { return fieldValue(Field::ShowMarkerGraph).toBool(); }
    void setShowMarkerGraph(bool value) { setValue(Field::ShowMarkerGraph, value); }
    bool showMarkerHist() const { return fieldValue(Field::ShowMarkerHist).toBool(); }
    void setShowMarkerHist(bool value) { setValue(Field::ShowMarkerHist, value); }
    bool showMarkerSpect() const { return fieldValue(Field::ShowMarkerSpect).toBool(); }
    void setShowMarkerSpect(bool value) { setValue(Field::ShowMarkerSpect, value); }
    bool showMarkerPie() const { return fieldValue(Field::ShowMarkerPie).toBool(); }
    void setShowMarkerPie(bool value) { setValue(Field::ShowMarkerPie, value); }
    int tabGraph() const { return fieldValue(Field::TabGraph).toInt(); }
    void setTabGraph(int value) { setValue(Field::TabGraph, value); }
    int tabHistogram() const { return fieldValue(Field::TabHistogram).toInt(); }
    void setTabHistogram(int value) { setValue(Field::TabHistogram, value); }
    int tabTable() const { return fieldValue(Field::TabTable).toInt(); }
    void setTabTable(int value) { setValue(Field::TabTable, value); }
    int tabAnalytics() const { return fieldValue(Field::TabAnalytics).toInt(); }
    void setTabAnalytics(int value) { setValue(Field::TabAnalytics, value); }
    int tabSpectogram() const { return fieldValue(Field::TabSpectogram).toInt(); }
    void setTabSpectogram(int value) { setValue(Field::TabSpectogram, value); }
    int tabPieChart() const { return fieldValue(Field::TabPieChart).toInt(); }
    void setTabPieChart(int value) { setValue(Field::TabPieChart, value); }
    int tabViewImage() const { return fieldValue(Field::TabViewImage).toInt(); }
    void setTabViewImage(int value) { setValue(Field::TabViewImage, value); }
    int displayDataFor() const { return fieldValue(Field::DisplayDataFor).toInt(); }
    void setDisplayDataFor(int value) { setValue(Field::DisplayDataFor, value); }
    bool noticeDevice() const { return fieldValue(Field::NoticeDevice).toBool(); }
    void setNoticeDevice(bool value) { setValue(Field::NoticeDevice, value); }
    QString reportPath() const { return fieldValue(Field::ReportPath).toString(); }
    void setReportPath(const QString &value) { setValue(Field::ReportPath, value); }
    int amountLostDay() const { return fieldValue(Field::AmountLostDay).toInt(); }
    void setAmountLostDay(int value) { setValue(Field::AmountLostDay, value); }

    // Group /Export
    bool exportEnable() const { return fieldValue(Field::ExportEnable).toBool(); }
    void setExportEnable(bool value) { setValue(Field::ExportEnable, value); }
    int exportDateFormat() const { return fieldValue(Field::ExportDateFormat).toInt(); }
    void setExportDateFormat(int value) { setValue(Field::ExportDateFormat, value); }
    QString exportPath() const { return fieldValue(Field::ExportPath).toString(); }
    void setExportPath(const QString &value) { setValue(Field::ExportPath, value); }
    int exportUploadInterval() const { return fieldValue(Field::ExportUploadInterval).toInt(); }
    void setExportUploadInterval(int value) { setValue(Field::ExportUploadInterval, value); }
    bool exportOrganizationEnable() const { return fieldValue(Field::ExportOrganizationEnable).toBool(); }
    void setExportOrganizationEnable(bool value) { setValue(Field::ExportOrganizationEnable, value); }
    bool exportCountryEnable() const { return fieldValue(Field::ExportCountryEnable).toBool(); }
    void setExportCountryEnable(bool value) { setValue(Field::ExportCountryEnable, value); }
    bool exportRegionEnable() const { return fieldValue(Field::ExportRegionEnable).toBool(); }
    void setExportRegionEnable(bool value) { setValue(Field::ExportRegionEnable, value); }
    bool exportCityEnable() const { return fieldValue(Field::ExportCityEnable).toBool(); }
    void setExportCityEnable(bool value) { setValue(Field::ExportCityEnable, value); }
    bool exportObjectEnable() const { return fieldValue(Field::ExportObjectEnable).toBool(); }
    void setExportObjectEnable(bool value) { setValue(Field::ExportObjectEnable, value); }
    bool exportSubobjectEnable() const { return fieldValue(Field::ExportSubobjectEnable).toBool(); }
    void setExportSubobjectEnable(bool value) { setValue(Field::ExportSubobjectEnable, value); }

    // In memory only: the range of a manual CSV export
    QDateTime csvDateFrom() const { return fieldValue(Field::CsvDateFrom).toDateTime(); }
    void setCsvDateFrom(const QDateTime &value) { setValue(Field::CsvDateFrom, value); }
    QDateTime csvDateTo() const { return fieldValue(Field::CsvDateTo).toDateTime(); }
    void setCsvDateTo(const QDateTime &value) { setValue(Field::CsvDateTo, value); }

private:
    Settings();

    QVariant fieldValue(Field field) const;
    void setValue(Field field, const QVariant &value);
    // For the synchronisation state: sets the field and writes its key to the store at once.
    void setValueAndStore(Field field, const QVariant &value);
    // save() with m_mutex already held.
    bool saveLocked();
    // The register as the record holds it, and the record with `reg` in its place (fields that
    // change count as unsaved); m_mutex held.
    ImageRegister registerLocked() const;
    void setRegisterLocked(const ImageRegister &reg);

    static constexpr int kFieldCount = int(Field::Count);

    mutable QMutex m_mutex;
    QVariant m_values[kFieldCount];
    std::bitset<kFieldCount> m_changed;   // set in memory since the last successful save
    bool m_loaded = false;
};

// Carried by the control panels' graph-type signal.
Q_DECLARE_METATYPE(Settings::GraphType)
