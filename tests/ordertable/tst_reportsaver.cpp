/*
 * Drives ReportSaver, the report dialog, against OrderTable views filled from DataExtractor rows:
 * which titles it offers and how they move between lists, the format radio buttons, what Ok does
 * with the file name, the HTML, CSV and PDF it writes, and how failing writes are reported.
 * ScriptedDialogs is installed as the UserDialogs instance, so save dialogs answer with saveName
 * and message boxes are only recorded. A case builds a Table, adds entities, owns makeSaver's
 * result in a unique_ptr, picks titles with choose and writes through save, the saver's writers or
 * its document getters. Calling setModel again reopens the dialog and empties the chosen list, so
 * cases choose again before a second format.
 */
#include <QtTest>

#include <QDir>
#include <QListView>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextDocument>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

#include "../navigation/hierarchytestdb.h"
#include "dataextractor.h"
#include "ordertable.h"
#include "ordertablemodel.h"
#include "reportsaver.h"
#include "settings.h"
#include "sortfilterproxymodel.h"
#include "textcodec.h"
#include "toolbox.h"
#include "testenv.h"
#include "tmpfsmount.h"
#include "userdialogs.h"

// The report dialog and its three writers. HTML and CSV are compared byte for byte with the
// files under tests/ordertable/golden (CP-1251, line feeds; the C locale names days and months).
// VISTRELLA_UPDATE_GOLDEN=1 rewrites them from the current output instead.

namespace {

// Answers of the file dialog and a record of the message boxes.
class ScriptedDialogs : public UserDialogs
{
public:
    // The name every save dialog returns; an empty string acts as a cancelled dialog, as
    // okWithoutColumnsOrName shows.
    QString saveName;
    // Arguments of the last save dialog, for checks of the starting folder, the filter and the
    // default ending.
    QString lastDir, lastFilter, lastSuffix;
    // How many times a save dialog was asked for; init resets it.
    int saveAsked = 0;
    // Each message box as "icon|title|text", the icon as its QMessageBox::Icon number.
    QStringList messages;

    QString getSaveFileName(QWidget *, const QString &, const QString &dir, const QString &filter,
                            const QString &defaultSuffix) override
    {
        ++saveAsked;
        lastDir = dir;
        lastFilter = filter;
        lastSuffix = defaultSuffix;
        return saveName;
    }
    QMessageBox::StandardButton showMessage(QWidget *, QMessageBox::Icon icon, const QString &title,
                                            const QString &text, QMessageBox::StandardButtons,
                                            QMessageBox::StandardButton) override
    {
        // Always answers Ok, so a saver never waits on a box.
        messages << QStringLiteral("%1|%2|%3").arg(int(icon)).arg(title, text);
        return QMessageBox::Ok;
    }
};

// The one error line expected: icon 3 is QMessageBox::Critical, with the Russian title and text.
const QString kError = QStringLiteral("3|Ошибка|Невозможно сохранить файл");

QString goldenDir()
{
    // Golden files are read from the source tree, which is also where the update mode writes them.
    return TestEnv::sourceDir() + QStringLiteral("/tests/ordertable/golden");
}

QByteArray readAll(const QString &path)
{
    // An unreadable file and an empty one both give an empty array; compareGolden rejects that,
    // and other checks then fail on the missing content.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A table as the main window leaves it after a request: rows of the entities appended through
// the view, coloured, the request parameters and the upper names in the model.
struct Table
{
    // The view owns the model and proxy the saver is given; every case declares the Table before
    // the saver, so the saver goes first.
    OrderTable view;

    // The upper names take the first int(level) entries of the list: none at level 0 and all six
    // at level 6.
    Table(DataBaseConnector::EntityType level, DataBaseConnector::DateFormat format,
          const QDateTime &from, const QDateTime &to)
    {
        OrderTableModel *m = view.orderModel();
        m->setEntityType(level);
        m->setDateFrom(from);
        m->setDateTo(to);
        m->setDisplayDateFormat(format);
        m->setCashMode(0);
        m->setDateFormat(format);
        m->setUpperLevelNames(
            QStringList{"Org", "Россия", "Регион", "Москва", "ТЦ Север", "Вход 1"}.mid(0, int(level)));
    }

    void add(const QString &id, const QString &name, const QString &colour, const QVector<double> &in,
             bool shown = true, const QMap<QString, QString> &comments = {})
    {
        OrderTableModel *m = view.orderModel();
        const DataBaseConnector::DateFormat walk =
            DataExtractor::isTablePeriod(m->dateFormat()) ? m->dateFormat() : DataBaseConnector::Day;
        QList<OrderEntityInfo> rows = DataExtractor::buildRows(
            shown, id, name, QColor(colour), m->dateFrom(), m->dateTo(), walk, in, in, in, comments,
            {1000, 1500}, {40, 50}, {}, 80, 4, {});
        view.addEntityInfo(rows);
    }
};

ReportSaver *makeSaver(Table &table, QWidget *parent = nullptr)
{
    // Heat-map colours are computed before the saver reads the model, so the reports carry the
    // backgrounds; the caller owns the returned dialog.
    auto *saver = new ReportSaver(parent);
    table.view.orderModel()->updateColors();
    saver->setModel(table.view.orderModel());
    saver->setProxyModel(table.view.proxyModel());
    return saver;
}

void choose(ReportSaver &saver, const QStringList &titles)
{
    // Each title becomes the current entry of the available list, then the private slot slotL2r is
    // invoked by name to move it; a title not on offer fails with its name.
    for (const QString &title : titles) {
        const int row = saver.availableTitles().indexOf(title);
        QVERIFY2(row >= 0, qPrintable(title));
        saver.availableView()->setCurrentIndex(saver.availableView()->model()->index(row, 0));
        QMetaObject::invokeMethod(&saver, "slotL2r");
    }
}

void compareGolden(const QByteArray &actual, const QString &name)
{
    // In update mode nothing is compared. Otherwise a mismatch is first compared line by line,
    // decoded from CP-1251, so the failure shows the first differing line as readable text; the
    // byte comparison after it still catches any difference the decoded lines hide, and no
    // carriage return may appear.
    const QString path = goldenDir() + QLatin1Char('/') + name;
    if (qEnvironmentVariableIntValue("VISTRELLA_UPDATE_GOLDEN") == 1) {
        QDir().mkpath(goldenDir());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(actual);
        return;
    }
    const QByteArray expected = readAll(path);
    QVERIFY2(!expected.isEmpty(), qPrintable(path));
    if (actual != expected) {
        const QList<QByteArray> a = actual.split('\n');
        const QList<QByteArray> e = expected.split('\n');
        for (int i = 0; i < qMax(a.size(), e.size()); ++i)
            QCOMPARE(TextCodec::fromCp1251(a.value(i)), TextCodec::fromCp1251(e.value(i)));
    }
    QVERIFY(actual == expected);
    QVERIFY(!actual.contains('\r'));
}

void setAllChecks(bool on)
{
    // Covers the checks from input to comment; date and name are left alone, which is why "every
    // setting off" still offers those two titles.
    Settings *s = Settings::instance();
    for (auto set : {&Settings::setInputColumnCheck, &Settings::setOutputColumnCheck, &Settings::setAvgColumnCheck,
                     &Settings::setInputChangeColumnCheck, &Settings::setOutputChangeColumnCheck,
                     &Settings::setAvgChangeColumnCheck, &Settings::setCashColumnCheck,
                     &Settings::setSumCheckColumnCheck, &Settings::setAvgCheckColumnCheck,
                     &Settings::setPercentBuyersColumnCheck, &Settings::setSsfColumnCheck,
                     &Settings::setVeColumnCheck, &Settings::setBeColumnCheck, &Settings::setMarketingColumnCheck,
                     &Settings::setMVisitorsColumnCheck, &Settings::setMBuyersColumnCheck,
                     &Settings::setEffectMarketingColumnCheck, &Settings::setCommentColumnCheck})
        (s->*set)(on);
}

QDateTime day(int d)
{
    // Midnight on a day of March 2024: day(1) is a Friday and day(2) a Saturday, matching "Fri"
    // and "Sat" in the expected CSV.
    return QDateTime(QDate(2024, 3, d), QTime(0, 0));
}

} // namespace

class tst_ReportSaver : public QObject
{
    Q_OBJECT

