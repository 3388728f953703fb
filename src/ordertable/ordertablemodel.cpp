/*
 * Keeps the order table's rows as a list of entity records and serves them to views, one field per
 * column. The entity type, the period (date format) and the cash mode decide which columns are
 * editable, bold or centred. setData stores edited figures and comments and, after dataChanged,
 * raises one entry signal per edit. updateColors shades each figure column between its smallest
 * and largest value. Both updateColors and removeObject let events run during their long loops, so
 * the rows may change mid-loop and both re-check the list at every step. Rows are appended one at
 * a time with insert notifications and removed in runs of neighbouring rows.
 */
#include "ordertablemodel.h"

#include "monthlabel.h"
#include "settings.h"
#include "textcontrast.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFont>

namespace {

// Cells with this placeholder take no part in colour ranges and get the fixed neutral colour.
const QString kMissing = QStringLiteral("---");

// Long loops let pending events run about this often, so the window stays responsive.
constexpr qint64 kEventSliceMs = 30;

QFont boldFigureFont()
{
    // The same bold font serves editable figure cells and their headers, so the view's width
    // measurement uses the face that is actually drawn.
    return QFont(QStringLiteral("Arial"), 8, QFont::Bold, false);
}

int capped(int channel)
{
    // Channels are capped at 220, so even the lowest value of a column (t = 0, channel 255) is
    // tinted: the input column at t = 0 becomes #ffdcdc rather than white.
    return qMin(channel, 220);
}

// Runs pending events when the current slice is over; true when it did.
bool processEventsBySlice(QElapsedTimer &slice)
{
    // Returns false until 30 ms have passed. After that it runs pending events and restarts the
    // slice. After a true return, callers must expect the rows to have changed.
    if (slice.elapsed() < kEventSliceMs)
        return false;
    QCoreApplication::processEvents();
    slice.restart();
    return true;
}

} // namespace

OrderTableModel::OrderTableModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

OrderTableModel::~OrderTableModel() = default;

int OrderTableModel::rowCount(const QModelIndex &) const
{
    return m_rows.size();
}

int OrderTableModel::columnCount(const QModelIndex &) const
{
    return ColumnCount;
}

bool OrderTableModel::figuresApply() const
{
    // Figures apply to day tables only in cash mode 0, and always to month and year tables.
    if (m_dateFormat == DataBaseConnector::Day)
        return m_cashMode == 0;
    return m_dateFormat == DataBaseConnector::Month || m_dateFormat == DataBaseConnector::Year;
}

bool OrderTableModel::isEditableColumn(int column) const
{
    if (column == CommentColumn)
        // Sensors have no comments of their own: a comment typed there could not be stored.
        return m_entityType != DataBaseConnector::Device;
    // Apart from comments, only main objects have editable columns.
    if (m_entityType != DataBaseConnector::MainObject)
        return false;
    // Cash and checks are entered per day in cash mode 0 or per month in cash mode 1; any other
    // combination keeps them read-only.
    if (column == CashColumn || column == SumCheckColumn)
        return (m_dateFormat == DataBaseConnector::Day && m_cashMode == 0)
            || (m_dateFormat == DataBaseConnector::Month && m_cashMode == 1);
    // Marketing is entered on month tables only, whatever the cash mode.
    if (column == MarketingColumn)
        return m_dateFormat == DataBaseConnector::Month;
    return false;
}

bool OrderTableModel::isBoldFigure(int column) const
{
    if (m_entityType != DataBaseConnector::MainObject)
        return false;
    // Cash and checks are bold exactly when they are editable; marketing is bold on every month
    // table.
    if (column == CashColumn || column == SumCheckColumn || column == MarketingColumn)
        return column == MarketingColumn ? m_dateFormat == DataBaseConnector::Month
                                         : isEditableColumn(column);
    return false;
}

Qt::ItemFlags OrderTableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    // An invalid index, or a row past the end, gets only the base flags.
    if (!index.isValid() || index.row() >= m_rows.size())
        return result;
    if (isEditableColumn(index.column()))
        result |= Qt::ItemIsEditable;
    return result;
}

