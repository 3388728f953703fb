/*
 * Presents the order table model to the user through a sorting proxy and sizes its columns and
 * rows. The constructor builds the model, wraps it in the proxy, passes the model's entry signals
 * on and puts number editors on the cash, checks and marketing columns. Edits made through those
 * editors reach the model, which raises the passed-on signals. Releasing Return or Enter then
 * fills the row's ratio cells through the proxy and moves down. Column widths are set in "X"
 * widths and then corrected by font measurement. Row heights come from delegate size hints, which
 * are kept in a cache that font, style and direction changes empty.
 */
#include "ordertable.h"

#include "editdelegate.h"
#include "literaltooltip.h"
#include "monthlabel.h"
#include "ordertablemodel.h"
#include "sortfilterproxymodel.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QSet>
#include <QStyle>

#include <cmath>

namespace {

// A ratio with this placeholder as either operand shows the placeholder too.
const QString kMissing = QStringLiteral("---");

// Width in whole pixels of the widest line of a text in a font.
int widestLine(const QFont &font, const QString &text)
{
    // Each line is measured on its own and the largest advance is kept, so "Ab\nCdef" is as wide
    // as "Cdef". A fractional 41.3 is rounded up to 42, so rounding never clips the text.
    const QFontMetricsF metrics(font);
    qreal widest = 0;
    QString lines = text;
    // Unicode line separators become newlines, so both kinds split lines.
    lines.replace(QChar::LineSeparator, QLatin1Char('\n'));
    for (const QString &line : lines.split(QLatin1Char('\n')))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    return int(std::ceil(widest));
}

} // namespace

OrderTable::OrderTable(QWidget *parent)
    : QTableView(parent)
{
    // The view is the parent of both models. The table model is created first because the proxy
    // and the signal connections below need it.
    m_orderModel = new OrderTableModel(this);
    // These signal-to-signal connections pass the model's entry notifications on unchanged, so
    // listeners only connect to the view.
    connect(m_orderModel, &OrderTableModel::newComment, this, &OrderTable::newComment);
    connect(m_orderModel, &OrderTableModel::newCash, this, &OrderTable::newCash);
    connect(m_orderModel, &OrderTableModel::newSumCheck, this, &OrderTable::newSumCheck);
    connect(m_orderModel, &OrderTableModel::newMarketing, this, &OrderTable::newMarketing);

    m_proxyModel = new SortFilterProxyModel(this);
    m_proxyModel->setSourceModel(m_orderModel);
    // Sorting in the view goes through the proxy, so once a column is sorted, view rows and table
    // model rows no longer match.
    setModel(m_proxyModel);

    setAutoScroll(true);

    QHeaderView *header = horizontalHeader();
    // The date and name columns keep the widths that setColumnWidths gives them; the user cannot
    // drag them.
    header->setSectionResizeMode(OrderTableModel::DateColumn, QHeaderView::Fixed);
    header->setSectionResizeMode(OrderTableModel::NameColumn, QHeaderView::Fixed);
    // Interactive, so that the widths the main window sets after each table show.
    for (int column = OrderTableModel::InputColumn; column <= OrderTableModel::EffectMarketingColumn; ++column)
        header->setSectionResizeMode(column, QHeaderView::Interactive);
    // The comment column takes the remaining width, as does the last section once it stretches
    // below.
    header->setSectionResizeMode(OrderTableModel::CommentColumn, QHeaderView::Stretch);
    verticalHeader()->hide();
    header->setStretchLastSection(true);

    setSortingEnabled(true);
    // Mouse tracking delivers move events with no button pressed, which mouseMoveEvent needs to
    // refresh the tooltip.
    setAttribute(Qt::WA_MouseTracking);
    setMouseTracking(true);
    setColumnWidth(OrderTableModel::CommentColumn, 200);
    // Any key press starts editing, so digits typed on a cell go straight into the delegate's
    // editor.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed);
    resizeRowsToContents();

    // The delegates are parented to the view. Checks take whole numbers, which the model's setData
    // also insists on; cash and marketing take decimals.
    setItemDelegateForColumn(OrderTableModel::SumCheckColumn,
                             new EditDelegate(EditDelegate::WholeNumber, this));
    setItemDelegateForColumn(OrderTableModel::CashColumn,
                             new EditDelegate(EditDelegate::DecimalNumber, this));
    setItemDelegateForColumn(OrderTableModel::MarketingColumn,
                             new EditDelegate(EditDelegate::DecimalNumber, this));
}

