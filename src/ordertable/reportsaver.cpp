/*
 * Lets the user pick which table columns go into a report, in what order and in which format, then
 * writes the report as an HTML page, a PDF printed from that page, or a semicolon-separated CSV
 * file. setModel fills the left list with the titles of columns that the settings enable and that
 * the model's level and period allow. The arrow buttons move titles between the two lists and
 * reorder the right one. On accept, the chosen titles are mapped back to column numbers through
 * the model's headers and a file name is asked for. The document is then built from the proxy
 * model's rows, headed by the range, the interval, the names selected at the upper levels and a
 * legend of entity colours.
 */
#include "reportsaver.h"

#include "csvfield.h"
#include "monthlabel.h"
#include "savefile.h"
#include "ordertablemodel.h"
#include "settings.h"
#include "sortfilterproxymodel.h"
#include "textcodec.h"
#include "textcontrast.h"
#include "toolbox.h"
#include "userdialogs.h"

#include <QBrush>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListView>
#include <QPdfWriter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringListModel>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

// The name of a colour held by a model role: "#" and six lower-case digits, empty for none.
QString colourText(const QVariant &value)
{
    // An invalid variant, such as a role the model leaves unset, gives an empty name, which every
    // caller reads as "no colour".
    if (!value.isValid())
        return QString();
    // A background role may hold a brush rather than a colour, so the brush's colour is taken.
    if (value.userType() == QMetaType::QBrush)
        return value.value<QBrush>().color().name();
    const QColor colour = value.value<QColor>();
    return colour.isValid() ? colour.name() : QString();
}

// A cell's text on its background colour: a dark colour gets light text; on a light one the
// page's own black text reads, so nothing is added.
QString onColour(const QString &text, const QString &background)
{
    // An empty background means the cell has no colour of its own, so the text is returned
    // unchanged.
    if (background.isEmpty())
        return text;
    const QColor textColour = TextContrast::textColorOn(QColor(background));
    // Only a contrast colour other than black wraps the text in a font tag.
    if (textColour == QColor(Qt::black))
        return text;
    return QStringLiteral("<font color=\"") + textColour.name() + QStringLiteral("\">") + text
        + QStringLiteral("</font>");
}

// Name and comment cells are escaped as free text in the CSV; every other column is escaped as a
// value.
bool isFreeTextColumn(int column)
{
    return column == OrderTableModel::NameColumn || column == OrderTableModel::CommentColumn;
}

} // namespace

ReportSaver::ReportSaver(QWidget *parent)
    : QDialog(parent)
    , m_settings(Settings::instance())
{
    // The buttons and list views are created without a parent; the layouts installed on the dialog
    // below take them over.
    m_l2rButton = new QPushButton(QStringLiteral(">"));
    m_r2lButton = new QPushButton(QStringLiteral("<"));
    m_a2rButton = new QPushButton(QStringLiteral(">>"));
    m_a2lButton = new QPushButton(QStringLiteral("<<"));
    m_upButton = new QPushButton(tr("Вверх >"));
    m_downButton = new QPushButton(tr("Вниз >"));
    connect(m_l2rButton, &QPushButton::clicked, this, &ReportSaver::slotL2r);
    connect(m_r2lButton, &QPushButton::clicked, this, &ReportSaver::slotR2l);
    connect(m_a2rButton, &QPushButton::clicked, this, &ReportSaver::slotA2r);
    connect(m_a2lButton, &QPushButton::clicked, this, &ReportSaver::slotA2l);
    connect(m_upButton, &QPushButton::clicked, this, &ReportSaver::slotUp);
    connect(m_downButton, &QPushButton::clicked, this, &ReportSaver::slotDown);

    // The left model holds the offered titles and the right one the chosen titles. Editing is
    // switched off because the titles are later matched against the header texts.
    m_chosenModel = new QStringListModel(this);
    m_availableModel = new QStringListModel(this);
    m_availableView = new QListView;
    m_availableView->setModel(m_availableModel);
    m_availableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_chosenView = new QListView;
    m_chosenView->setModel(m_chosenModel);
    m_chosenView->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto *buttons = new QVBoxLayout;
    for (QPushButton *button : {m_l2rButton, m_r2lButton, m_a2rButton, m_a2lButton, m_upButton, m_downButton})
        buttons->addWidget(button);
    auto *lists = new QHBoxLayout;
    lists->addWidget(m_availableView);
    lists->addLayout(buttons);
    lists->addWidget(m_chosenView);

    m_formatGroup = new QGroupBox(tr("Экспортировать в"));
    m_csvRadio = new QRadioButton(tr("Excel совместимый"), m_formatGroup);
    m_colorHtmlRadio = new QRadioButton(tr("Html документ цветной"), m_formatGroup);
    m_bwHtmlRadio = new QRadioButton(tr("Html документ чёрно-белый"), m_formatGroup);
    auto *formats = new QVBoxLayout(m_formatGroup);
    for (QRadioButton *radio : {m_csvRadio, m_colorHtmlRadio, m_bwHtmlRadio}) {
        formats->addWidget(radio);
        connect(radio, &QRadioButton::clicked, this, &ReportSaver::setFormat);
    }
    // Checking the button from code emits no clicked signal, so the filter that matches it is set
    // at the end of the constructor.
    m_colorHtmlRadio->setChecked(true);

    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal);
    // The Ok button goes to the overridden accept, which does the saving; Cancel only closes the
    // dialog.
    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &ReportSaver::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &ReportSaver::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addWidget(m_formatGroup);
    layout->addWidget(m_buttonBox);

    setWindowTitle(tr("Выбор столбцов"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint);
    setModal(true);
    resize(400, 200);

    m_fileFilter = tr("Веб-страница (*.html)");
}