// A static mapping from column to record field. The date column has no case here, because data()
// formats it itself; unknown columns give an empty string.
QString OrderTableModel::cellText(const OrderEntityInfo &row, int column)
{
    switch (column) {
    case NameColumn: return row.name();
    case InputColumn: return row.input();
    case OutputColumn: return row.output();
    case AvgColumn: return row.avg();
    case InputChangeColumn: return row.inputChange();
    case OutputChangeColumn: return row.outputChange();
    case AvgChangeColumn: return row.avgChange();
    case CashColumn: return row.cash();
    case SumCheckColumn: return row.sumCheck();
    case AvgCheckColumn: return row.avgCheck();
    case PercentBuyersColumn: return row.percentBuyers();
    case SsfColumn: return row.ssf();
    case VeColumn: return row.ve();
    case BeColumn: return row.be();
    case MarketingColumn: return row.marketing();
    case MVisitorsColumn: return row.mVisitors();
    case MBuyersColumn: return row.mBuyers();
    case EffectMarketingColumn: return row.effectMarketing();
    case CommentColumn: return row.comment();
    default: return QString();
    }
}

// The name column takes the entity's colour. The date, comment and unknown columns give an invalid
// colour, which data() turns into no background.
QColor OrderTableModel::cellColor(const OrderEntityInfo &row, int column)
{
    switch (column) {
    case NameColumn: return row.color();
    case InputColumn: return row.inputColor();
    case OutputColumn: return row.outputColor();
    case AvgColumn: return row.avgColor();
    case InputChangeColumn: return row.inputChangeColor();
    case OutputChangeColumn: return row.outputChangeColor();
    case AvgChangeColumn: return row.avgChangeColor();
    case CashColumn: return row.cashColor();
    case SumCheckColumn: return row.sumCheckColor();
    case AvgCheckColumn: return row.avgCheckColor();
    case PercentBuyersColumn: return row.percentBuyersColor();
    case SsfColumn: return row.ssfColor();
    case VeColumn: return row.veColor();
    case BeColumn: return row.beColor();
    case MarketingColumn: return row.marketingColor();
    case MVisitorsColumn: return row.mVisitorsColor();
    case MBuyersColumn: return row.mBuyersColor();
    case EffectMarketingColumn: return row.effectMarketingColor();
    default: return QColor();
    }
}

// The name column is not set here; setData with BackgroundRole sets the entity colour. The date
// and comment columns are ignored.
void OrderTableModel::setCellColor(OrderEntityInfo &row, int column, const QColor &color)
{
    switch (column) {
    case InputColumn: row.setInputColor(color); break;
    case OutputColumn: row.setOutputColor(color); break;
    case AvgColumn: row.setAvgColor(color); break;
    case InputChangeColumn: row.setInputChangeColor(color); break;
    case OutputChangeColumn: row.setOutputChangeColor(color); break;
    case AvgChangeColumn: row.setAvgChangeColor(color); break;
    case CashColumn: row.setCashColor(color); break;
    case SumCheckColumn: row.setSumCheckColor(color); break;
    case AvgCheckColumn: row.setAvgCheckColor(color); break;
    case PercentBuyersColumn: row.setPercentBuyersColor(color); break;
    case SsfColumn: row.setSsfColor(color); break;
    case VeColumn: row.setVeColor(color); break;
    case BeColumn: row.setBeColor(color); break;
    case MarketingColumn: row.setMarketingColor(color); break;
    case MVisitorsColumn: row.setMVisitorsColor(color); break;
    case MBuyersColumn: row.setMBuyersColor(color); break;
    case EffectMarketingColumn: row.setEffectMarketingColor(color); break;
    default: break;
    }
}