void OrderTable::clear()
{
    m_orderModel->clear();
}

void OrderTable::addEntityInfo(const QList<OrderEntityInfo> &list)
{
    // An empty list changes nothing.
    if (list.isEmpty())
        return;
    const int first = m_orderModel->rowCount();
    m_orderModel->addObjectList(list);
    const int last = m_orderModel->rowCount();
    // The first record alone decides for the whole list. With 10 rows present and 3 added, rows 10
    // to 12 are hidden when that record is not shown.
    if (!list.first().isShown()) {
        for (int row = first; row < last; ++row)
            hideRow(row);
    }
}

QString OrderTable::cellText(const QModelIndex &index) const
{
    // This reads the table model directly, so the index must come from the table model and not
    // from the proxy.
    return m_orderModel->data(index, Qt::DisplayRole).toString();
}

void OrderTable::setEntityInfo(QList<OrderEntityInfo> list)
{
    // Unlike addEntityInfo, this appends the rows without hiding any of them, whatever the
    // records' shown state.
    m_orderModel->addObjectList(list);
}

void OrderTable::setObjectColor(QString id, QColor newColor)
{
    m_orderModel->setObjectColor(id, newColor);
}

void OrderTable::recalculateRow(const QModelIndex &index)
{
    // Only proxy indexes are accepted, because the cell lookups below use proxy rows; a row number
    // from the table model would point at another row once the table is sorted.
    if (!index.isValid() || index.model() != m_proxyModel || index.row() >= m_proxyModel->rowCount())
        return;
    const int column = index.column();
    // Only the three entered figures feed the ratios, so edits to any other column leave the row
    // as it is.
    if (column != OrderTableModel::CashColumn && column != OrderTableModel::SumCheckColumn
        && column != OrderTableModel::MarketingColumn)
        return;

    const int row = index.row();
    // Cells are read as display text through the proxy, so all of the operands come from the same
    // visible row.
    auto text = [&](int c) { return m_proxyModel->index(row, c).data(Qt::DisplayRole).toString(); };
    // Gives the placeholder when either operand is missing or the divisor is zero. Otherwise it
    // gives the quotient times the factor, to two decimals: checks 30 over input 120 with factor
    // 100 gives "25.00".
    auto ratio = [&](int numerator, int divisor, double factor) {
        const QString n = text(numerator);
        const QString d = text(divisor);
        if (n == kMissing || d == kMissing || d.toDouble() == 0.0)
            return kMissing;
        return QString::number(n.toDouble() / d.toDouble() * factor, 'f', 2);
    };
    struct Target { int column, numerator, divisor; double factor; };
    // Each target column becomes numerator / divisor × factor. Percent of buyers is scaled by 100;
    // the other ratios are plain quotients.
    const Target targets[] = {
        {OrderTableModel::PercentBuyersColumn, OrderTableModel::SumCheckColumn, OrderTableModel::InputColumn, 100.0},
        {OrderTableModel::MVisitorsColumn, OrderTableModel::MarketingColumn, OrderTableModel::InputColumn, 1.0},
        {OrderTableModel::AvgCheckColumn, OrderTableModel::CashColumn, OrderTableModel::SumCheckColumn, 1.0},
        {OrderTableModel::MBuyersColumn, OrderTableModel::MarketingColumn, OrderTableModel::SumCheckColumn, 1.0},
        {OrderTableModel::EffectMarketingColumn, OrderTableModel::MarketingColumn, OrderTableModel::CashColumn, 1.0},
    };
    // Written with DisplayRole, which the model stores as plain text without raising any entry
    // signal, so nothing computed here is sent on for storage.
    for (const Target &t : targets)
        m_proxyModel->setData(m_proxyModel->index(row, t.column),
                              ratio(t.numerator, t.divisor, t.factor), Qt::DisplayRole);
}

void OrderTable::keyReleaseEvent(QKeyEvent *event)
{
    // Any other key gets the default handling; only Return and Enter recompute the row and move.
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    const QModelIndex current = currentIndex();
    // With no current cell there is nothing to recompute or move.
    if (!current.isValid())
        return;
    recalculateRow(current);
    // Moves to the same column one row down unless the cell is on the last row, so repeated Enter
    // walks down a column of entries.
    if (current.row() < m_orderModel->rowCount() - 1)
        setCurrentIndex(current.sibling(current.row() + 1, current.column()));
}