    ScriptedDialogs dialogs;
    // Scratch folder for written reports, removed with the test object.
    QTemporaryDir scratch;

    TmpfsMount disk;   // a small file system of the test in progress, unmounted after it

    // Writes a report through the dialog's Ok and returns its bytes.
    QByteArray save(ReportSaver &saver, const QString &name)
    {
        // The scripted dialog answers with a path in the scratch folder, so accept() writes there;
        // a file never written reads back empty.
        dialogs.saveName = scratch.filePath(name);
        saver.accept();
        return readAll(dialogs.saveName);
    }

private slots:
    void initTestCase()
    {
        Settings::instance()->load();
        // Installed before any saver asks for a file name or shows a box.
        UserDialogs::setInstance(&dialogs);
        QVERIFY(scratch.isValid());
    }
    // Clears the global instance before the dialogs member goes away with the test object.
    void cleanupTestCase() { UserDialogs::setInstance(nullptr); }
    void init()
    {
        // Each case starts with no recorded boxes and no save requests.
        dialogs.messages.clear();
        dialogs.saveAsked = 0;
    }
    void cleanup()
    {
        // Runs after every case, so a mount made by pdfThatCannotBeWritten is undone even when a
        // check fails midway.
        disk.unmount();
    }

    // Two objects over a Friday and a Saturday, in colour, black and white and as CSV.
    void twoObjectsTwoDays()
    {
        Table table(DataBaseConnector::MainObject, DataBaseConnector::Day, day(1), day(2));
        table.add("1", "ТЦ Север", "#3366cc", {200, 230});
        table.add("2", "Outlet", "#cc3366", {90, 310});
        std::unique_ptr<ReportSaver> saver(makeSaver(table));
        choose(*saver, {"Дата", "Вход"});
        // The colour HTML comes first, under the default radio button.
        compareGolden(save(*saver, "day_colour.html"), "day_colour.html");

        // The black-and-white button changes the next HTML without a reopening, and the chosen
        // titles stay.
        saver->bwHtmlRadio()->click();
        QVERIFY(saver->isBlackAndWhite());
        compareGolden(save(*saver, "day_bw.html"), "day_bw.html");

        // setModel reopens the dialog and empties the chosen list, so the titles are chosen again.
        saver->setModel(table.view.orderModel());
        choose(*saver, {"Дата", "Вход"});
        saver->csvRadio()->click();
        QVERIFY(saver->isBlackAndWhite()); // CSV keeps the last HTML choice for a PDF
        QCOMPARE(dialogs.messages, QStringList());
        compareGolden(save(*saver, "day.csv"), "day.csv");
        // The CSV button sets the ending and the filter the save dialog is given.
        QCOMPARE(dialogs.lastSuffix, QStringLiteral("csv"));
        QCOMPARE(dialogs.lastFilter, QStringLiteral("CSV-файл Excel-совместимый  (*.csv)"));
    }

    // The view's order and a later date column: rows in the order the view shows them.
    void viewOrderAndColumnOrder()
    {
        Table table(DataBaseConnector::MainObject, DataBaseConnector::Day, day(1), day(2));
        table.add("1", "A", "#3366cc", {200, 230});
        table.add("2", "B", "#cc3366", {90, 310});
        // Sorting the view by input, descending, orders the rows 310, 230, 200, 90; the report
        // follows this proxy order, not the model's.
        table.view.sortByColumn(2, Qt::DescendingOrder);
        std::unique_ptr<ReportSaver> saver(makeSaver(table));
        choose(*saver, {"B/E", "Вход", "Дата", "Название"});
        // chosenColumns() maps the chosen titles, in chosen order, to model columns: B/E 14, input
        // 2, date 0, name 1.
        saver->chosenColumns();
        QCOMPARE(saver->columns(), (QVector<int>{14, 2, 0, 1}));
        const QString csv = saver->csvDocument();
        // B/E is checks over the 4 employees: 50 / 4 = 12.5 shows as 12 on Saturday, 40 / 4 = 10
        // on Friday.
        QVERIFY2(csv.endsWith("B/E;Вход;Дата;Название;\n12;310;02.03.24 Sat;B;\n12;230;02.03.24 Sat;A;\n"
                              "10;200;01.03.24 Fri;A;\n10;90;01.03.24 Fri;B;\n"),
                 qPrintable(csv));
        // In colour the first cell has no text colour of its own, the date cell no background.
        const QString html = saver->htmlDocument();
        // 310, the largest input, gets the full red of the heat map.
        QVERIFY(html.contains("<tr><td align=\"center\"><font color=\"\">12</font></td><td align=\"center\" "
                              "bgcolor=\"#ff0000\">310</td><td align=\"center\" bgcolor=\"\">02.03.24 Sat</td>"));
    }