QVariant OrderTableModel::data(const QModelIndex &index, int role) const
{
    // An out-of-range row or column gives an empty variant for every role.
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size()
        || index.column() < 0 || index.column() >= ColumnCount)
        return QVariant();
    const OrderEntityInfo &row = m_rows.at(index.row());
    const int column = index.column();

    switch (role) {
    case Qt::DisplayRole:
        // The date text depends on the period. Ten-minute tables show minutes, hour tables show
        // ":00", month rows come from MonthLabel and years show only the year; any other format
        // shows nothing.
        if (column == DateColumn) {
            switch (m_dateFormat) {
            case DataBaseConnector::TenMinutes:
                return row.dateTime().toString(QStringLiteral("dd.MM.yy ddd/hh:mm"));
            case DataBaseConnector::Hour:
                return row.dateTime().toString(QStringLiteral("dd.MM.yy ddd/hh:00"));
            case DataBaseConnector::Day:
                return row.dateTime().toString(QStringLiteral("dd.MM.yy ddd"));
            case DataBaseConnector::Month:
                return MonthLabel::row(row.dateTime().date());
            case DataBaseConnector::Year:
                return row.dateTime().toString(QStringLiteral("yyyy"));
            default:
                return QVariant();
            }
        }
        return cellText(row, column);
    // Edit text is given only for the four columns whose edits setData stores. Every other column
    // gives an empty variant.
    case Qt::EditRole:
        if (column == CashColumn || column == SumCheckColumn || column == MarketingColumn
            || column == CommentColumn)
            return cellText(row, column);
        return QVariant();
    case Qt::FontRole:
        if (isBoldFigure(column))
            return boldFigureFont();
        return QVariant();
    // Alignment depends on which columns the settings show, and is computed for each cell that is
    // drawn.
    case Qt::TextAlignmentRole:
        return columnAlignment(column);
    case Qt::BackgroundRole:
        if (column >= NameColumn && column <= EffectMarketingColumn) {
            // No colour is no background: the view would fill an invalid colour dark grey.
            const QColor color = cellColor(row, column);
            return color.isValid() ? QVariant(color) : QVariant();
        }
        return QVariant();
    case Qt::ForegroundRole:
        // A name on its entity's colour is written in black or white, whichever reads.
        if (column == NameColumn && row.color().isValid())
            return TextContrast::textColorOn(row.color());
        if (column != DateColumn)
            return QVariant();
        if (m_dateFormat == DataBaseConnector::TenMinutes || m_dateFormat == DataBaseConnector::Hour
            || m_dateFormat == DataBaseConnector::Day) {
            // dayOfWeek gives 6 for Saturday and 7 for Sunday, so weekend dates in ten-minute,
            // hour and day tables take the first colour. All other dates and periods take the
            // second.
            const int day = row.dateTime().date().dayOfWeek();
            if (day == 6 || day == 7)
                return QColor(QStringLiteral("#FF0033"));
        }
        return QColor(QStringLiteral("#0033FF"));
    case Qt::UserRole:
        // UserRole exposes the record's shown flag; setData with UserRole changes it.
        return row.isShown();
    default:
        return QVariant();
    }
}