ReportSaver::~ReportSaver() = default;

// ---- Lists ----------------------------------------------------------------------------------

void ReportSaver::setModel(OrderTableModel *model)
{
    // Both lists are rebuilt and the chosen list is emptied, so any earlier choice is discarded. A
    // null model leaves both lists empty.
    m_tableModel = model;
    QStringList offered;
    if (model) {
        const Settings *s = m_settings;
        auto title = [model](int column) {
            return model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        };
        auto offer = [&](int column, bool on) {
            if (on)
                offered << title(column);
        };
        // Date and name are always offered. Every other column is offered only when its setting is
        // on and, beyond 2 to 7, when the level and period allow it.
        offered << title(0) << title(1);
        offer(2, s->inputColumnCheck());
        offer(3, s->outputColumnCheck());
        offer(4, s->avgColumnCheck());
        offer(5, s->inputChangeColumnCheck());
        offer(6, s->outputChangeColumnCheck());
        offer(7, s->avgChangeColumnCheck());
        // Subobjects and sensors have no figures besides the counts; subobjects keep comments.
        const DataBaseConnector::EntityType level = model->entityType();
        const DataBaseConnector::DateFormat format = model->dateFormat();
        // Comments are offered only for day, month and year periods.
        const bool comment = format == DataBaseConnector::Day || format == DataBaseConnector::Month
            || format == DataBaseConnector::Year;
        // The order of the offer calls is the order of the left list: SSF comes before cash, so a
        // region at day period lists 12, 8, 9, 10, 11, 13, 14 after the columns up to 7.
        if (level != DataBaseConnector::Object && level != DataBaseConnector::Device) {
            offer(12, s->ssfColumnCheck());
            if (format == DataBaseConnector::Day) {
                offer(8, s->cashColumnCheck());
                offer(9, s->sumCheckColumnCheck());
                offer(10, s->avgCheckColumnCheck());
                offer(11, s->percentBuyersColumnCheck());
                offer(13, s->veColumnCheck());
                offer(14, s->beColumnCheck());
            } else if (format == DataBaseConnector::Month || format == DataBaseConnector::Year) {
                offer(15, s->marketingColumnCheck());
                offer(16, s->mVisitorsColumnCheck());
                offer(17, s->mBuyersColumnCheck());
                offer(18, s->effectMarketingColumnCheck());
            }
        }
        // Sensors never get comments. For example, an object at month period offers 0, 1, the
        // enabled columns 2 to 7, and 19 if enabled.
        if (comment && level != DataBaseConnector::Device)
            offer(19, s->commentColumnCheck());
    }
    m_availableModel->setStringList(offered);
    m_chosenModel->setStringList(QStringList());
}

