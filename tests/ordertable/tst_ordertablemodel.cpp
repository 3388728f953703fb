/*
 * Exercises OrderTableModel through its public interface with Qt Test: heat-map backgrounds after
 * updateColors, figures derived from very large counts, which cells take edits and carry bold
 * fonts by level, period and cash mode, alignment, date and name colours, header titles and
 * tooltips, translations, edit signals, and row insertion, removal and colouring. Every case
 * builds its own model, and rows come from the local row() helper except in largeCounts, which
 * goes through DataExtractor::buildRows. The Settings singleton is shared by all cases: it is
 * loaded once in initTestCase, and alignment, which turns the comment column off, ends by turning
 * every column check back on. Translators are installed and removed inside translations, so the
 * Russian source titles hold everywhere else.
 */
#include <QtTest>

#include <QFont>

#include <QTranslator>

#include "dataextractor.h"
#include "ordertablemodel.h"
#include "reportsaver.h"
#include "resourceinit.h"
#include "settings.h"

namespace {

// Builds a row whose name is "name " followed by the id, with the given input text and a timestamp
// at midnight of the date. The default date, 2024-03-04, is a Monday, which dateTextsAndColours
// and nameTextOnEntityColour rely on for the blue weekday date text. Output and the other figures
// stay unset, and entriesAreSignalled reads the unset output back as "-1".
OrderEntityInfo row(const QString &id, const QString &input, const QDate &date = QDate(2024, 3, 4))
{
    OrderEntityInfo r;
    r.setId(id);
    r.setName(QStringLiteral("name ") + id);
    r.setInput(input);
    r.setDateTime(QDateTime(date, QTime(0, 0)));
    return r;
}

// Gives the #rrggbb form without alpha, so colours stored with alpha 180 still compare equal to
// plain names such as "#abcdef".
QString colourName(const QVariant &v)
{
    return v.value<QColor>().name();
}

// Sets every column check of the shared Settings to the same state, date and name included;
// alignment calls it with true to undo its own changes for the cases that follow.
void setAllColumnChecks(bool on)
{
    Settings *s = Settings::instance();
    s->setDateColumnCheck(on); s->setNameColumnCheck(on);
    s->setInputColumnCheck(on); s->setOutputColumnCheck(on); s->setAvgColumnCheck(on);
    s->setInputChangeColumnCheck(on); s->setOutputChangeColumnCheck(on); s->setAvgChangeColumnCheck(on);
    s->setCashColumnCheck(on); s->setSumCheckColumnCheck(on); s->setAvgCheckColumnCheck(on);
    s->setPercentBuyersColumnCheck(on); s->setSsfColumnCheck(on); s->setVeColumnCheck(on);
    s->setBeColumnCheck(on); s->setMarketingColumnCheck(on); s->setMVisitorsColumnCheck(on);
    s->setMBuyersColumnCheck(on); s->setEffectMarketingColumnCheck(on); s->setCommentColumnCheck(on);
}

} // namespace

class tst_OrderTableModel : public QObject
{
    Q_OBJECT

private slots:
    // Loads the persisted settings before any case runs, as column visibility and alignment depend
    // on the column checks they hold.
    void initTestCase() { Settings::instance()->load(); }