void OrderTable::mouseMoveEvent(QMouseEvent *event)
{
    // The tooltip is replaced on every move. It holds the text of the cell under the pointer, or
    // is empty outside any cell, which shows no tooltip.
    const QModelIndex index = indexAt(event->pos());
    setToolTip(index.isValid() ? LiteralToolTip::from(index.data(Qt::DisplayRole).toString())
                               : QString());
}

int OrderTable::characterWidth()
{
    // The result is the size hint of a label showing one "X", so it follows the label font rather
    // than the table's own font.
    QLabel label(QStringLiteral("X"));
    return label.sizeHint().width();
}

int OrderTable::titleFitWidth(int column) const
{
    const QHeaderView *header = horizontalHeader();
    const QVariant sectionFont = m_orderModel->headerData(column, Qt::Horizontal, Qt::FontRole);
    // resolve fills any attributes the section font leaves unset from the header's font. Without a
    // section font, the header font is used as it is.
    const QFont font = sectionFont.canConvert<QFont>()
        ? qvariant_cast<QFont>(sectionFont).resolve(header->font())
        : header->font();
    const QString title = m_orderModel->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    // The header margin counts on both sides, plus one pixel for the grid line: a 60-pixel title
    // with a 4-pixel margin needs 69 pixels when the grid is shown.
    return widestLine(font, title) + 2 * margin + (showGrid() ? 1 : 0);
}

int OrderTable::cellsFitWidth(int column) const
{
    // The cell delegates leave this margin on either side of the text.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    // A text repeated in the same font is measured once; the set's key joins the font key and the
    // text.
    QSet<QString> measured;
    int widest = 0;
    // Walks the table model rather than the proxy, so the texts of hidden rows count too.
    for (int row = 0; row < m_orderModel->rowCount(); ++row) {
        const QModelIndex index = m_orderModel->index(row, column);
        const QString text = index.data(Qt::DisplayRole).toString();
        const QVariant cellFont = index.data(Qt::FontRole);
        const QFont font = cellFont.canConvert<QFont>() ? qvariant_cast<QFont>(cellFont).resolve(this->font())
                                                        : this->font();
        const QString key = font.key() + QLatin1Char('|') + text;
        if (measured.contains(key))
            continue;
        measured.insert(key);
        widest = qMax(widest, widestLine(font, text));
    }
    // For example, a widest text of 80 pixels with a margin of 3 gives 87 pixels when the grid is
    // shown.
    return widest + 2 * margin + (showGrid() ? 1 : 0);
}

void OrderTable::setColumnWidthInCharacters(int column, int characters)
{
    // The title's length in characters also reserves "X" widths. For example, 5 characters, a
    // title of 8 and an "X" 7 pixels wide give (8 + 2) × 7 = 70, unless the measured title needs
    // more.
    const int title = m_orderModel->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().length();
    // Letters wider than "X" (Cyrillic capitals, bold titles) still fit on one line.
    setColumnWidth(column, qMax((qMax(characters, title) + 2) * characterWidth(), titleFitWidth(column)));
}

void OrderTable::setColumnWidths(int longestNameLength)
{
    QString pattern;
    // Only the pattern's length is used. It follows the date text that the model shows for each
    // period, plus one spare character.
    switch (m_orderModel->dateFormat()) {
    case DataBaseConnector::TenMinutes:
    case DataBaseConnector::Hour:
        pattern = QStringLiteral("dd.MM.yy ddd/hh:mm_");
        break;
    case DataBaseConnector::Month:
        // The widest month row of the locale and a character to spare, as in the other patterns.
        pattern = MonthLabel::widestRow() + QLatin1Char('_');
        break;
    case DataBaseConnector::Year:
        // As wide as a month of three letters.
        pattern = QStringLiteral("MMM.yyyy_");
        break;
    default:
        // "dd.MM.yy ddd_" has 13 characters, so a day table's date column gets max(13, title
        // length) + 2 "X" widths.
        pattern = QStringLiteral("dd.MM.yy ddd_");
        break;
    }
    // These widths come from the model's current rows, so they hold only once a table has been
    // filled.
    setColumnWidthInCharacters(OrderTableModel::DateColumn, pattern.length());
    setColumnWidthInCharacters(OrderTableModel::NameColumn,
                               qMax(longestNameLength,
                                    m_orderModel->longestText(OrderTableModel::NameColumn)));
    // Names are measured as the view draws them: a name of wide letters needs more than its
    // count of "X" widths.
    setColumnWidth(OrderTableModel::NameColumn,
                   qMax(columnWidth(OrderTableModel::NameColumn),
                        cellsFitWidth(OrderTableModel::NameColumn)));
    // Each figure column gets room for its longest cell text in characters, and never less than
    // its title.
    for (int column = OrderTableModel::InputColumn; column <= OrderTableModel::EffectMarketingColumn; ++column)
        setColumnWidthInCharacters(column, m_orderModel->longestText(column));
}