void ReportSaver::setProxyModel(SortFilterProxyModel *proxy)
{
    m_proxyModel = proxy;
}

QStringList ReportSaver::availableTitles() const
{
    return m_availableModel->stringList();
}

QStringList ReportSaver::chosenTitles() const
{
    return m_chosenModel->stringList();
}

void ReportSaver::moveCurrent(QListView *from, QStringListModel *fromModel, QStringListModel *toModel)
{
    // Without a current index the text is empty and nothing moves.
    const QModelIndex current = from->currentIndex();
    const QString text = current.data(Qt::DisplayRole).toString();
    if (text.isEmpty())
        return;
    // The title leaves the source first. If the target already holds it, it is dropped rather than
    // duplicated, so each title sits in at most one list.
    fromModel->removeRow(current.row());
    if (toModel->stringList().contains(text))
        return;
    // Moved titles are always appended at the end of the target.
    const int row = toModel->rowCount();
    toModel->insertRow(row);
    toModel->setData(toModel->index(row), text, Qt::EditRole);
}

void ReportSaver::slotL2r()
{
    moveCurrent(m_availableView, m_availableModel, m_chosenModel);
}

void ReportSaver::slotR2l()
{
    moveCurrent(m_chosenView, m_chosenModel, m_availableModel);
}

void ReportSaver::slotA2r()
{
    // Each pass selects row 0 and moves it away, so the loop ends once the left list is empty. The
    // titles keep their left-hand order after any already chosen.
    while (m_availableModel->rowCount() > 0) {
        m_availableView->setCurrentIndex(m_availableModel->index(0));
        slotL2r();
    }
}

void ReportSaver::slotA2l()
{
    while (m_chosenModel->rowCount() > 0) {
        m_chosenView->setCurrentIndex(m_chosenModel->index(0));
        slotR2l();
    }
}

void ReportSaver::slotUp()
{
    // Nothing moves for row 0 or when there is no selection.
    const QModelIndex current = m_chosenView->currentIndex();
    QStringList list = m_chosenModel->stringList();
    if (!current.isValid() || current.row() == 0 || list.isEmpty())
        return;
    const int r = current.row();
    list.move(r, r - 1);
    // Replacing the string list resets the model, so the current index is set again to follow the
    // moved title.
    m_chosenModel->setStringList(list);
    m_chosenView->setCurrentIndex(m_chosenModel->index(r - 1));
}

void ReportSaver::slotDown()
{
    const QModelIndex current = m_chosenView->currentIndex();
    QStringList list = m_chosenModel->stringList();
    // Nothing moves for the last row or when there is no selection.
    if (!current.isValid() || list.isEmpty() || current.row() >= list.size() - 1)
        return;
    const int r = current.row();
    list.move(r, r + 1);
    m_chosenModel->setStringList(list);
    m_chosenView->setCurrentIndex(m_chosenModel->index(r + 1));
}

// Each chosen title maps to the first column whose header equals it, in chosen order, so chosen
// titles for name then date give columns 1, 0. A title matching no header is skipped.
void ReportSaver::chosenColumns()
{
    m_columns.clear();
    if (!m_tableModel)
        return;
    for (const QString &title : m_chosenModel->stringList()) {
        for (int column = 0; column < OrderTableModel::ColumnCount; ++column) {
            if (m_tableModel->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString() == title) {
                m_columns << column;
                break;
            }
        }
    }
}

void ReportSaver::setFormat()
{
    // The clicked radio button decides the format. The CSV choice leaves the colour flag alone;
    // CSV output reads only the names of the legend, never its colours.
    QObject *source = sender();
    if (source == m_colorHtmlRadio) {
        m_fileFilter = tr("Веб-страница (*.html)");
        m_blackAndWhite = false;
    } else if (source == m_bwHtmlRadio) {
        m_fileFilter = tr("Веб-страница (*.html)");
        m_blackAndWhite = true;
    } else if (source == m_csvRadio) {
        m_fileFilter = tr("CSV-файл Excel-совместимый  (*.csv)");
    }
}