bool OrderTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size()
        || index.column() < 0 || index.column() >= ColumnCount)
        return false;
    // Only these four roles are stored; any other role returns false and changes nothing.
    if (role != Qt::EditRole && role != Qt::BackgroundRole && role != Qt::UserRole
        && role != Qt::DisplayRole)
        return false;

    OrderEntityInfo &row = m_rows[index.row()];
    const int column = index.column();
    // Records which entry signal this edit must raise; only an EditRole write to one of the four
    // editable fields sets it.
    enum { None, Cash, Checks, Marketing, Comment } signal = None;

    // A number of checks the database cannot hold is refused: the cell would show it while
    // something else was stored.
    if (role == Qt::EditRole && column == SumCheckColumn) {
        // Parsed in base 10 as an int, so "3000000000" and "12.5" both fail and leave the row
        // untouched.
        bool fits = false;
        value.toString().toInt(&fits, 10);
        if (!fits)
            return false;
    }

    // EditRole writes only cash, checks, marketing and comment. An edit to another column still
    // emits dataChanged and returns true, but stores nothing.
    if (role == Qt::EditRole) {
        const QString text = value.toString();
        switch (column) {
        case CashColumn: row.setCash(text); signal = Cash; break;
        case SumCheckColumn: row.setSumCheck(text); signal = Checks; break;
        case MarketingColumn: row.setMarketing(text); signal = Marketing; break;
        case CommentColumn: row.setComment(text); signal = Comment; break;
        default: break;
        }
    } else if (role == Qt::BackgroundRole) {
        QColor color;
        // The colour is taken from a name string first, then from a QColor variant. It sets the
        // entity colour whatever column the index has.
        color.setNamedColor(value.toString());
        if (!color.isValid() && value.canConvert<QColor>())
            color = value.value<QColor>();
        row.setColor(color);
    } else if (role == Qt::UserRole) {
        row.setShown(value.toBool());
    } else {
        // DisplayRole writes any field as plain text and raises no entry signal; recalculateRow
        // uses this for its ratio cells.
        const QString text = value.toString();
        switch (column) {
        case DateColumn: row.setDateTime(value.toDateTime()); break;
        case NameColumn: row.setName(text); break;
        case InputColumn: row.setInput(text); break;
        case OutputColumn: row.setOutput(text); break;
        case AvgColumn: row.setAvg(text); break;
        case InputChangeColumn: row.setInputChange(text); break;
        case OutputChangeColumn: row.setOutputChange(text); break;
        case AvgChangeColumn: row.setAvgChange(text); break;
        case CashColumn: row.setCash(text); break;
        case SumCheckColumn: row.setSumCheck(text); break;
        case AvgCheckColumn: row.setAvgCheck(text); break;
        case PercentBuyersColumn: row.setPercentBuyers(text); break;
        case SsfColumn: row.setSsf(text); break;
        case VeColumn: row.setVe(text); break;
        case BeColumn: row.setBe(text); break;
        case MarketingColumn: row.setMarketing(text); break;
        case MVisitorsColumn: row.setMVisitors(text); break;
        case MBuyersColumn: row.setMBuyers(text); break;
        case EffectMarketingColumn: row.setEffectMarketing(text); break;
        case CommentColumn: row.setComment(text); break;
        default: break;
        }
    }

    // Copies: a slot of the signals below may change the rows.
    const QString id = row.id();
    const QDateTime dateTime = row.dateTime();
    // The text is read back from the record, so each signal carries the value as stored.
    const QString text = cellText(row, column);
    // dataChanged is emitted before the entry signal, so views are up to date when listeners
    // react.
    emit dataChanged(index, index);
    switch (signal) {
    case Cash: emit newCash(id, dateTime, text.toDouble()); break;
    // On this path the text has already passed the int check above.
    case Checks: emit newSumCheck(id, dateTime, text.toInt(nullptr, 10)); break;
    case Marketing: emit newMarketing(id, dateTime, text.toDouble()); break;
    case Comment: emit newComment(id, dateTime, text); break;
    case None: break;
    }
    return true;
}

// The comment column's title follows the period and is empty for ten-minute and hour tables.
QString OrderTableModel::titleOf(int column) const
{
    switch (column) {
    case DateColumn: return tr("Дата");
    case NameColumn: return tr("Название");
    case InputColumn: return tr("Вход");
    case OutputColumn: return tr("Выход");
    case AvgColumn: return tr("Среднее");
    case InputChangeColumn: return tr("Вх. изм.");
    case OutputChangeColumn: return tr("Вых. изм.");
    case AvgChangeColumn: return tr("Ср. изм.");
    case CashColumn: return tr("Выручка, руб.");
    case SumCheckColumn: return tr("Сумма чеков");
    case AvgCheckColumn: return tr("Средний чек, руб.");
    case PercentBuyersColumn: return tr("Покупатели, %");
    case SsfColumn: return tr("SSF");
    case VeColumn: return tr("V/E");
    case BeColumn: return tr("B/E");
    case MarketingColumn: return tr("Маркетинг, руб.");
    case MVisitorsColumn: return tr("М/V");
    case MBuyersColumn: return QStringLiteral("M/B");
    case EffectMarketingColumn: return tr("Эффек. Маркетинга");
    case CommentColumn:
        switch (m_dateFormat) {
        case DataBaseConnector::Day: return tr("Комментарий за день");
        case DataBaseConnector::Month: return tr("Комментарий за месяц");
        case DataBaseConnector::Year: return tr("Комментарий за год");
        default: return QString();
        }
    default:
        return QString();
    }
}