    void weekPeriod()
    {
        // day(4) to day(10) runs Monday to Sunday, one week, so one value is given.
        Table table(DataBaseConnector::MainObject, DataBaseConnector::Week, day(4), day(10));
        table.add("1", "ТЦ Север", "#3366cc", {200});
        std::unique_ptr<ReportSaver> saver(makeSaver(table));
        choose(*saver, {"Дата", "Вход"});
        compareGolden(save(*saver, "week.html"), "week.html");
        saver->setModel(table.view.orderModel());
        choose(*saver, {"Дата", "Вход"});
        compareGolden(save(*saver, "week.csv"), "week.csv");
    }

    void sensorTable()
    {
        Table table(DataBaseConnector::Device, DataBaseConnector::Hour, QDateTime(QDate(2024, 3, 2), QTime(10, 0)),
                    QDateTime(QDate(2024, 3, 2), QTime(11, 0)));
        table.add("1", "Дверь 1", "#3366cc", {12, 15});
        table.add("2", "Дверь 2", "#cc3366", {7, 9});
        std::unique_ptr<ReportSaver> saver(makeSaver(table));
        // A sensor by hour offers only the eight count titles, date and name included.
        QCOMPARE(saver->availableTitles().size(), 8);
        saver->csvRadio()->click();
        // slotA2r moves every offered title at once, in offered order.
        QMetaObject::invokeMethod(saver.get(), "slotA2r");
        compareGolden(save(*saver, "sensor.csv"), "sensor.csv");
    }

    // Hidden rows leave rows and legend; neighbours of one name give one legend entry.
    void hiddenRowsAndTwins()
    {
        // March and April make two months, so each entity gets two values.
        Table table(DataBaseConnector::City, DataBaseConnector::Month, day(1), QDateTime(QDate(2024, 4, 30), QTime(0, 0)));
        // Two neighbouring entities share the name "Twin" with different colours; the golden file
        // holds the single legend entry they give.
        table.add("1", "Twin", "#112233", {500, 600});
        table.add("2", "Twin", "#445566", {700, 800});
        table.add("3", "Gone", "#778899", {1, 2}, false);
        table.add("4", "Last", "#aabbcc", {3, 4});
        std::unique_ptr<ReportSaver> saver(makeSaver(table));
        choose(*saver, {"Дата", "Название", "Вход", "Маркетинг, руб."});
        const QByteArray html = save(*saver, "hidden.html");
        compareGolden(html, "hidden_twins.html");
        QVERIFY(!html.contains("Gone"));
        saver->setModel(table.view.orderModel());
        choose(*saver, {"Дата", "Название", "Вход", "Маркетинг, руб."});
        const QByteArray csv = save(*saver, "hidden.csv");
        compareGolden(csv, "hidden_twins.csv");
        QVERIFY(!csv.contains("Gone"));
    }

    // Texts from data are escaped in HTML and quoted in CSV; "%1" in a name stays as typed.
    void markupInNamesAndComments()
    {
        Table table(DataBaseConnector::MainObject, DataBaseConnector::Day, day(1), day(2));
        // The upper names hold markup, a leading "=", the CSV separator and a double quote.
        table.view.orderModel()->setUpperLevelNames({"<i>Org</i>", "=cmd", "R;1", "C\"ity"});
        table.add("1", "<b>A&B \"x\" %1</b>", "#3366cc", {200, 230},
                  true, {{"2024-03-01", "=1;2\nnext"}});
        std::unique_ptr<ReportSaver> saver(makeSaver(table));
        choose(*saver, {"Дата", "Название", "Вход", "Комментарий за день"});
        const QByteArray html = save(*saver, "markup.html");
        compareGolden(html, "markup.html");
        // HTML escapes <, >, & and the double quote, while "%1" stays literal.
        QVERIFY(html.contains("&lt;b&gt;A&amp;B &quot;x&quot; %1&lt;/b&gt;"));
        QVERIFY(!html.contains("<b>A&B"));
        saver->setModel(table.view.orderModel());
        choose(*saver, {"Дата", "Название", "Вход", "Комментарий за день"});
        saver->csvRadio()->click();
        const QByteArray csv = save(*saver, "markup.csv");
        compareGolden(csv, "markup.csv");
        // In CSV the comment is quoted because of the ";" and the line feed, and an apostrophe
        // goes before its leading "=" so a spreadsheet does not take it as a formula.
        QVERIFY(csv.contains("\"'=1;2\nnext\";"));
    }

    // In colour, a name on a dark colour is written in white, in its legend cell and in its rows;
    // on a light colour the page's black needs nothing. The first column has no background, so
    // a name there keeps the page's text colour.
    void textOnCellColour_data()
    {
        QTest::addColumn<QString>("colour");
        QTest::addColumn<bool>("lightText");
        // The same #3366cc that gets black text in the model's name cell gets white here.
        QTest::newRow("dark navy") << "#112233" << true;
        QTest::newRow("saturated blue") << "#3366cc" << true;
        QTest::newRow("pale yellow") << "#ffffcc" << false;
        QTest::newRow("light grey") << "#dddddd" << false;
    }