int OrderTable::sizeHintForRow(int row) const
{
    // The cache is used only where the base class would measure every column. With a resize
    // precision below the column count, the base class samples rows instead, and its result is
    // returned unchanged.
    const QAbstractItemModel *shown = model();
    const QHeaderView *columns = horizontalHeader();
    const int precision = verticalHeader()->resizeContentsPrecision();
    if (!shown || row < 0 || row >= shown->rowCount(rootIndex())
        || (precision >= 0 && precision < shown->columnCount(rootIndex())))
        return QTableView::sizeHintForRow(row);
    // An open editor takes part with its own size: left to the view.
    for (int column = 0; column < shown->columnCount(rootIndex()); ++column) {
        // An open persistent editor in any cell of the row hands the whole row back to the base
        // class.
        if (isPersistentEditorOpen(shown->index(row, column, rootIndex())))
            return QTableView::sizeHintForRow(row);
    }
    // Polishing first fixes the style and font the hints depend on, so a height measured on an
    // unpolished view does not enter the cache.
    ensurePolished();

    // Far more distinct texts than a table shows at once: start again.
    if (m_cellHeights.size() > 100000)
        m_cellHeights.clear();

    const bool wrap = wordWrap();
    // The style option is built lazily, only once some cell misses the cache, and is then shared
    // by the rest of the row.
    QStyleOptionViewItem option;
    bool optionReady = false;
    int hint = 0;
    for (int column = 0; column < shown->columnCount(rootIndex()); ++column) {
        if (columns->isSectionHidden(column))
            continue;
        const QModelIndex index = shown->index(row, column, rootIndex());
        QAbstractItemDelegate *delegate = itemDelegate(index);
        if (!delegate)
            continue;
        // Besides the view's own options, a cell's hint depends on its text and font and, when
        // text wraps, on the width it wraps in.
        const int width = wrap ? columnWidth(column) - (showGrid() ? 1 : 0) : -1;
        const QVariant text = index.data(Qt::DisplayRole);
        const QVariant font = index.data(Qt::FontRole);
        // The "|v|" and "|n|" markers keep an empty text apart from no data at all. The delegate's
        // address keeps apart cells with different delegates in the same column.
        const QString key = QString::number(column) + QLatin1Char('|')
            + QString::number(quintptr(delegate)) + QLatin1Char('|') + QString::number(width)
            + QLatin1Char('|') + (font.isValid() ? qvariant_cast<QFont>(font).toString() : QString())
            + (text.isValid() ? QLatin1String("|v|") : QLatin1String("|n|")) + text.toString();
        auto found = m_cellHeights.constFind(key);
        if (found == m_cellHeights.constEnd()) {
            if (!optionReady) {
                option = viewOptions();
                optionReady = true;
            }
            if (wrap) {
                // The rect gives a wrapping delegate the width to wrap in; its height is at least
                // 1.
                option.rect = QRect(columnViewportPosition(column), rowViewportPosition(row), width,
                                    qMax(rowHeight(row), 1));
            }
            // insert returns an iterator to the new entry, so a cache miss and a cache hit are
            // read the same way below.
            found = m_cellHeights.insert(key, delegate->sizeHint(option, index).height());
        }
        hint = qMax(hint, *found);
    }
    // One pixel is added for the grid line when the grid is shown.
    return showGrid() ? hint + 1 : hint;
}

void OrderTable::changeEvent(QEvent *event)
{
    // The hints were measured with the view's font and style.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange
        || event->type() == QEvent::LayoutDirectionChange)
        m_cellHeights.clear();
    QTableView::changeEvent(event);
}