QString OrderTableModel::toolTipOf(int column) const
{
    // Index 0 day, 1 month, 2 year; other tooltip periods give the column no tooltip.
    int p = -1;
    switch (m_displayDateFormat) {
    case DataBaseConnector::Day: p = 0; break;
    case DataBaseConnector::Month: p = 1; break;
    case DataBaseConnector::Year: p = 2; break;
    default: break;
    }
    // byPeriod picks the text for the display period, or an empty string when p is -1.
    auto byPeriod = [p](const QString &day, const QString &month, const QString &year) {
        switch (p) {
        case 0: return day;
        case 1: return month;
        case 2: return year;
        default: return QString();
        }
    };

    switch (column) {
    case DateColumn: return tr("Дата отображения данных");
    case NameColumn: return tr("Название уровня");
    case InputColumn:
        return byPeriod(tr("Сумма входов за день"), tr("Сумма входов за месяц"),
                        tr("Сумма входов за год"));
    case OutputColumn:
        return byPeriod(tr("Сумма выходов за день"), tr("Сумма выходов за месяц"),
                        tr("Сумма выходов за год"));
    case AvgColumn: return tr("Среднее значение между входом и выходом");
    case InputChangeColumn:
        return byPeriod(tr("Динамика изменение входа к предыдущему дню"),
                        tr("Динамика изменение входа к предыдущему месяцу"),
                        tr("Динамика изменение входа к предыдущему году"));
    case OutputChangeColumn:
        return byPeriod(tr("Динамика изменение выхода к предыдущему дню"),
                        tr("Динамика изменение выхода к предыдущему месяцу"),
                        tr("Динамика изменение выхода к предыдущему году"));
    case AvgChangeColumn: return tr("Динамика изменения среднего значения");
    case CashColumn:
        return byPeriod(tr("Выручка, в рублях за день"), tr("Выручка, в рублях за месяц"),
                        tr("Выручка, в рублях за год"));
    case SumCheckColumn:
        return byPeriod(tr("Количество чеков за день"), tr("Количество чеков за месяц"),
                        tr("Количество чеков за год"));
    case AvgCheckColumn:
        return byPeriod(tr("Средний чек на покупателя за день, в рублях"),
                        tr("Средний чек на покупателя за месяц, в рублях"),
                        tr("Средний чек на покупателя за год, в рублях"));
    case PercentBuyersColumn:
        return tr("Количество покупателей относительно посетителей, в процентах");
    case SsfColumn:
        return byPeriod(tr("Количество посетителей на квадратный метр\nплощади объекта в течение дня"),
                        tr("Количество посетителей на квадратный метр\nплощади объекта в течение месяца"),
                        tr("Количество посетителей на квадратный метр\nплощади объекта в течение года"));
    case VeColumn:
        return byPeriod(tr("Visitor /Employee [посетитель/сотрудник]  - отображает нагрузку\nна персонал в течение дня относительно посетителей"),
                        tr("Visitor /Employee [посетитель/сотрудник]  - отображает нагрузку\nна персонал в течение месяца относительно посетителей"),
                        tr("Visitor /Employee [посетитель/сотрудник]  - отображает нагрузку\nна персонал в течение года относительно посетителей"));
    case BeColumn:
        return byPeriod(tr("Bauyer /Employee  [покупатель/сотрудник] - отображает нагрузку\nна персонал в течение дня относительно покупателей"),
                        tr("Buyer /Employee  [покупатель/сотрудник] - отображает нагрузку\nна персонал в течение месяца относительно покупателей"),
                        tr("Buyer /Employee  [покупатель/сотрудник] - отображает нагрузку\nна персонал в течение года относительно покупателей"));
    case MarketingColumn:
        return byPeriod(tr("Ввод потраченых средств на маркетинг в течение дня"),
                        tr("Ввод потраченых средств на маркетинг в течение месяца"),
                        tr("Ввод потраченых средств на маркетинг в течение года"));
    case MVisitorsColumn:
        return tr("Маркетинговые затраты на одного посетителя\nЧем меньше, тем выгоднее маркетинговая кампания");
    case MBuyersColumn:
        return tr("Маркетинговые затраты на одного покупателя\nЧем меньше, тем выгоднее маркетинговая кампания");
    case EffectMarketingColumn:
        return tr("Эффективность маркетинга - отношение выручки к маркетинговым затратам.\nЧем коэффициент меньше, тем эффективность маркетинговых стратегий лучше.");
    case CommentColumn:
        return tr("Любой коментарий метка, для нахождения факторов влияющий на посещаемость");
    default:
        return QString();
    }
}