    void textOnCellColour()
    {
        QFETCH(QString, colour);
        QFETCH(bool, lightText);
        Table table(DataBaseConnector::MainObject, DataBaseConnector::Day, day(1), day(2));
        table.add("1", "Shop", colour, {200, 230});
        std::unique_ptr<ReportSaver> saver(makeSaver(table));
        choose(*saver, {"Дата", "Название", "Вход"});
        // A name on a dark colour is wrapped in a white font tag; on a light one it stays bare.
        const QString name = lightText ? QStringLiteral("<font color=\"#ffffff\">Shop</font>") : QStringLiteral("Shop");
        QString html = saver->htmlDocument();
        // The legend cell has no alignment attribute, hence the double space, and "&nbsp" padding
        // without semicolons.
        QVERIFY2(html.contains("<td  bgcolor=\"" + colour + "\"> &nbsp" + name + "&nbsp</td>"), qPrintable(html));
        // One name cell per data row, two days.
        QCOMPARE(html.count("<td align=\"center\" bgcolor=\"" + colour + "\">" + name + "</td>"), 2);

        saver->setModel(table.view.orderModel());
        // With the name as the first chosen column its cells have no background and an empty font
        // colour.
        choose(*saver, {"Название", "Вход"});
        html = saver->htmlDocument();
        QCOMPARE(html.count("<tr><td align=\"center\"><font color=\"\">Shop</font></td>"), 2);

        saver->bwHtmlRadio()->click();
        // Black-and-white output has no white text anywhere.
        QVERIFY(!saver->htmlDocument().contains("#ffffff"));
    }

    // Characters outside the code page, in a name and a comment: the HTML page keeps them as
    // character references, which a parser reads back as the characters; the CSV report writes
    // the same references, in quoted fields, as the CSV export does.
    void charactersOutsideTheCodePage()
    {
        Table table(DataBaseConnector::MainObject, DataBaseConnector::Day, day(1), day(2));
        // U+4E2D and U+049A have no CP-1251 byte; the page writes them as decimal references,
        // &#20013; and &#1178;, and U+049B in the comment as &#1179;.
        const QString name = QStringLiteral("Кафе \u4e2d \u049a");
        const QString comment = QStringLiteral("поставщик \u4e2d, \u049aазақстан");
        table.add("1", name, "#ffffcc", {200, 230}, true, {{"2024-03-01", comment}});
        std::unique_ptr<ReportSaver> saver(makeSaver(table));
        choose(*saver, {"Дата", "Название", "Комментарий за день"});
        const QString html = TextCodec::fromCp1251(save(*saver, "wide.html"));
        QVERIFY2(html.contains("<td align=\"center\" bgcolor=\"#ffffcc\">Кафе &#20013; &#1178;</td>"), qPrintable(html));
        QVERIFY(html.contains("поставщик &#20013;, &#1178;аза&#1179;стан"));
        QTextDocument document;
        // Parsing the page with QTextDocument must give the original characters back, with no '?'
        // for an unmapped one.
        document.setHtml(html);
        const QString shown = document.toPlainText();
        QVERIFY2(shown.contains(name) && shown.contains(comment), qPrintable(shown));
        QVERIFY(!shown.contains(QLatin1Char('?')));

        saver->setModel(table.view.orderModel());
        choose(*saver, {"Дата", "Название", "Комментарий за день"});
        saver->csvRadio()->click();
        const QString csv = TextCodec::fromCp1251(save(*saver, "wide.csv"));
        // The CSV keeps the same references and quotes both fields.
        const QString fields = QStringLiteral("\"Кафе &#20013; &#1178;\";\"поставщик &#20013;, &#1178;аза&#1179;стан\";\n");
        QVERIFY2(csv.contains("Объект;\"Кафе &#20013; &#1178;\";\n") && csv.contains("01.03.24 Fri;" + fields),
                 qPrintable(csv));
        QCOMPARE(dialogs.messages, QStringList());
    }

    // Offered titles by level, period and column settings.
    void offeredColumns_data()
    {
        // Level and format are raw enum values as elsewhere; the formats are 1 ten minutes, 2
        // hour, 3 day, 6 month and 7 year.
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("allOn");
        QTest::addColumn<QStringList>("titles");
        // The eight count titles come first everywhere. An organization by day adds SSF, cash,
        // checks, average check, buyers percent, V/E, B/E and the comment; an object by month or
        // year adds SSF, the marketing titles and the comment; hour periods drop the comment; a
        // subobject adds only the comment outside hours, and a sensor nothing.
        const QStringList counts{"Дата", "Название", "Вход", "Выход", "Среднее", "Вх. изм.", "Вых. изм.", "Ср. изм."};
        QTest::newRow("organization by day")
            << 0 << 3 << true
            << counts + QStringList{"SSF", "Выручка, руб.", "Сумма чеков", "Средний чек, руб.", "Покупатели, %",
                                    "V/E", "B/E", "Комментарий за день"};
        QTest::newRow("object by month")
            << 4 << 6 << true
            << counts + QStringList{"SSF", "Маркетинг, руб.", "М/V", "M/B", "Эффек. Маркетинга", "Комментарий за месяц"};
        QTest::newRow("object by year")
            << 4 << 7 << true
            << counts + QStringList{"SSF", "Маркетинг, руб.", "М/V", "M/B", "Эффек. Маркетинга", "Комментарий за год"};
        QTest::newRow("city by hour") << 3 << 2 << true << counts + QStringList{"SSF"};
        QTest::newRow("city by ten minutes") << 3 << 1 << true << counts + QStringList{"SSF"};
        QTest::newRow("subobject by day") << 5 << 3 << true << counts + QStringList{"Комментарий за день"};
        QTest::newRow("subobject by year") << 5 << 7 << true << counts + QStringList{"Комментарий за год"};
        QTest::newRow("subobject by hour") << 5 << 2 << true << counts;
        QTest::newRow("sensor by month") << 6 << 6 << true << counts;
        QTest::newRow("every setting off") << 4 << 6 << false << QStringList{"Дата", "Название"};
    }