// ---- Saving ---------------------------------------------------------------------------------

QString ReportSaver::reportPathOf(const QString &fileName)
{
    // Only the file's own name is cut, at its first point: a point in a folder name stays.
    const int slash = qMax(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\')));
    // Only a point after the last slash or backslash counts. For "C:/a.b/out.x.html" the point
    // after "out" is found, giving "C:/a.b/out"; a name without a point is returned whole.
    const int point = fileName.indexOf(QLatin1Char('.'), slash + 1);
    return point < 0 ? fileName : fileName.left(point);
}

QStringList ReportSaver::selectedNames(const ToolBox &toolBox, DataBaseConnector::EntityType level)
{
    // The tool box's current names, from company down to subobject.
    const QStringList all{toolBox.currentCompanyName(), toolBox.currentCountryName(),
                          toolBox.currentRegionName(), toolBox.currentCityName(),
                          toolBox.currentObjectName(), toolBox.currentSubobjectName()};
    // Only the first names are kept, as many as the level's value clamped to 0..6; a level of
    // value 3 keeps company, country and region.
    return all.mid(0, qBound(0, int(level), all.size()));
}

void ReportSaver::accept()
{
    // With no column chosen, the dialog closes without asking for a file.
    if (m_chosenModel->rowCount() == 0) {
        QDialog::accept();
        return;
    }
    const bool csv = m_fileFilter.contains(QLatin1String("*.csv"));
    QString name = UserDialogs::instance()->getSaveFileName(
        this, tr("Сохранить файл"), m_settings->reportPath(), m_fileFilter,
        csv ? QStringLiteral("csv") : QStringLiteral("html"));
    // An empty name means the file dialog was cancelled; this dialog stays open.
    if (name.isEmpty())
        return;
    // The folder is remembered before writing, and stays remembered even if the write fails.
    m_settings->setReportPath(reportPathOf(name));
    m_settings->save();

    const QString lower = name.toLower();
    // The ending, compared case-insensitively, picks the format rather than the radio button:
    // "x.pdf" is printed as PDF whichever format was checked. Any other name gets ".html", so
    // "x.txt" becomes "x.txt.html".
    if (!lower.endsWith(QLatin1String(".csv")) && !lower.endsWith(QLatin1String(".html"))
        && !lower.endsWith(QLatin1String(".pdf")))
        name += QStringLiteral(".html");
    const QString ending = name.toLower();
    if (ending.endsWith(QLatin1String(".csv")))
        saveCsv(name);
    else if (ending.endsWith(QLatin1String(".pdf")))
        printPdf(name);
    else
        saveHtml(name);
    // The dialog closes even after a failed write, once the error message has been shown.
    QDialog::accept();
}

void ReportSaver::showSaveError() const
{
    UserDialogs::instance()->showMessage(nullptr, QMessageBox::Critical, tr("Ошибка"),
                                         tr("Невозможно сохранить файл"), QMessageBox::Ok,
                                         QMessageBox::Ok);
}

bool ReportSaver::writeFile(const QString &fileName, const QString &text) const
{
    // The new file replaces an existing one only once it has been written completely.
    return SaveFile::writeWhole(fileName, TextCodec::toCp1251(text));
}

void ReportSaver::saveHtml(const QString &fileName)
{
    // The page stays in the code page; what it lacks is written as character references.
    if (!writeFile(fileName, TextCodec::withCharacterReferences(htmlDocument())))
        showSaveError();
}

void ReportSaver::saveCsv(const QString &fileName)
{
    if (!writeFile(fileName, csvDocument()))
        showSaveError();
}

void ReportSaver::printPdf(const QString &fileName)
{
    // The page says "&nbsp" without the closing ";", which browsers accept; the text document
    // would print it literally, so its copy gets the complete entity.
    QString html = htmlDocument();
    // The lookahead leaves entities that already end in ";" untouched.
    html.replace(QRegularExpression(QStringLiteral("&nbsp(?!;)")), QStringLiteral("&nbsp;"));
    QTextDocument document;
    document.setHtml(html);
    // Printed into a temporary file beside the target, which replaces an existing report only
    // once every byte of the PDF has been written; on failure it goes and the old file stays.
    QSaveFile file(fileName);
    // If the temporary file cannot be opened, the error is shown and nothing is written.
    bool ok = file.open(QIODevice::WriteOnly);
    if (ok) {
        {
            // The writer lives in its own scope so that its destruction finishes the PDF before
            // the size is checked and the file is committed.
            QPdfWriter writer(&file);
            // The page is printed at 1200 dots per inch in landscape.
            writer.setResolution(1200);
            writer.setPageOrientation(QPageLayout::Landscape);
            document.print(&writer);
        }
        // An empty output counts as a failure, and writing is cancelled so no existing report is
        // replaced.
        if (file.size() > 0) {
            ok = SaveFile::commitWhole(file);
        } else {
            ok = false;
            file.cancelWriting();
        }
    }
    if (!ok)
        showSaveError();
}

QString ReportSaver::htmlDocument()
{
    // m_columns is refreshed first, because the header row and every data row read it.
    chosenColumns();
    // Rows come in proxy order, as sorted and filtered in the view. Without a proxy there are no
    // data rows, but the page head and filter block are still written.
    const int rows = m_proxyModel ? m_proxyModel->rowCount() : 0;
    QString text;
    // The buffer is reserved from an estimate: 100 rows of 5 columns reserve 4096 + 100 * (16 +
    // 320) = 37696 characters.
    text.reserve(4096 + rows * (16 + 64 * m_columns.size()));
    text += htmlPage(true);
    text += htmlFilterBlock();
    text += htmlHeaderRow();
    // Rows for which isShownRow is false are left out.
    for (int r = 0; r < rows; ++r) {
        if (isShownRow(r)) {
            text += htmlDataRow(r);
            text += QLatin1Char('\n');
        }
    }
    return text + htmlPage(false);
}

QString ReportSaver::csvDocument()
{
    // The column choice is refreshed here too, before the header row reads it.
    chosenColumns();
    QString text = csvHeader() + csvHeaderRow();
    const int rows = m_proxyModel ? m_proxyModel->rowCount() : 0;
    for (int r = 0; r < rows; ++r) {
        if (isShownRow(r))
            text += csvRow(r);
    }
    return text;
}

// ---- Pieces ---------------------------------------------------------------------------------

bool ReportSaver::isShownRow(int proxyRow) const
{
    // Reads the UserRole value of the row's first cell through the proxy. It needs a proxy, which
    // both callers have whenever they have any rows.
    return m_proxyModel->data(m_proxyModel->index(proxyRow, 0), Qt::UserRole).toBool();
}

QString ReportSaver::intervalName() const
{
    // No model, or any period not listed, falls back to the day label.
    switch (m_tableModel ? m_tableModel->dateFormat() : DataBaseConnector::NoFormat) {
    case DataBaseConnector::TenMinutes: return tr("День:10 мин");
    case DataBaseConnector::Hour: return tr("День:час");
    case DataBaseConnector::Month: return tr("Месяц");
    case DataBaseConnector::Year: return tr("Год");
    default: return tr("День");
    }
}

// The start or end of the model's range, formatted for the period. The hour format always shows
// "00" minutes, months come from MonthLabel, and an unknown period or no model gives an empty
// string.
QString ReportSaver::rangeDate(bool end) const
{
    if (!m_tableModel)
        return QString();
    const QDateTime dateTime = end ? m_tableModel->dateTo() : m_tableModel->dateFrom();
    switch (m_tableModel->dateFormat()) {
    case DataBaseConnector::TenMinutes: return dateTime.toString(QStringLiteral("ddd dd.MM.yyyy/hh:mm"));
    case DataBaseConnector::Hour: return dateTime.toString(QStringLiteral("ddd dd.MM.yyyy/hh:00"));
    case DataBaseConnector::Day: return dateTime.toString(QStringLiteral("ddd dd.MM.yyyy"));
    case DataBaseConnector::Month:
        return end ? MonthLabel::rangeEnd(dateTime.date()) : MonthLabel::rangeStart(dateTime.date());
    case DataBaseConnector::Year: return dateTime.toString(QStringLiteral("yyyy"));
    default: return QString();
    }
}

QString ReportSaver::upperName(int level) const
{
    // value() gives an empty string for a level beyond the stored names.
    return m_tableModel ? m_tableModel->upperLevelNames().value(level) : QString();
}

QList<QPair<QString, QString>> ReportSaver::legendEntries() const
{
    QList<QPair<QString, QString>> entries;
    if (!m_tableModel)
        return entries;
    QString last;
    // The model's own row order is walked, not the proxy's.
    for (const OrderEntityInfo &row : m_tableModel->objects()) {
        // Hidden rows are skipped. Only consecutive repeats of a name are merged, so shown rows A,
        // A, B, A give the entries A, B, A.
        if (!row.isShown() || row.name() == last)
            continue;
        last = row.name();
        // An entity without a colour of its own has none in the legend either, like its rows.
        entries << qMakePair(row.name(), m_blackAndWhite ? QStringLiteral("#FFFFFF") : colourText(row.color()));
    }
    return entries;
}

namespace {

// Labels for level values 0 to 6; any other value gives an empty label. The CSV variants below
// also carry the trailing separator.
QString htmlLevelLabel(int level)
{
    switch (level) {
    case 0: return ReportSaver::tr("Компания");
    case 1: return ReportSaver::tr("Страна");
    case 2: return ReportSaver::tr("Регион");
    case 3: return ReportSaver::tr("Город");
    case 4: return ReportSaver::tr("Объект");
    case 5: return ReportSaver::tr("Подобъект");
    case 6: return ReportSaver::tr("Сенсор");
    default: return QString();
    }
}

QString csvLevelLabel(int level)
{
    switch (level) {
    case 0: return ReportSaver::tr("Компания;");
    case 1: return ReportSaver::tr("Страна;");
    case 2: return ReportSaver::tr("Регион;");
    case 3: return ReportSaver::tr("Город;");
    case 4: return ReportSaver::tr("Объект;");
    case 5: return ReportSaver::tr("Подобъект;");
    case 6: return ReportSaver::tr("Сенсор;");
    default: return QString();
    }
}

} // namespace

QString ReportSaver::htmlPage(bool head) const
{
    // The head runs from the document start to the report title; the tail closes the data table
    // opened by the filter block and adds the footer.
    if (head) {
        return QStringLiteral(
                   "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
                   "\"http://www.w3.org/TR/html4/loose.dtd\">\n"
                   "<html>\n"
                   "<head>\n"
                   "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=cp1251\">\n"
                   "<meta name=\"generator\" content=\"Vistrella\">\n"
                   "<title>VISTRELLAReport</title>\n"
                   "<style type=\"text/css\">\n"
                   "     <!--\n"
                   "  td { font: 7pt Tahoma,Arial;border: 1px solid black;\n"
                   "            }\n"
                   " //-->\n"
                   " </style>\n"
                   "</head>\n"
                   "<body>\n"
                   "<div align=center>\n"
                   "<div style=\"font: 18pt Tahoma\"><b>")
            + tr("Табличный отчет") + QStringLiteral("</b></div><br>\n");
    }
    return QStringLiteral("</table>\n</div>\n<div  align=right style=\"font: 7pt Tahoma\"><b><a href=\"")
        + tr("http://www.vistrella.example/").toHtmlEscaped() + QStringLiteral("\">")
        + tr("Сформировано") + tr(" программой VISTRELLA Statistics").toHtmlEscaped()
        + QStringLiteral("</a></b></div>\n</body>\n</html>\n");
}

QString ReportSaver::htmlFilterBlock() const
{
    const QString range =
        QStringLiteral("<div style=\"font: 7pt Tahoma\" align=left><table border=\"1\" bordercolor=\"black\" "
                       "rules = \"all\"  cellspacing=\"0\" cellpadding=\"2\"> <tr> <td  align=\"centr\" "
                       "rowspan=\"2\">&nbsp")
        + tr("Диапазон") + QStringLiteral("&nbsp</td> <td>&nbsp") + tr("C")
        + QStringLiteral(" %1&nbsp</td> </tr> <tr> <td>&nbsp") + tr("По")
        + QStringLiteral(" %2&nbsp</td> </tr><tr> <td  align=\"centr\">&nbsp") + tr("Интервал")
        + QStringLiteral("&nbsp</td> <td>&nbsp%3&nbsp</td> </tr></table><br></br>");
    // All three values are filled in one arg call, so a "%" inside one of them is not substituted
    // again.
    QString text = range.arg(rangeDate(false).toHtmlEscaped(), rangeDate(true).toHtmlEscaped(),
                             intervalName().toHtmlEscaped());

    text += QStringLiteral("<table border=\"0\" bordercolor=\"black\" rules = \"all\" cellspacing=\"0\" "
                           "cellpadding=\"2\">");
    // With no model, or a level outside 0..6, the names table stays empty.
    const int level = m_tableModel ? int(m_tableModel->entityType()) : -1;
    if (level >= 0 && level <= 6) {
        // One row per level above the table's level, each with its label and the stored name.
        for (int k = 0; k < level; ++k) {
            // At level 5, the rows for levels 2 to 4 get one extra space before the name.
            const bool wide = level == 5 && k >= 2 && k <= 4;
            text += QStringLiteral("<tr> <td align=\"centr\">&nbsp") + htmlLevelLabel(k)
                + (wide ? QStringLiteral("&nbsp</td><td>&nbsp ") : QStringLiteral("&nbsp</td><td>&nbsp"))
                + upperName(k).toHtmlEscaped() + QStringLiteral("&nbsp</td> </tr>\n");
        }
        // The label cell of the table's level spans %1 rows; %1, %2 and %3 are filled in by
        // htmlLegendRows.
        const QString first = QStringLiteral("<tr> <td align=\"centr\" rowspan=\"%1\">&nbsp") + htmlLevelLabel(level)
            + (level == 0 ? QStringLiteral("&nbsp</td><td  bgcolor=\"%2\">&nbsp%3&nbsp</td> </tr>")
                          : QStringLiteral("&nbsp</td><td  bgcolor=\"%2\"> &nbsp%3&nbsp</td> </tr>"));
        text += htmlLegendRows(first);
    }
    // The block ends by opening the data table that the header and data rows fill.
    text += QStringLiteral(" </table> <br> </br>  </div>")
        + QStringLiteral("<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"2\" "
                         "bordercolor=\"black\" rules = \"all\">");
    return text;
}

QString ReportSaver::htmlLegendRows(QString firstRow) const
{
    const QList<QPair<QString, QString>> entries = legendEntries();
    // The row span is the model's row count, not the number of legend entries.
    const int rows = m_tableModel ? m_tableModel->rowCount() : 0;
    // With no shown row the first row stays empty and white.
    const QString firstColour = entries.isEmpty() ? QStringLiteral("#FFFFFF") : entries.first().second;
    const QString firstName = entries.isEmpty() ? QString()
                                                : onColour(entries.first().first.toHtmlEscaped(), firstColour);
    // A single arg call fills all three places, so a name holding "%2" is not replaced again.
    QString text = firstRow.arg(QString::number(rows), firstColour, firstName);
    // Each further entry gets its own row, with its colour as background and contrasting text.
    for (int i = 1; i < entries.size(); ++i) {
        text += QStringLiteral("<tr> <td bgcolor=\"%1\">&nbsp%2&nbsp</td> </tr>\n")
                    .arg(entries.at(i).second, onColour(entries.at(i).first.toHtmlEscaped(), entries.at(i).second));
    }
    return text;
}

QString ReportSaver::htmlHeaderRow() const
{
    // A grey row with each chosen column's escaped title, in chosen order.
    QString text = QStringLiteral("<tr align=\"center\" bgcolor=\"#c0c0c0\"> <div style=\"font: 5pt Tahoma\">");
    for (int column : m_columns) {
        text += QStringLiteral("<td> <div style=\"font: 7pt Tahoma\" align=center>")
            + m_tableModel->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().toHtmlEscaped()
            + QStringLiteral("</div></td>");
    }
    return text + QStringLiteral("</tr>");
}

QString ReportSaver::htmlDataRow(int row) const
{
    QString text = QStringLiteral("<tr>");
    bool first = true;
    for (int column : m_columns) {
        // Cells are read through the proxy, so they match what the view shows for the sorted row.
        const QModelIndex index = m_proxyModel->index(row, column);
        const QString cell = index.data(Qt::DisplayRole).toString().toHtmlEscaped();
        if (first) {
            // The first cell is written without its background, so a coloured cell's text colour,
            // which goes with that background, is left out too.
            QString colour = QStringLiteral("#000000");
            // In black-and-white mode the first cell's text is black. In colour mode it takes the
            // foreground colour only when the cell has no background; otherwise the font colour is
            // left empty.
            if (!m_blackAndWhite) {
                const bool coloured = !colourText(index.data(Qt::BackgroundRole)).isEmpty();
                colour = coloured ? QString() : colourText(index.data(Qt::ForegroundRole));
            }
            text += QStringLiteral("<td align=\"center\"><font color=\"") + colour + QStringLiteral("\">")
                + cell + QStringLiteral("</font></td>");
            first = false;
        } else {
            // The remaining cells keep their background, white in black-and-white mode, with text
            // made readable on it.
            const QString background = m_blackAndWhite ? QStringLiteral("#FFFFFF")
                                                       : colourText(index.data(Qt::BackgroundRole));
            text += QStringLiteral("<td align=\"center\" bgcolor=\"") + background + QStringLiteral("\">")
                + onColour(cell, background) + QStringLiteral("</td>");
        }
    }
    return text + QStringLiteral("</tr>\n");
}

QString ReportSaver::csvHeader() const
{
    // The same range, interval, upper names and legend as the HTML filter block, written as
    // semicolon rows.
    const QString range = tr("Диапазон;") + tr("С") + QStringLiteral(" %1;\n;") + tr("По")
        + QStringLiteral(" %2;\n") + tr("Интервал;") + QStringLiteral("%3;\n\n");
    QString text = range.arg(CsvField::escape(rangeDate(false)), CsvField::escape(rangeDate(true)),
                             CsvField::escape(intervalName()));
    const int level = m_tableModel ? int(m_tableModel->entityType()) : -1;
    if (level >= 0 && level <= 6) {
        // Upper-level names are escaped as free text, like the name and comment cells.
        for (int k = 0; k < level; ++k)
            text += csvLevelLabel(k) + CsvField::escape(upperName(k), CsvField::Kind::FreeText)
                + QStringLiteral(";\n");
        text += csvLegendRows(csvLevelLabel(level));
    }
    // Two blank lines separate the header from the column titles.
    return text + QStringLiteral("\n\n");
}

QString ReportSaver::csvLegendRows(QString firstLabel) const
{
    const QList<QPair<QString, QString>> entries = legendEntries();
    // With no entries only the label is returned, without a newline; the "\n\n" that csvHeader
    // appends ends that line.
    if (entries.isEmpty())
        return firstLabel;
    QString text;
    for (int i = 0; i < entries.size(); ++i) {
        // The first entry shares the line with the label; each further one starts with ";" so its
        // name lines up in the second column.
        text += (i == 0 ? firstLabel : QStringLiteral(";"))
            + CsvField::escape(entries.at(i).first, CsvField::Kind::FreeText) + QStringLiteral(";\n");
    }
    return text;
}

QString ReportSaver::csvHeaderRow() const
{
    QString text;
    // Every title, the last included, is followed by ";".
    for (int column : m_columns)
        text += CsvField::escape(m_tableModel->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString())
            + QLatin1Char(';');
    return text + QLatin1Char('\n');
}

QString ReportSaver::csvRow(int row) const
{
    QString text;
    for (int column : m_columns) {
        const QString cell = m_proxyModel->index(row, column).data(Qt::DisplayRole).toString();
        // Name and comment columns are escaped as free text; all others as values.
        text += CsvField::escape(cell, isFreeTextColumn(column) ? CsvField::Kind::FreeText
                                                                : CsvField::Kind::Value)
            + QLatin1Char(';');
    }
    return text + QLatin1Char('\n');
}