QVariant OrderTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal sections inside the column range have data.
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return titleOf(section);
    // An empty tooltip becomes an invalid variant, so the header shows no tooltip at all.
    case Qt::ToolTipRole: {
        const QString tip = toolTipOf(section);
        return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    case Qt::FontRole:
        // The three figure headers are bold under the same conditions that make cash and checks
        // editable. The marketing header is therefore bold on a month table only in cash mode 1.
        if (m_entityType == DataBaseConnector::MainObject
            && ((m_dateFormat == DataBaseConnector::Day && m_cashMode == 0)
                || (m_dateFormat == DataBaseConnector::Month && m_cashMode == 1))
            && (section == CashColumn || section == SumCheckColumn || section == MarketingColumn))
            return boldFigureFont();
        return QVariant();
    default:
        return QVariant();
    }
}

bool OrderTableModel::removeRows(int row, int count, const QModelIndex &parent)
{
    // The range is clamped to existing rows: removeRows(8, 5) on 10 rows removes rows 8 and 9. A
    // count of zero or less, or a range past the end, removes nothing and still returns true.
    const int first = qMax(0, row);
    const int last = qMin(m_rows.size() - 1, row + count - 1);
    if (count <= 0 || first > last)
        return true;
    beginRemoveRows(parent, first, last);
    m_rows.erase(m_rows.begin() + first, m_rows.begin() + last + 1);
    endRemoveRows();
    return true;
}

QVariant OrderTableModel::columnAlignment(int column) const
{
    // Columns outside the range are left-aligned.
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    if (column > CommentColumn || column < 0)
        return int(left);
    const Settings *s = Settings::instance();
    const bool figures = figuresApply();
    const bool marketing = m_dateFormat == DataBaseConnector::Month || m_dateFormat == DataBaseConnector::Year;
    int shown = 0;
    // Counts the shown columns from this one to the comment column, stopping at two, with the
    // column itself included. A cell is centred once two are found and left-aligned otherwise. The
    // comment column can count only itself, so it is always left-aligned.
    for (int c = column; c <= CommentColumn && shown < 2; ++c) {
        bool on = false;
        switch (c) {
        case DateColumn: on = s->dateColumnCheck(); break;
        case NameColumn: on = s->nameColumnCheck(); break;
        case InputColumn: on = s->inputColumnCheck(); break;
        case OutputColumn: on = s->outputColumnCheck(); break;
        case AvgColumn: on = s->avgColumnCheck(); break;
        case InputChangeColumn: on = s->inputChangeColumnCheck(); break;
        case OutputChangeColumn: on = s->outputChangeColumnCheck(); break;
        case AvgChangeColumn: on = s->avgChangeColumnCheck(); break;
        case SsfColumn: on = s->ssfColumnCheck(); break;
        // Figure columns count only where figures apply, marketing columns only on month and year
        // tables, and the comment column never on ten-minute or hour tables.
        case CashColumn: on = figures && s->cashColumnCheck(); break;
        case SumCheckColumn: on = figures && s->sumCheckColumnCheck(); break;
        case AvgCheckColumn: on = figures && s->avgCheckColumnCheck(); break;
        case PercentBuyersColumn: on = figures && s->percentBuyersColumnCheck(); break;
        case VeColumn: on = figures && s->veColumnCheck(); break;
        case BeColumn: on = figures && s->beColumnCheck(); break;
        case MarketingColumn: on = marketing && s->marketingColumnCheck(); break;
        case MVisitorsColumn: on = marketing && s->mVisitorsColumnCheck(); break;
        case MBuyersColumn: on = marketing && s->mBuyersColumnCheck(); break;
        case EffectMarketingColumn: on = marketing && s->effectMarketingColumnCheck(); break;
        case CommentColumn:
            on = s->commentColumnCheck() && m_dateFormat != DataBaseConnector::TenMinutes
                && m_dateFormat != DataBaseConnector::Hour;
            break;
        default: break;
        }
        if (on)
            ++shown;
    }
    return int(shown >= 2 ? (Qt::AlignHCenter | Qt::AlignVCenter) : left);
}