    void offeredColumns()
    {
        QFETCH(int, level);
        QFETCH(int, format);
        QFETCH(bool, allOn);
        QFETCH(QStringList, titles);
        setAllChecks(allOn);
        Table table(DataBaseConnector::EntityType(level), DataBaseConnector::DateFormat(format), day(1), day(2));
        std::unique_ptr<ReportSaver> saver(makeSaver(table));
        // A title is chosen before setModel reopens the dialog, so both the emptied chosen list
        // and the full offer are checked.
        choose(*saver, {"Дата"});
        saver->setModel(table.view.orderModel());
        QCOMPARE(saver->availableTitles(), titles);
        QVERIFY(saver->chosenTitles().isEmpty()); // emptied at every opening
        // Restores every check for the cases that follow.
        setAllChecks(true);
    }

    void moves()
    {
        Table table(DataBaseConnector::Object, DataBaseConnector::Day, day(1), day(2));
        std::unique_ptr<ReportSaver> saver(makeSaver(table));
        const QStringList offered = saver->availableTitles();
        // slotA2r moves every offered title across; slotA2l brings them all back in the same
        // order.
        QMetaObject::invokeMethod(saver.get(), "slotA2r");
        QCOMPARE(saver->chosenTitles(), offered);
        QVERIFY(saver->availableTitles().isEmpty());
        QMetaObject::invokeMethod(saver.get(), "slotA2l");
        QCOMPARE(saver->availableTitles(), offered);

        // ">" on the first title, then "<<": that title comes back last.
        choose(*saver, {"Дата"});
        QMetaObject::invokeMethod(saver.get(), "slotA2l");
        QCOMPARE(saver->availableTitles(), offered.mid(1) + QStringList{"Дата"});

        // Up and down on the chosen list; nothing beyond its ends or without a current entry.
        saver->setModel(table.view.orderModel());
        choose(*saver, {"Вход", "Выход", "Среднее"});
        // With no current entry on either side, up and the right move change nothing.
        saver->chosenView()->setCurrentIndex(QModelIndex());
        saver->availableView()->setCurrentIndex(QModelIndex());
        QMetaObject::invokeMethod(saver.get(), "slotUp");
        QMetaObject::invokeMethod(saver.get(), "slotL2r"); // no current entry on the left
        QCOMPARE(saver->chosenTitles(), (QStringList{"Вход", "Выход", "Среднее"}));
        // "Среднее", the last entry, goes up three times: two moves reach the top and the third
        // does nothing. The current entry moves with it, so slotDown takes it back to row 1.
        saver->chosenView()->setCurrentIndex(saver->chosenView()->model()->index(2, 0));
        QMetaObject::invokeMethod(saver.get(), "slotUp");
        QMetaObject::invokeMethod(saver.get(), "slotUp");
        QMetaObject::invokeMethod(saver.get(), "slotUp");
        QCOMPARE(saver->chosenTitles(), (QStringList{"Среднее", "Вход", "Выход"}));
        QMetaObject::invokeMethod(saver.get(), "slotDown");
        QCOMPARE(saver->chosenTitles(), (QStringList{"Вход", "Среднее", "Выход"}));
        saver->chosenView()->setCurrentIndex(saver->chosenView()->model()->index(2, 0));
        // Down on the last row changes nothing.
        QMetaObject::invokeMethod(saver.get(), "slotDown");
        QCOMPARE(saver->chosenTitles(), (QStringList{"Вход", "Среднее", "Выход"}));
        // slotR2l returns the current chosen entry, "Выход", to the end of the offered list.
        QMetaObject::invokeMethod(saver.get(), "slotR2l");
        QCOMPARE(saver->availableTitles().last(), QStringLiteral("Выход"));
    }

    void formatChoice()
    {
        Table table(DataBaseConnector::MainObject, DataBaseConnector::Day, day(1), day(2));
        std::unique_ptr<ReportSaver> saver(makeSaver(table));
        // Colour HTML is the default, with the web-page filter.
        QVERIFY(saver->colorHtmlRadio()->isChecked());
        QCOMPARE(saver->fileFilter(), QStringLiteral("Веб-страница (*.html)"));
        QVERIFY(!saver->isBlackAndWhite());
        saver->csvRadio()->click();
        QCOMPARE(saver->fileFilter(), QStringLiteral("CSV-файл Excel-совместимый  (*.csv)"));
        QVERIFY(!saver->isBlackAndWhite());
        saver->bwHtmlRadio()->click();
        QVERIFY(saver->isBlackAndWhite());
        // Kept over a reopening.
        saver->setModel(table.view.orderModel());
        QVERIFY(saver->bwHtmlRadio()->isChecked());
    }

    // Ok: file name, report path, ending and writer.
    void saving_data()
    {
        // "typed" is the dialog's answer, "written" the file that appears, "path" the report path
        // stored afterwards and "begins" the first bytes of the file. The ending picks the writer,
        // not the radio button: "report" and "a.txt" get ".html" added and HTML content though CSV
        // is selected, ".CSV" in capitals is still CSV and ".pdf" gives a PDF. A dot in a folder
        // name is not taken as an ending.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("begins");
        QTest::newRow("csv") << "may.csv" << "may.csv" << "may" << QByteArray("\xc4\xe8\xe0\xef\xe0\xe7\xee\xed;");
        QTest::newRow("upper-case ending") << "MAY.CSV" << "MAY.CSV" << "MAY" << QByteArray("\xc4");
        QTest::newRow("no ending") << "report" << "report.html" << "report" << QByteArray("<!DOCTYPE");
        QTest::newRow("another ending") << "a.txt" << "a.txt.html" << "a" << QByteArray("<!DOCTYPE");
        QTest::newRow("dotted folder") << "my.data/x.html" << "my.data/x.html" << "my.data/x" << QByteArray("<!DOCTYPE");
        QTest::newRow("pdf") << "out.pdf" << "out.pdf" << "out" << QByteArray("%PDF");
    }