    // Each row gives a column, the text written into successive rows and the background expected
    // for each. Within a column the lowest value gets the palest shade and the highest the full
    // one: with 10, 20 and "---" in column 2 the fading green and blue channels go from 0xdc to 0,
    // giving #ffdcdc and #ff0000, while "---" and an all-zero column get the grey #ebebeb.
    // Negative values and text that is no number take the palest place as the column's minimum.
    void heatMap_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QStringList>("colours");
        QTest::newRow("one row: the shade of its maximum") << 2 << QStringList{"150"} << QStringList{"#ff0000"};
        QTest::newRow("only zero") << 2 << QStringList{"0"} << QStringList{"#ebebeb"};
        QTest::newRow("palest, strongest, missing") << 2 << QStringList{"10", "20", "---"}
                                                    << QStringList{"#ffdcdc", "#ff0000", "#ebebeb"};
        QTest::newRow("negative change is palest") << 5 << QStringList{"-5", "5"}
                                                   << QStringList{"#ffdcdc", "#ff0000"};
        QTest::newRow("out: B capped") << 3 << QStringList{"0", "10", "5"}
                                       << QStringList{"#dcdcff", "#3737ff", "#9b9bff"};
        QTest::newRow("M/V has no cap") << 16 << QStringList{"1.00", "3.00"} << QStringList{"#d2fff0", "#d200f0"};
        QTest::newRow("efficiency uses C") << 18 << QStringList{"1", "2"} << QStringList{"#dc8096", "#dc0096"};
        QTest::newRow("text that is no number counts as 0") << 9 << QStringList{"x", "4"}
                                                            << QStringList{"#ffffdc", "#ffff00"};
    }

    // Every row starts with input "1", then the value is written with DisplayRole, which changes
    // only the shown text. updateColors runs once after all writes, because each cell's shade is
    // ranked against the other rows of its column. Besides the hue, every coloured cell must carry
    // alpha 180.
    void heatMap()
    {
        QFETCH(int, column);
        QFETCH(QStringList, values);
        QFETCH(QStringList, colours);
        OrderTableModel model;
        for (int i = 0; i < values.size(); ++i) {
            model.addObject(row(QString::number(i), QStringLiteral("1")));
            model.setData(model.index(i, column), values.at(i), Qt::DisplayRole);
        }
        model.updateColors();
        for (int i = 0; i < values.size(); ++i) {
            const QColor c = model.index(i, column).data(Qt::BackgroundRole).value<QColor>();
            QCOMPARE(c.name(), colours.at(i));
            QCOMPARE(c.alpha(), 180);
        }
    }

    // A year row of a whole company, computed by the worker and read back through the model:
    // counts past the largest int keep their ratios.
    void largeCounts_data()
    {
        QTest::addColumn<double>("visitors");
        QTest::addColumn<double>("checks");
        QTest::addColumn<int>("employees");
        QTest::addColumn<double>("cash");
        QTest::addColumn<QStringList>("figures"); // V/E, B/E, average check, buyers %
        // Worked for this row: 2500000000 visitors over 5000 employees give V/E 500000, 2200000000
        // checks over 5000 give B/E 440000, 550000000000 cash over the checks gives an average
        // check of 250.00, and checks over visitors times 100 give 88.00 buyers percent.
        QTest::newRow("company year") << 2500000000.0 << 2200000000.0 << 5000 << 550000000000.0
                                      << QStringList{"500000", "440000", "250.00", "88.00"};
        QTest::newRow("one past the largest int") << 2147483648.0 << 2147483648.0 << 1 << 4294967296.0
                                                  << QStringList{"2147483648", "2147483648", "2.00", "100.00"};
        // Buyers percent is not capped at 100: 3000000000 checks over 1000000000 visitors give
        // 300.00.
        QTest::newRow("checks above visitors") << 1000000000.0 << 3000000000.0 << 3 << 600000000000.0
                                               << QStringList{"333333333", "1000000000", "200.00", "300.00"};
        // With no employees both per-employee columns show "---", while the average check
        // (1000000000 / 5000000000 = 0.20) and buyers percent (50.00) still appear.
        QTest::newRow("ten billion, no employees") << 10000000000.0 << 5000000000.0 << 0 << 1000000000.0
                                                   << QStringList{"---", "---", "0.20", "50.00"};
        QTest::newRow("small shop") << 1000.0 << 40.0 << 4 << 1000.0
                                    << QStringList{"250", "10", "25.00", "4.00"};
    }

    void largeCounts()
    {
        QFETCH(double, visitors);
        QFETCH(double, checks);
        QFETCH(int, employees);
        QFETCH(double, cash);
        QFETCH(QStringList, figures);
        const QDateTime year(QDate(2023, 1, 1), QTime(0, 0));
        OrderTableModel model;
        model.setEntityType(DataBaseConnector::Organization);
        model.setDateFormat(DataBaseConnector::Year);
        model.addObjectList(DataExtractor::buildRows(
            true, QStringLiteral("1"), QStringLiteral("Company"), QColor(Qt::red), year, year,
            DataBaseConnector::Year, {visitors}, {visitors}, {visitors}, {}, {cash}, {checks}, {},
            0.0, employees, {}));
        QCOMPARE(model.rowCount(), 1);
        // The input cell reads back the whole visitor count, compared as QString::number with no
        // decimals, e.g. "2147483648" for the row one past the largest int.
        QCOMPARE(model.index(0, OrderTableModel::InputColumn).data().toString(),
                 QString::number(visitors, 'f', 0));
        QStringList shown;
        // The four derived columns are read in the order of the figures list: V/E, B/E, average
        // check, buyers percent.
        for (int column : {OrderTableModel::VeColumn, OrderTableModel::BeColumn,
                           OrderTableModel::AvgCheckColumn, OrderTableModel::PercentBuyersColumn})
            shown << model.index(0, column).data().toString();
        QCOMPARE(shown, figures);
    }

    // A number of checks the database cannot hold is refused, so no other number is stored.
    void checksBeyondStorageRefused_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("stored");
        // 2147483647 is the largest 32-bit int and is accepted; one more, three billion and the
        // "---" mark are all refused.
        QTest::newRow("largest int") << "2147483647" << true;
        QTest::newRow("one past it") << "2147483648" << false;
        QTest::newRow("three billion") << "3000000000" << false;
        QTest::newRow("missing mark") << "---" << false;
    }

    void checksBeyondStorageRefused()
    {
        QFETCH(QString, entry);
        QFETCH(bool, stored);
        OrderTableModel model;
        // The row starts with a sum of checks of "40", the value a refused entry must leave in
        // place.
        OrderEntityInfo r = row("7", "10");
        r.setSumCheck(QStringLiteral("40"));
        model.addObject(r);
        // The spy is attached after addObject, so it counts only the signal of the one setData
        // below, which uses the default edit role and returns whether the entry was stored.
        QSignalSpy checks(&model, &OrderTableModel::newSumCheck);
        QCOMPARE(model.setData(model.index(0, OrderTableModel::SumCheckColumn), entry), stored);
        QCOMPARE(model.index(0, OrderTableModel::SumCheckColumn).data().toString(),
                 stored ? entry : QStringLiteral("40"));
        QCOMPARE(checks.size(), stored ? 1 : 0);
        if (stored)
            QCOMPARE(checks.at(0).at(2).toString(), entry);
    }

    // Which cells can be edited and which are bold, by level, period and cash entry mode.
    void editableAndBold_data()
    {
        // Level and format hold raw enum values, cast straight to the enums below: 3 to 6 for the
        // city, object, subobject and sensor levels named in the rows, and 3, 6 and 7 for day,
        // month and year. Each expected string has one character per listed column, '1' for
        // editable or bold.
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("editable");   // of columns 8, 9, 15, 19
        QTest::addColumn<QString>("boldCells");  // of columns 8, 9, 15
        QTest::addColumn<QString>("boldTitles"); // of columns 8, 9, 15
        // Read against the header titles, columns 8, 9, 15 and 19 are cash, sum of checks,
        // marketing and the comment. An object by day in mode 0 takes cash and checks, bold in
        // cells and titles; by month mode 1 opens all four and mode 0 only marketing and comment.
        // In these rows the other levels edit only the comment, and a sensor edits nothing.
        QTest::newRow("object day mode 0") << 4 << 3 << 0 << "1101" << "110" << "111";
        QTest::newRow("object day mode 1") << 4 << 3 << 1 << "0001" << "000" << "000";
        QTest::newRow("object month mode 1") << 4 << 6 << 1 << "1111" << "111" << "111";
        QTest::newRow("object month mode 0") << 4 << 6 << 0 << "0011" << "001" << "000";
        QTest::newRow("object year mode 1") << 4 << 7 << 1 << "0001" << "000" << "000";
        QTest::newRow("city month mode 1") << 3 << 6 << 1 << "0001" << "000" << "000";
        QTest::newRow("subobject day mode 0") << 5 << 3 << 0 << "0001" << "000" << "000";
        QTest::newRow("sensor day: no comment") << 6 << 3 << 0 << "0000" << "000" << "000";
    }

    void editableAndBold()
    {
        QFETCH(int, level);
        QFETCH(int, format);
        QFETCH(int, mode);
        QFETCH(QString, editable);
        QFETCH(QString, boldCells);
        QFETCH(QString, boldTitles);
        OrderTableModel model;
        model.setEntityType(DataBaseConnector::EntityType(level));
        model.setDateFormat(DataBaseConnector::DateFormat(format));
        model.setCashMode(mode);
        model.addObject(row("1", "5"));
        QString gotEditable, gotBold, gotTitles;
        // The 0/1 strings are built per column and compared whole, so a mismatch shows every
        // column at once.
        for (int column : {8, 9, 15, 19})
            gotEditable += (model.flags(model.index(0, column)) & Qt::ItemIsEditable) ? '1' : '0';
        for (int column : {8, 9, 15}) {
            // FontRole may give no value at all; an invalid variant counts as not bold, for cells
            // and titles alike.
            const QVariant cell = model.index(0, column).data(Qt::FontRole);
            gotBold += cell.isValid() && cell.value<QFont>().bold() ? '1' : '0';
            const QVariant title = model.headerData(column, Qt::Horizontal, Qt::FontRole);
            gotTitles += title.isValid() && title.value<QFont>().bold() ? '1' : '0';
        }
        QCOMPARE(gotEditable, editable);
        QCOMPARE(gotBold, boldCells);
        QCOMPARE(gotTitles, boldTitles);
        // Every other of the 20 columns must refuse edits whatever the level, period or mode.
        for (int column = 0; column < 20; ++column) {
            if (column != 8 && column != 9 && column != 15 && column != 19)
                QVERIFY(!(model.flags(model.index(0, column)) & Qt::ItemIsEditable));
        }
        // The comment cell never carries a font of its own.
        QCOMPARE(model.index(0, 19).data(Qt::FontRole), QVariant());
    }

    void alignment()
    {
        OrderTableModel model;
        model.setDateFormat(DataBaseConnector::Month);
        const int centred = int(Qt::AlignHCenter | Qt::AlignVCenter);
        const int left = int(Qt::AlignLeft | Qt::AlignVCenter);
        // Only the last shown column is left-aligned: with all checks on that is 19, the comment;
        // column 20, past the 20 columns, also gets left.
        for (int column = 0; column < 19; ++column)
            QCOMPARE(model.columnAlignment(column).toInt(), centred);
        QCOMPARE(model.columnAlignment(19).toInt(), left);
        QCOMPARE(model.columnAlignment(20).toInt(), left);
        // Turning the comment column off makes 18 the last shown column, so it turns left while 17
        // stays centred.
        Settings::instance()->setCommentColumnCheck(false);
        QCOMPARE(model.columnAlignment(18).toInt(), left);
        QCOMPARE(model.columnAlignment(17).toInt(), centred);
        // An hour table shows no figures and no comment: SSF is the last shown column.
        model.setDateFormat(DataBaseConnector::Hour);
        Settings::instance()->setCommentColumnCheck(true);
        QCOMPARE(model.columnAlignment(12).toInt(), left);
        QCOMPARE(model.columnAlignment(7).toInt(), centred);
        // Restores the shared settings for the cases that follow.
        setAllColumnChecks(true);
    }

    void dateTextsAndColours_data()
    {
        // For periods of a day or shorter the expected text comes from QDateTime::toString with
        // the same pattern, since "ddd" names the day in the current locale; month and year are
        // fixed. Down to a day a Saturday is written in red #ff0033 and a weekday in blue #0033ff,
        // while month and year rows are blue whatever the day.
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("saturday");
        QTest::addColumn<QString>("monday");
        // 2024-03-02 is a Saturday; 14:30 shows which part of the time each period keeps, e.g.
        // "hh:00" for an hour.
        const QDateTime sat(QDate(2024, 3, 2), QTime(14, 30));
        QTest::newRow("ten minutes") << 1 << sat.toString("dd.MM.yy ddd/hh:mm") << "#ff0033" << "#0033ff";
        QTest::newRow("hour") << 2 << sat.toString("dd.MM.yy ddd/hh:00") << "#ff0033" << "#0033ff";
        QTest::newRow("day") << 3 << sat.toString("dd.MM.yy ddd") << "#ff0033" << "#0033ff";
        QTest::newRow("month") << 6 << QString("Mar.2024") << "#0033ff" << "#0033ff";
        QTest::newRow("year") << 7 << QString("2024") << "#0033ff" << "#0033ff";
    }

    void dateTextsAndColours()
    {
        QFETCH(int, format);
        QFETCH(QString, text);
        QFETCH(QString, saturday);
        QFETCH(QString, monday);
        OrderTableModel model;
        model.setDateFormat(DataBaseConnector::DateFormat(format));
        OrderEntityInfo sat = row("1", "1");
        // Overrides row()'s Monday midnight so row 0 is the Saturday; row 1 keeps the default
        // Monday.
        sat.setDateTime(QDateTime(QDate(2024, 3, 2), QTime(14, 30)));
        model.addObject(sat);
        model.addObject(row("1", "1", QDate(2024, 3, 4)));
        // Row 0's date text must follow the period's pattern, and the colours of rows 0 and 1 tell
        // Saturday from Monday.
        QCOMPARE(model.index(0, 0).data().toString(), text);
        QCOMPARE(colourName(model.index(0, 0).data(Qt::ForegroundRole)), saturday);
        QCOMPARE(colourName(model.index(1, 0).data(Qt::ForegroundRole)), monday);
        // The name cell's own white asks for black text.
        QCOMPARE(colourName(model.index(0, 1).data(Qt::ForegroundRole)), QStringLiteral("#000000"));
        // Neither the date cell nor the comment cell returns a background.
        QVERIFY(!model.index(0, 0).data(Qt::BackgroundRole).isValid());
        QVERIFY(!model.index(0, 19).data(Qt::BackgroundRole).isValid());
    }

    // A coloured name cell is written in whichever of black and white reads on its colour as
    // the table shows it (the entity colour is see-through over the white ground).
    void nameTextOnEntityColour_data()
    {
        // The entity colour is given as text; an empty string makes an invalid QColor, standing
        // for no chosen colour.
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QString>("text");   // empty: no text colour of its own
        // Only very dark colours get white text. #3366cc, shown at alpha 180 over white, reads
        // light enough for black here, though the report in tst_reportsaver.cpp writes white on
        // the same colour, where it appears opaque.
        QTest::newRow("dark navy") << "#112233" << "#ffffff";
        QTest::newRow("black") << "#000000" << "#ffffff";
        QTest::newRow("dark blue") << "#003366" << "#ffffff";
        QTest::newRow("blue, lightened by the ground") << "#3366cc" << "#000000";
        QTest::newRow("pale yellow") << "#ffffcc" << "#000000";
        QTest::newRow("light grey-blue") << "#aabbcc" << "#000000";
        QTest::newRow("pure red") << "#ff0000" << "#000000";
        QTest::newRow("no colour chosen") << QString() << QString();
    }

    void nameTextOnEntityColour()
    {
        QFETCH(QString, colour);
        QFETCH(QString, text);
        OrderTableModel model;
        model.setDateFormat(DataBaseConnector::Day);
        OrderEntityInfo r = row("1", "1");
        r.setColor(QColor(colour));
        model.addObject(r);
        const QVariant foreground = model.index(0, OrderTableModel::NameColumn).data(Qt::ForegroundRole);
        // An invalid foreground means no text colour of its own and is compared as the empty
        // string.
        QCOMPARE(foreground.isValid() ? colourName(foreground) : QString(), text);
        // Without a chosen colour the cell has no background of its own: the view would fill
        // an invalid colour dark grey, under black text.
        const QVariant background = model.index(0, OrderTableModel::NameColumn).data(Qt::BackgroundRole);
        QCOMPARE(background.isValid(), !colour.isEmpty());
        // The date text keeps the Monday blue whatever the name's colour.
        QCOMPARE(colourName(model.index(0, OrderTableModel::DateColumn).data(Qt::ForegroundRole)),
                 QStringLiteral("#0033ff"));
    }

    void headers()
    {
        // The titles are the Russian source strings of columns 0 to 19. Column 19 follows the date
        // format: "за день" with the model's starting format, "за месяц" by month and empty by
        // hour; there is no vertical header.
        OrderTableModel model;
        const QStringList titles{"Дата", "Название", "Вход", "Выход", "Среднее", "Вх. изм.",
                                 "Вых. изм.", "Ср. изм.", "Выручка, руб.", "Сумма чеков",
                                 "Средний чек, руб.", "Покупатели, %", "SSF", "V/E", "B/E",
                                 "Маркетинг, руб.", "М/V", "M/B", "Эффек. Маркетинга",
                                 "Комментарий за день"};
        for (int c = 0; c < 20; ++c)
            QCOMPARE(model.headerData(c, Qt::Horizontal).toString(), titles.at(c));
        model.setDateFormat(DataBaseConnector::Month);
        QCOMPARE(model.headerData(19, Qt::Horizontal).toString(), QStringLiteral("Комментарий за месяц"));
        model.setDateFormat(DataBaseConnector::Hour);
        QCOMPARE(model.headerData(19, Qt::Horizontal).toString(), QString());
        QVERIFY(!model.headerData(0, Qt::Vertical).isValid());

        // Tooltips follow the tooltip period.
        model.setDisplayDateFormat(DataBaseConnector::Year);
        QCOMPARE(model.headerData(2, Qt::Horizontal, Qt::ToolTipRole).toString(),
                 QStringLiteral("Сумма входов за год"));
        model.setDisplayDateFormat(DataBaseConnector::Hour);
        QVERIFY(!model.headerData(2, Qt::Horizontal, Qt::ToolTipRole).isValid());
        QCOMPARE(model.headerData(4, Qt::Horizontal, Qt::ToolTipRole).toString(),
                 QStringLiteral("Среднее значение между входом и выходом"));
    }

    // The program's translations: English titles and tooltips; the Russian table turns the
    // report's Latin "C" into the Cyrillic letter.
    void translations()
    {
        // Registers the program's resources so ":/qt_en.qm" and ":/qt_ru.qm" can be loaded.
        initVistrellaResources();
        OrderTableModel model;
        model.setDateFormat(DataBaseConnector::Month);
        model.setDisplayDateFormat(DataBaseConnector::Month);
        {
            QTranslator english;
            QVERIFY(english.load(QStringLiteral(":/qt_en.qm")));
            QVERIFY(QCoreApplication::installTranslator(&english));
            QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Date"));
            QCOMPARE(model.headerData(18, Qt::Horizontal).toString(), QStringLiteral("Marketing Perfomance"));
            QCOMPARE(model.headerData(17, Qt::Horizontal).toString(), QStringLiteral("M/B"));
            QCOMPARE(model.headerData(19, Qt::Horizontal).toString(), QStringLiteral("Comments for month"));
            QCOMPARE(model.headerData(3, Qt::Horizontal, Qt::ToolTipRole).toString(), QStringLiteral("Month out"));
            // ReportSaver's error text is translated from the same file, in the ReportSaver
            // context.
            QCOMPARE(ReportSaver::tr("Невозможно сохранить файл"), QStringLiteral("Unable to save file"));
            QCoreApplication::removeTranslator(&english);
        }
        QTranslator russian;
        QVERIFY(russian.load(QStringLiteral(":/qt_ru.qm")));
        QVERIFY(QCoreApplication::installTranslator(&russian));
        QCOMPARE(ReportSaver::tr("C"), QStringLiteral("\u0421"));
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Дата"));
        QCoreApplication::removeTranslator(&russian);
    }

    void entriesAreSignalled()
    {
        OrderTableModel model;
        model.addObject(row("42", "200"));
        // The spies attach after the row exists, so they count only the edits below.
        QSignalSpy cash(&model, &OrderTableModel::newCash);
        QSignalSpy checks(&model, &OrderTableModel::newSumCheck);
        QSignalSpy marketing(&model, &OrderTableModel::newMarketing);
        QSignalSpy comment(&model, &OrderTableModel::newComment);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

        // Each default-role write to an editable column emits its own signal with the row's id,
        // its timestamp and the parsed value, plus one dataChanged, four in all.
        QVERIFY(model.setData(model.index(0, 8), QStringLiteral("12.50")));
        // "007" is sent as the int 7 while the cell keeps the text as typed.
        QVERIFY(model.setData(model.index(0, 9), QStringLiteral("007")));
        QVERIFY(model.setData(model.index(0, 15), QStringLiteral("12,5")));
        QVERIFY(model.setData(model.index(0, 19), QStringLiteral("rain")));
        QCOMPARE(cash.size(), 1);
        QCOMPARE(cash.at(0).at(0).toString(), QStringLiteral("42"));
        QCOMPARE(cash.at(0).at(1).toDateTime(), QDateTime(QDate(2024, 3, 4), QTime(0, 0)));
        QCOMPARE(cash.at(0).at(2).toDouble(), 12.5);
        QCOMPARE(checks.at(0).at(2).toInt(), 7);
        QCOMPARE(model.index(0, 9).data().toString(), QStringLiteral("007"));
        // A comma form reaches the model only from other callers; it is stored and sent as 0.
        QCOMPARE(model.index(0, 15).data().toString(), QStringLiteral("12,5"));
        QCOMPARE(marketing.at(0).at(2).toDouble(), 0.0);
        QCOMPARE(comment.at(0).at(2).toString(), QStringLiteral("rain"));
        QCOMPARE(changed.size(), 4);

        // Display-role writes change the text but store nothing.
        QVERIFY(model.setData(model.index(0, 10), QStringLiteral("3.00"), Qt::DisplayRole));
        QCOMPARE(model.index(0, 10).data().toString(), QStringLiteral("3.00"));
        // The output column takes no edits: the write reports success yet the cell keeps the "-1"
        // of an unset output.
        QVERIFY(model.setData(model.index(0, 3), QStringLiteral("9"), Qt::EditRole));
        QCOMPARE(model.index(0, 3).data().toString(), QStringLiteral("-1"));
        // None of the writes since the first four emitted another edit signal.
        QCOMPARE(cash.size() + checks.size() + marketing.size() + comment.size(), 4);

        // Shown flag and entity colour.
        QVERIFY(model.setData(model.index(0, 5), false, Qt::UserRole));
        QCOMPARE(model.index(0, 0).data(Qt::UserRole), QVariant(false));
        // A BackgroundRole write parses the colour name and stores it as the entity colour with
        // alpha 180.
        QVERIFY(model.setData(model.index(0, 7), QStringLiteral("#102030"), Qt::BackgroundRole));
        QCOMPARE(model.object(0).color(), QColor(0x10, 0x20, 0x30, 180));
        // Roles other than those above are refused.
        QVERIFY(!model.setData(model.index(0, 8), QStringLiteral("1"), Qt::ToolTipRole));
    }

    // Indexes outside the rows give nothing and change nothing.
    void outsideTheRows()
    {
        OrderTableModel model;
        model.addObject(row("1", "5"));
        OrderTableModel other;
        other.addObject(row("1", "5"));
        other.addObject(row("2", "6"));
        // An index made by another model, at row 1 where this model has only row 0.
        const QModelIndex beyond = other.index(1, 2);
        QVERIFY(!model.data(beyond).isValid());
        QVERIFY(!model.setData(beyond, QStringLiteral("9"), Qt::DisplayRole));
        // cellValue gives an empty string for positions outside the rows, negative ones included.
        QCOMPARE(model.cellValue(2, 1), QString());
        QCOMPARE(model.cellValue(1, 0), QString());
        QCOMPARE(model.cellValue(19, 0), QString());
        QCOMPARE(model.cellValue(2, -1), QString());
        // object() out of range gives an entity whose input is the unset "-1", while row 0 gives
        // the added one.
        QCOMPARE(model.object(5).input(), QStringLiteral("-1"));
        QCOMPARE(model.object(0).input(), QStringLiteral("5"));
    }

    void removeObject()
    {
        OrderTableModel model;
        // "x" stands at rows 0, 1 and 5, with other ids between, so its removal covers a run of
        // rows and a single row.
        const QStringList ids{"x", "x", "a", "b", "c", "x", "d"};
        for (int i = 0; i < ids.size(); ++i)
            model.addObject(row(ids.at(i), QString::number(i)));
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        // Removes every row with the id; the rest keep their order, read back as id plus input.
        model.removeObject(QStringLiteral("x"));
        QStringList left;
        for (const OrderEntityInfo &r : model.objects())
            left << r.id() + r.input();
        QCOMPARE(left, (QStringList{"a2", "b3", "c4", "d6"}));
        QCOMPARE(removed.size(), 2); // the run of rows 0 and 1 goes at once
        // An unknown id removes nothing.
        model.removeObject(QStringLiteral("none"));
        QCOMPARE(model.rowCount(), 4);
    }

    void insertAndClear()
    {
        OrderTableModel model;
        model.addObject(row("a", "1"));
        model.insertObject(row("b", "2"), 1);  // at the row count: appends
        model.insertObject(row("c", "3"), 0);
        // A position past the row count, here 9 with three rows, inserts nothing.
        model.insertObject(row("d", "4"), 9);  // outside: ignored
        QStringList ids;
        for (const OrderEntityInfo &r : model.objects())
            ids << r.id();
        QCOMPARE(ids, (QStringList{"c", "a", "b"}));
        // Asking for five rows from row 1 when only two follow still succeeds and removes those
        // two.
        QVERIFY(model.removeRows(1, 5));
        QCOMPARE(model.rowCount(), 1);
        // clear() drops the rows while the column count stays 20.
        model.clear();
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.columnCount(), 20);
    }

    void objectColour()
    {
        OrderTableModel model;
        model.addObject(row("a", "1"));
        model.addObject(row("b", "2"));
        model.addObject(row("a", "3"));
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // Every row with id "a" is recoloured, each with its own dataChanged, two here; the "b"
        // row keeps its white name background.
        model.setObjectColor(QStringLiteral("a"), QColor(QStringLiteral("#abcdef")));
        QCOMPARE(changed.size(), 2);
        QCOMPARE(colourName(model.index(0, 1).data(Qt::BackgroundRole)), QStringLiteral("#abcdef"));
        QCOMPARE(colourName(model.index(1, 1).data(Qt::BackgroundRole)), QStringLiteral("#ffffff"));
        QCOMPARE(colourName(model.index(2, 1).data(Qt::BackgroundRole)), QStringLiteral("#abcdef"));
    }
};

// Generates main(), which creates the application object and runs the private slots in order; the
// .moc include below is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(tst_OrderTableModel)
#include "tst_ordertablemodel.moc"