QString OrderTableModel::cellValue(int column, int row) const
{
    // Only figure columns give values; the date, name and comment columns, and any out-of-range
    // index, give an empty string.
    if (row < 0 || row >= m_rows.size() || column < InputColumn || column > EffectMarketingColumn)
        return QString();
    return cellText(m_rows.at(row), column);
}

int OrderTableModel::longestText(int column) const
{
    // Counts characters over all rows, hidden ones included; an empty table gives 0.
    int longest = 0;
    for (const OrderEntityInfo &row : m_rows)
        longest = qMax(longest, cellText(row, column).length());
    return longest;
}

QString OrderTableModel::heatColorName(int column, double t)
{
    // t is the cell's place between the column's minimum (0) and maximum (1). As t grows, a falls
    // from 255 to 0, b from 255 to 55 and c from 128 to 0. For example, t = 0.5 on the input
    // column truncates a to 127, giving #ff7f7f.
    const int a = static_cast<int>(255 - 255 * t);
    const int b = static_cast<int>(255 - 200 * t);
    const int c = static_cast<int>(128 - 128 * t);
    int red = 235, green = 235, blue = 235;
    switch (column) {
    case InputColumn: case InputChangeColumn: red = 255; green = capped(a); blue = capped(a); break;
    case OutputColumn: case OutputChangeColumn: red = capped(b); green = capped(b); blue = 255; break;
    case AvgColumn: case AvgChangeColumn: red = capped(a); green = 255; blue = capped(a); break;
    case CashColumn: red = capped(a); green = 255; blue = 255; break;
    case SumCheckColumn: red = 255; green = 255; blue = capped(a); break;
    case AvgCheckColumn: red = 255; green = capped(a); blue = 255; break;
    case PercentBuyersColumn: red = 255; green = capped(a); blue = 100; break;
    case SsfColumn: red = 150; green = capped(a); blue = 255; break;
    case VeColumn: red = capped(a); green = 255; blue = 170; break;
    case BeColumn: red = 250; green = 100; blue = capped(a); break;
    case MarketingColumn: red = 255; green = capped(b); blue = 190; break;
    case MVisitorsColumn: red = 210; green = a; blue = 240; break;
    case MBuyersColumn: red = 200; green = c; blue = 190; break;
    case EffectMarketingColumn: red = 220; green = c; blue = 150; break;
    default: break;
    }
    // Each channel is written as two zero-padded hex digits.
    return QStringLiteral("#%1%2%3")
        .arg(red, 2, 16, QLatin1Char('0'))
        .arg(green, 2, 16, QLatin1Char('0'))
        .arg(blue, 2, 16, QLatin1Char('0'));
}