    void saving()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QFETCH(QString, path);
        QFETCH(QByteArray, begins);
        // The folder the "dotted folder" row writes into.
        QVERIFY(QDir(scratch.path()).mkpath("my.data"));
        Table table(DataBaseConnector::MainObject, DataBaseConnector::Day, day(1), day(2));
        table.add("1", "A", "#3366cc", {200, 230});
        std::unique_ptr<ReportSaver> saver(makeSaver(table));
        choose(*saver, {"Дата", "Вход"});
        saver->csvRadio()->click();
        // The stored report path is offered as the save dialog's starting folder.
        Settings::instance()->setReportPath(QStringLiteral("/start/here"));
        dialogs.saveName = scratch.filePath(typed);
        QSignalSpy accepted(saver.get(), &QDialog::accepted);
        saver->accept();
        QCOMPARE(dialogs.lastDir, QStringLiteral("/start/here"));
        QCOMPARE(accepted.size(), 1);
        QVERIFY(readAll(scratch.filePath(written)).startsWith(begins));
        // After saving, the report path becomes the written name without its ending.
        QCOMPARE(Settings::instance()->reportPath(), scratch.filePath(path));
        QCOMPARE(dialogs.messages, QStringList());
        // reportPathOf strips only the file ending, under either separator, and leaves dots in
        // folder names alone.
        QCOMPARE(ReportSaver::reportPathOf("C:/my.data/x.html"), QStringLiteral("C:/my.data/x"));
        QCOMPARE(ReportSaver::reportPathOf("C:\\reports\\may.csv"), QStringLiteral("C:\\reports\\may"));
    }

    void okWithoutColumnsOrName()
    {
        Table table(DataBaseConnector::MainObject, DataBaseConnector::Day, day(1), day(2));
        std::unique_ptr<ReportSaver> saver(makeSaver(table));
        QSignalSpy accepted(saver.get(), &QDialog::accepted);
        // With nothing chosen, Ok closes the dialog without asking for a file name.
        saver->accept();
        QCOMPARE(dialogs.saveAsked, 0);
        QCOMPARE(accepted.size(), 1);
        choose(*saver, {"Дата"});
        Settings::instance()->setReportPath(QStringLiteral("/keep"));
        // An empty answer stands for a cancelled save dialog: nothing is written, the dialog is
        // not accepted and the report path keeps "/keep".
        dialogs.saveName.clear();
        saver->accept();
        QCOMPARE(dialogs.saveAsked, 1);
        QCOMPARE(accepted.size(), 1); // cancelled: the dialog stays open
        QCOMPARE(Settings::instance()->reportPath(), QStringLiteral("/keep"));
    }