void OrderTableModel::updateColors()
{
    QElapsedTimer slice;
    slice.start();
    // Each figure column is shaded on its own scale.
    for (int column = InputColumn; column <= EffectMarketingColumn; ++column) {
        // Range of the column; "---" cells take no part.
        bool any = false;
        double minimum = 0.0;
        double maximum = 0.0;
        for (int row = 0; row < m_rows.size(); ++row) {
            // Events may remove rows; once the index has passed the new end, the loop stops.
            if (processEventsBySlice(slice) && row >= m_rows.size())
                break;
            const QString text = cellValue(column, row);
            if (text == kMissing)
                continue;
            const double value = text.toDouble();
            if (!any) {
                minimum = maximum = value;
                any = true;
            } else {
                maximum = qMax(maximum, value);
                minimum = qMin(minimum, value);
            }
        }
        // If every value is equal, span becomes that value and the minimum becomes 0, so each cell
        // gets t = 1, the strongest shade. If that value is 0, or no value was read, span stays 0
        // and every cell takes the neutral colour.
        double span = maximum - minimum;
        if (span == 0.0) {
            span = maximum;
            minimum = 0.0;
        }

        for (int row = 0; row < m_rows.size(); ++row) {
            if (processEventsBySlice(slice) && row >= m_rows.size())
                break;
            const QString text = cellValue(column, row);
            QString name;
            if (text == kMissing || span == 0.0)
                name = QStringLiteral("#ebebeb");
            else
                name = heatColorName(column, (text.toDouble() - minimum) / span);
            QColor color;
            color.setNamedColor(name);
            // Colours are written into the records directly; this loop emits no change
            // notification.
            setCellColor(m_rows[row], column, color);
        }
    }
}

void OrderTableModel::setObjectColor(const QString &id, const QColor &color)
{
    // Every row with the id is changed through setData, so each change emits dataChanged.
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows.at(row).id() == id)
            setData(index(row, NameColumn), QVariant(color), Qt::BackgroundRole);
    }
}

void OrderTableModel::updateRow(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    // One dataChanged is emitted per cell, across every column of the row.
    for (int column = 0; column < ColumnCount; ++column)
        emit dataChanged(index(row, column), index(row, column));
}

void OrderTableModel::addObject(OrderEntityInfo object)
{
    // The new row goes at the end, so n, the old row count, is its index.
    const int n = m_rows.size();
    beginInsertRows(QModelIndex(), n, n);
    m_rows.append(object);
    endInsertRows();
    updateRow(n);
}

void OrderTableModel::addObjectList(QList<OrderEntityInfo> list)
{
    // Each record is appended on its own, with one insert notification per row.
    for (const OrderEntityInfo &object : list)
        addObject(object);
}

void OrderTableModel::insertObject(OrderEntityInfo object, int row)
{
    // A row equal to the row count appends; anything further out is ignored.
    if (row < 0 || row > m_rows.size())
        return;
    beginInsertRows(QModelIndex(), row, row);
    m_rows.insert(row, object);
    endInsertRows();
    updateRow(row);
}

void OrderTableModel::removeObject(QString id)
{
    QElapsedTimer slice;
    slice.start();
    int p = 0;
    // The live list is read again after every event pass: an event may have changed it.
    while (p < m_rows.size()) {
        if (m_rows.at(p).id() != id) {
            ++p;
        } else {
            // end extends over the run of neighbouring rows with the same id, and the whole run is
            // removed in one notification. For ids A B B C with B removed, rows 1 to 2 go and p
            // stays on the row that is now C.
            int end = p + 1;
            while (end < m_rows.size() && m_rows.at(end).id() == id)
                ++end;
            beginRemoveRows(QModelIndex(), p, end - 1);
            m_rows.erase(m_rows.begin() + p, m_rows.begin() + end);
            endRemoveRows();
        }
        // Events get their turn between steps, on the same 30 ms slices as updateColors.
        processEventsBySlice(slice);
    }
}

void OrderTableModel::clear()
{
    // A reset makes views drop every row at once, including their hidden-row state.
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

OrderEntityInfo OrderTableModel::object(int i) const
{
    // An out-of-range index gives a default-constructed record.
    if (i < 0 || i >= m_rows.size())
        return OrderEntityInfo();
    return m_rows.at(i);
}