    // An unwritable place: the error box and no file.
    void unwritablePlace()
    {
        Table table(DataBaseConnector::MainObject, DataBaseConnector::Day, day(1), day(2));
        table.add("1", "A", "#3366cc", {200, 230});
        std::unique_ptr<ReportSaver> saver(makeSaver(table));
        choose(*saver, {"Дата", "Вход"});
        QString folder = scratch.filePath("locked");
        QVERIFY(QDir().mkpath(folder));
        if (geteuid() == 0) {
            // Permissions do not stop root: a plain file stands where the folder should be.
            folder = scratch.filePath("plainfile");
            QFile plain(folder);
            QVERIFY(plain.open(QIODevice::WriteOnly));
        } else {
            // Read and search without write for the owner, so no file can be created inside.
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        }
        // Each writer is tried with an empty name and with a path in the unwritable folder; each
        // try must give exactly one error box and no file.
        for (const char *name : {"r.html", "r.csv", "r.pdf"}) {
            dialogs.messages.clear();
            saver->saveHtml(QString()); // an empty name cannot be opened either
            QCOMPARE(dialogs.messages, QStringList{kError});
            dialogs.messages.clear();
            const QString target = folder + QLatin1Char('/') + name;
            if (QString(name).endsWith("html"))
                saver->saveHtml(target);
            else if (QString(name).endsWith("csv"))
                saver->saveCsv(target);
            else
                saver->printPdf(target);
            QCOMPARE(dialogs.messages, QStringList{kError});
            QVERIFY(!QFile::exists(target));
        }
        QVERIFY(QDir(folder).entryList(QDir::Files).isEmpty());
        // Write permission comes back so QTemporaryDir can remove the folder.
        QFile::setPermissions(scratch.filePath("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // A rewrite that fails half-way (the file size limit) leaves the existing report as it was.
    void failedRewriteKeepsTheOldReport()
    {
        Table table(DataBaseConnector::MainObject, DataBaseConnector::Day, day(1), day(2));
        table.add("1", "A", "#3366cc", {200, 230});
        std::unique_ptr<ReportSaver> saver(makeSaver(table));
        choose(*saver, {"Дата", "Вход"});
        const QString target = scratch.filePath("old.html");
        {
            QFile old(target);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old report\n");
        }
        // RLIMIT_FSIZE at 64 bytes lets a writer open and begin the file, but the write fails once
        // it passes that size.
        struct rlimit saved;
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        // Passing the limit raises SIGXFSZ, which ends the process by default; ignored, it makes
        // the write fail with an error instead.
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = saved;
        small.rlim_cur = 64;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        saver->saveHtml(target);
        saver->saveCsv(target);
        // The limit and the handler are restored before any comparison, so a failing check cannot
        // leave the runner under the small limit.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
        QCOMPARE(dialogs.messages, (QStringList{kError, kError}));
        QCOMPARE(readAll(target), QByteArray("old report\n"));
        // No other file starting with "old.html" is left beside the report.
        QCOMPARE(QDir(scratch.path()).entryList({"old.html*"}, QDir::Files), QStringList{"old.html"});
    }

    // A PDF that cannot be written completely leaves an older report as it was and no file or
    // temporary beside it, and shows the error box: on a full file system and in a read-only
    // folder, over an older report and under a new name.
    void pdfThatCannotBeWritten_data()
    {
        QTest::addColumn<bool>("full");
        QTest::addColumn<bool>("older");
        QTest::newRow("full file system, older report") << true << true;
        QTest::newRow("full file system, new name") << true << false;
        QTest::newRow("read-only folder, older report") << false << true;
        QTest::newRow("read-only folder, new name") << false << false;
    }

    void pdfThatCannotBeWritten()
    {
        QFETCH(bool, full);
        QFETCH(bool, older);
        Table table(DataBaseConnector::MainObject, DataBaseConnector::Day, day(1), day(2));
        table.add("1", "ТЦ Север", "#3366cc", {200, 230});
        table.add("2", "Магазин Юг", "#cc3366", {90, 310});
        std::unique_ptr<ReportSaver> saver(makeSaver(table));
        choose(*saver, {"Дата", "Название", "Вход", "Выход"});

        // The older report starts like a PDF and is compared byte for byte afterwards.
        const QByteArray oldReport = "%PDF-1.4 an older report\n" + QByteArray(20000, 'o');
        QString folder;
        if (geteuid() == 0) {
            // Permissions do not stop root: a read-only mount does.
            if (!disk.mount(scratch.filePath(full ? "full" : "readonly"), "128k"))
                QSKIP("mounting a tmpfs was refused");
            // The report goes into the mounted 128k file system.
            folder = disk.folder();
        } else if (full) {
            QSKIP("a small full file system needs a tmpfs, which only root may mount");
        } else {
            folder = scratch.filePath("readonly");
            QVERIFY(QDir().mkpath(folder));
        }
        const QString target = folder + QStringLiteral("/report.pdf");
        // Names of the files that must be the only ones afterwards.
        QStringList before;
        if (older) {
            QFile old(target);
            QVERIFY(old.open(QIODevice::WriteOnly));
            QCOMPARE(old.write(oldReport), qint64(oldReport.size()));
            before << QStringLiteral("report.pdf");
        }
        if (full) {
            // fillUp fills the file system with "filler", which stays in the listing.
            TmpfsMount::fillUp(folder + QStringLiteral("/filler"));
            before << QStringLiteral("filler");
        } else if (geteuid() == 0) {
            QVERIFY(disk.makeReadOnly());
        } else {
            // Without root, a folder the owner may read and search but not write.
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        }

        saver->printPdf(target);
        QCOMPARE(dialogs.messages, QStringList{kError});
        QDir place(folder);
        place.setSorting(QDir::Name);
        before.sort();
        // Hidden files are listed too, so a dot-named temporary left behind fails the case; both
        // lists are sorted by name to compare.
        QCOMPARE(place.entryList(QDir::Files | QDir::Hidden), before);
        if (older)
            QCOMPARE(readAll(target), oldReport);
        // Root's mount is undone in cleanup; only the permission folder needs its write bit back.
        if (geteuid() != 0)
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // The PDF holds the titles and the Cyrillic cells; page 1 is rendered to look at.
    void pdf()
    {
        Table table(DataBaseConnector::MainObject, DataBaseConnector::Day, day(1), day(2));
        table.add("1", "ТЦ Север", "#3366cc", {200, 230});
        table.add("2", "Магазин Юг", "#cc3366", {90, 310});
        std::unique_ptr<ReportSaver> saver(makeSaver(table));
        choose(*saver, {"Дата", "Название", "Вход", "Выход", "Выручка, руб.", "Сумма чеков", "Покупатели, %"});
        // Written under the build tree's screenshots folder to look at; an older file is removed
        // first so the "%PDF" check sees this run's output.
        const QString pdf = TestEnv::binaryDir() + QStringLiteral("/screenshots/report.pdf");
        QVERIFY(QDir().mkpath(QFileInfo(pdf).path()));
        QFile::remove(pdf);
        saver->printPdf(pdf);
        QCOMPARE(dialogs.messages, QStringList());
        QVERIFY(readAll(pdf).startsWith("%PDF"));

        QProcess text;
        // pdftotext writes the text as UTF-8 to standard output ("-"); it must be installed.
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(60000));
        const QString content = QString::fromUtf8(text.readAllStandardOutput());
        // "Москва" is one of the upper names Table sets, "1000.00" the first day's cash, and the
        // PDF writes that date as "Fri 01.03.2024".
        for (const char *expected : {"Табличный отчет", "Диапазон", "Название", "Выручка, руб.",
                                        "ТЦ Север", "Магазин Юг", "Москва", "1000.00", "Fri 01.03.2024"})
            QVERIFY2(content.contains(expected), qPrintable(expected + QStringLiteral(" in ") + content));

        QProcess render;
        // pdftoppm renders page 1 only, at 60 dpi, to a PNG beside the PDF.
        render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                                                   QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                   QStringLiteral("1"), pdf,
                                                   TestEnv::binaryDir() + QStringLiteral("/screenshots/report_page")});
        QVERIFY(render.waitForFinished(60000));
        QCOMPARE(render.exitCode(), 0);
    }

    // The names above the table's level come from the table tool box at the request.
    void upperLevelNamesFromTheToolBox()
    {
        // HierarchyTestDb provides the database behind the ToolBox and must be valid before the
        // box is built.
        HierarchyTestDb db;
        QVERIFY(db.isValid());
        ToolBox box;
        box.selectPath(QStringLiteral("Alpha"), QStringLiteral("Land"), QStringLiteral("North"),
                       QStringLiteral("Town"), QStringLiteral("Mall"), QStringLiteral("Entrance A"));
        const QStringList path{"Alpha", "Land", "North", "Town", "Mall", "Entrance A"};
        // selectedNames returns the first int(level) names of the selected path: none at level 0,
        // all six at level 6.
        for (int level = 0; level <= 6; ++level)
            QCOMPARE(ReportSaver::selectedNames(box, DataBaseConnector::EntityType(level)), path.mid(0, level));

        Table table(DataBaseConnector::Device, DataBaseConnector::Day, day(1), day(1));
        // These names replace the ones Table set.
        table.view.orderModel()->setUpperLevelNames(ReportSaver::selectedNames(box, DataBaseConnector::Device));
        table.add("1", "Door 1", "#1f77b4", {5});
        std::unique_ptr<ReportSaver> saver(makeSaver(table));
        choose(*saver, {"Дата"});
        const QString csv = saver->csvDocument();
        // The CSV heading pairs each level's title with its name and ends with the sensor's own
        // name.
        QVERIFY2(csv.contains("Компания;Alpha;\nСтрана;Land;\nРегион;North;\nГород;Town;\nОбъект;Mall;\n"
                              "Подобъект;Entrance A;\nСенсор;Door 1;\n"),
                 qPrintable(csv));
    }

    // A month table from November 2025 to December 2026 under the Russian and the English locale,
    // with the program's language of the same name: the twelve month rows of the table and of its
    // HTML, CSV and PDF reports, the report's range lines and the room of the date column. Qt
    // reads the locale from LANG and LC_ALL once, when a process starts, so a case under another
    // locale than this run's runs in a copy of this test started with that locale. The Russian
    // table is saved as a picture to look at.
    void monthsInTheLocale_data()
    {
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // Expected date column width in character widths: one more for Russian, whose longest
        // month texts, such as "нояб.2025", are a letter longer than English "Nov.2025".
        QTest::addColumn<int>("dateColumn"); // "X" widths
        QTest::newRow("Russian") << QByteArray("ru_RU.UTF-8") << 1
                                 << QStringList{"нояб.2025", "дек.2025", "янв.2026", "февр.2026", "март.2026",
                                                "апр.2026", "май.2026", "июнь.2026", "июль.2026", "авг.2026",
                                                "сент.2026", "окт.2026", "нояб.2026", "дек.2026"}
                                 << "С ноября 2025" << "По декабрь 2026" << 12;
        QTest::newRow("English") << QByteArray("en_US.UTF-8") << 0
                                 << QStringList{"Nov.2025", "Dec.2025", "Jan.2026", "Feb.2026", "Mar.2026",
                                                "Apr.2026", "May.2026", "Jun.2026", "Jul.2026", "Aug.2026",
                                                "Sep.2026", "Oct.2026", "Nov.2026", "Dec.2026"}
                                 << "From November 2025" << "To December 2026" << 11;
    }

    void monthsInTheLocale()
    {
        QFETCH(QByteArray, locale);
        QFETCH(int, language);
        QFETCH(QStringList, rows);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, dateColumn);
        // runsUnderLocale returns false when this run's locale is not the row's, and the case then
        // ends without checks.
        if (!TestEnv::runsUnderLocale(locale))
            return;
        // The program's language of the same name is installed until the end of the case.
        const TestEnv::LanguageScope installed(language);

        Table table(DataBaseConnector::MainObject, DataBaseConnector::Month, QDateTime(QDate(2025, 11, 1), QTime(0, 0)),
                    QDateTime(QDate(2026, 12, 31), QTime(0, 0)));
        // Fourteen months, November 2025 to December 2026, get one value of 200 each, so the model
        // must hold one row per month.
        table.add("1", "ТЦ Север", "#3366cc", QVector<double>(rows.size(), 200));
        const OrderTableModel *model = table.view.orderModel();
        QCOMPARE(model->rowCount(), rows.size());
        for (int r = 0; r < rows.size(); ++r)
            QCOMPARE(model->index(r, OrderTableModel::DateColumn).data().toString(), rows.at(r));
        // setColumnWidths(8) sizes the columns; the date column must come out as dateColumn
        // character widths.
        table.view.setColumnWidths(8);
        QCOMPARE(table.view.columnWidth(OrderTableModel::DateColumn), dateColumn * OrderTable::characterWidth());

        std::unique_ptr<ReportSaver> saver(makeSaver(table));
        // The date title is taken from the model, so it is the one of the installed language.
        choose(*saver, {model->headerData(OrderTableModel::DateColumn, Qt::Horizontal).toString()});
        const QString csv = saver->csvDocument();
        // The range lines hold "from" in a field before a line feed and "to" after an empty first
        // field.
        QVERIFY2(csv.contains(QLatin1Char(';') + from + QStringLiteral(";\n;") + to + QStringLiteral(";\n")),
                 qPrintable(csv));
        QVERIFY2(csv.endsWith(rows.join(QStringLiteral(";\n")) + QStringLiteral(";\n")), qPrintable(csv));
        const QString html = saver->htmlDocument();
        QVERIFY2(html.contains(QStringLiteral("<td>&nbsp") + from + QStringLiteral("&nbsp</td>")), qPrintable(html));
        QVERIFY2(html.contains(QStringLiteral("<td>&nbsp") + to + QStringLiteral("&nbsp</td>")), qPrintable(html));
        QStringList htmlRows;
        // Month rows are written in the weekday blue #0033ff, and the regex collects the date cell
        // of each data row.
        QRegularExpressionMatchIterator cell =
            QRegularExpression(QStringLiteral("<tr><td align=\"center\"><font color=\"#0033ff\">([^<]*)</font>"))
                .globalMatch(html);
        while (cell.hasNext())
            htmlRows << cell.next().captured(1);
        QCOMPARE(htmlRows, rows);

        const QString dir = TestEnv::binaryDir() + QStringLiteral("/screenshots");
        QVERIFY(QDir().mkpath(dir));
        const QString pdf = dir + QStringLiteral("/report_months_%1.pdf").arg(QString::fromLatin1(locale.left(2)));
        QFile::remove(pdf);
        saver->printPdf(pdf);
        QCOMPARE(dialogs.messages, QStringList());
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(60000));
        const QString content = QString::fromUtf8(text.readAllStandardOutput());
        // The PDF text must hold both range lines and every month.
        for (const QString &expected : QStringList{from, to} + rows)
            QVERIFY2(content.contains(expected), qPrintable(expected + QStringLiteral(" in ") + content));

        // Rows are fitted to their text and the window sized before the table is shown and grabbed
        // to a PNG named by locale.
        table.view.resizeRowsToContents();
        table.view.resize(520, 560);
        table.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table.view));
        QVERIFY(table.view.grab().save(dir + QStringLiteral("/ordertable_months_%1.png")
                                                 .arg(QString::fromLatin1(locale.left(2)))));
    }

    void screenshot()
    {
        Table table(DataBaseConnector::MainObject, DataBaseConnector::Day, day(1), day(2));
        table.add("1", "ТЦ Север", "#3366cc", {200, 230});
        std::unique_ptr<ReportSaver> saver(makeSaver(table));
        choose(*saver, {"Дата", "Вход", "SSF"});
        // The dialog must be exposed before grab() gives a picture of it.
        saver->show();
        QVERIFY(QTest::qWaitForWindowExposed(saver.get()));
        QVERIFY(saver->grab().save(TestEnv::binaryDir() + QStringLiteral("/screenshots/report_dialog.png")));
    }
};

// Generates main() with the application object the widgets need; the .moc include below serves the
// Q_OBJECT class declared in this .cpp.
QTEST_MAIN(tst_ReportSaver)
#include "tst_reportsaver.moc"
