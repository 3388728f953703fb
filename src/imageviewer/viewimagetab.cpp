/*
 * Builds the viewer tab: a search field, a path button that drops a table of registered paths over
 * the picture, and a graphics view that shows the pictures it is sent. The register of paths and
 * directories lives in Settings, and every read or change goes through updateImageRegister()
 * callbacks. The table lists the paths that pass the search word, and m_rowPaths keeps row i's
 * path beside model row i. Double-clicking a row makes it the current path and emits sendDir; the
 * context menu toggles a path's download exception or deletes it from the register. The picture
 * slots size the view from the pixmap and stretch the pixmap to fit, or show a notice for a
 * refused picture.
 */
#include "viewimagetab.h"

#include "literaltooltip.h"
#include "pathbutton.h"
#include "resourceinit.h"
#include "settings.h"
#include "userdialogs.h"
#include "viewimagetree.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Row backgrounds: the off colour marks paths in the exception list, and the on colour marks all
// others.
const QColor DownloadOffColor(255, 88, 87);
const QColor DownloadOnColor(139, 207, 244);

const QString CheckIcon = QStringLiteral(":/images/checkIcon.ico");
const QString UncheckIcon = QStringLiteral(":/images/uncheckIcon.ico");
const QString DeleteIcon = QStringLiteral(":/images/deleteIcon.ico");

using ViewImageTree::hasNoEntries;

// One consistent copy of the register.
Settings::ImageRegister registerCopy(Settings *settings)
{
    // The copy is taken inside the callback, which changes nothing and returns false.
    Settings::ImageRegister copy;
    settings->updateImageRegister([&copy](Settings::ImageRegister &reg) {
        copy = reg;
        return false;
    }, false);
    return copy;
}

// The directory of a display path: the dirList entry at the position of the first equal
// pathList entry; empty when there is none (or the lists are out of step).
QString dirOf(const Settings::ImageRegister &reg, const QString &path)
{
    // Example: pathList [a, b] with dirList [x] gives x for a, and an empty string for b because
    // value() is out of range.
    const int i = reg.pathList.indexOf(path);
    return i >= 0 ? reg.dirList.value(i) : QString();
}

bool matchesSearch(const QString &path, const QString &word)
{
    // Case-insensitive substring test; an empty word matches every path.
    return path.contains(word, Qt::CaseInsensitive);
}

// Adds an entry to a register list; a list without entries is replaced.
void addEntry(QStringList &list, const QString &entry)
{
    if (hasNoEntries(list))
        list = QStringList { entry };
    else
        list.append(entry);
}

// Draws a row's path elided in the middle to its cell, as the path button does. The view's own
// elision breaks the text at blanks and gives up at the first word too long for the cell, so a
// path of long level names would show its first word only.
class PathDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // initStyleOption() fills the text and font metrics from the model before the text is
        // elided.
        QStyleOptionViewItem item(option);
        initStyleOption(&item, index);
        const QWidget *widget = item.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        const QRect room = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
        // One focus margin plus a pixel stays free on each side: with a focus margin of 2, each
        // side keeps 3 pixels, leaving 194 of a 200-pixel text rect.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        item.text = item.fontMetrics.elidedText(item.text, Qt::ElideMiddle, qMax(0, room.width() - 2 * margin));
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
    }
};

} // namespace

ViewImageTab::ViewImageTab(QWidget *parent)
    : QWidget(parent)
{
    // Resources are set up before any icon path is used.
    initVistrellaResources();
    setMouseTracking(true);
    m_settings = Settings::instance();
    // Settings are loaded before the search word, the colour and the register are read.
    m_settings->load();
    // Row tooltips are refreshed from the register when the mirror moves a folder.
    connect(ViewImageTree::MirrorEvents::instance(), &ViewImageTree::MirrorEvents::moved, this,
            &ViewImageTab::followMovedFolder);

    m_filterLabel = new QLabel(tr("Filter:"), this);
    m_filterLabel->setObjectName(QStringLiteral("filterLabel"));
    m_filterLabel->setFixedSize(m_filterLabel->sizeHint());

    m_searchLineEdit = new QLineEdit(m_settings->searchWord(), this);
    m_searchLineEdit->setObjectName(QStringLiteral("searchLineEdit"));
    m_searchLineEdit->setFocusPolicy(Qt::StrongFocus);
    m_searchLineEdit->setMaxLength(255);
    m_searchLineEdit->setToolTip(tr("Filter: Ctrl+F"));

    m_dataLabel = new QLabel(tr("Data:"), this);
    m_dataLabel->setObjectName(QStringLiteral("dataLabel"));

    m_pathButton = new PathButton(this);
    m_pathButton->setObjectName(QStringLiteral("pathButton"));
    m_pathButton->setStyleSheet(QStringLiteral("text-align: left;"));
    m_pathButton->setFocusPolicy(Qt::StrongFocus);

    m_model = std::make_unique<QStandardItemModel>();

    m_tableView = new QTableView(this);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setMouseTracking(true);
    // The table never grows taller than ten rows.
    m_tableView->setMaximumHeight(10 * rowHeight());
    m_tableView->setModel(m_model.get());
    m_tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tableView->setContextMenuPolicy(Qt::CustomContextMenu);
    m_tableView->horizontalHeader()->hide();
    m_tableView->verticalHeader()->hide();
    m_tableView->setShowGrid(false);
    // The delegate is parented to the table and deleted with it.
    m_tableView->setItemDelegate(new PathDelegate(m_tableView));
    // Without a frame the table is exactly as high as its rows.
    m_tableView->setFrameShape(QFrame::NoFrame);
    // The table floats over the view and is in no layout: resizeEvent() places it under the path
    // button, and it starts hidden.
    m_tableView->hide();

    m_downloadAction = new QAction(tr("Download"), this);
    m_downloadAction->setObjectName(QStringLiteral("downloadAction"));
    m_downloadAction->setCheckable(true);
    m_downloadAction->setChecked(true);
    m_deleteAction = new QAction(QIcon(DeleteIcon), tr("Delete"), this);
    m_deleteAction->setObjectName(QStringLiteral("deleteAction"));
    m_contextMenu = new QMenu(this);
    m_contextMenu->setObjectName(QStringLiteral("contextMenu"));
    m_contextMenu->addAction(m_downloadAction);
    m_contextMenu->addAction(m_deleteAction);

    m_searchShortcut = new QShortcut(QKeySequence(QStringLiteral("Ctrl+F")), this);
    m_searchShortcut->setContext(Qt::WindowShortcut);

    m_graphicsView = new QGraphicsView(this);
    m_graphicsView->setObjectName(QStringLiteral("graphicsView"));
    m_graphicsView->setEnabled(true);
    // The view starts at 704 by 464; setPixmap() later replaces this minimum for each picture.
    m_graphicsView->setMinimumSize(704, 464);
    m_graphicsView->setMouseTracking(true);
    m_graphicsView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_graphicsView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_graphicsView->setBackgroundBrush(QBrush(Qt::NoBrush));
    m_graphicsView->setForegroundBrush(QBrush(Qt::NoBrush));
    // Plain antialiasing and smooth pixmap scaling stay off; pens are non-cosmetic by default.
    m_graphicsView->setRenderHints(QPainter::TextAntialiasing);
    m_graphicsView->setResizeAnchor(QGraphicsView::AnchorViewCenter);
    m_graphicsView->setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
    m_graphicsView->setOptimizationFlags(QGraphicsView::DontSavePainterState
                                         | QGraphicsView::DontAdjustForAntialiasing
                                         | QGraphicsView::IndirectPainting);
    m_graphicsView->setAlignment(Qt::AlignCenter);
    m_graphicsView->setBackgroundRole(QPalette::NoRole);
    m_graphicsView->resize(704, 464);
    // Must follow the resize, because the gradient spans the view's height at the time it is made.
    setBackgroundColor(QColor(m_settings->backgroundColor()));

    // Shown on the view when the first picture arrives.
    m_scene = new QGraphicsScene(this);

    // Stands in the middle of the view in place of a picture that is not shown.
    m_pictureNotice = new QLabel(m_graphicsView->viewport());
    m_pictureNotice->setObjectName(QStringLiteral("pictureNotice"));
    m_pictureNotice->setTextFormat(Qt::PlainText);
    m_pictureNotice->setAlignment(Qt::AlignCenter);
    m_pictureNotice->setWordWrap(true);
    m_pictureNotice->setStyleSheet(QStringLiteral(
        "QLabel { background-color: rgba(255, 255, 255, 210); color: black; padding: 12px; }"));
    m_pictureNotice->hide();
    // A layout on the viewport keeps the notice centred as the view resizes.
    auto *noticeLayout = new QVBoxLayout(m_graphicsView->viewport());
    noticeLayout->addWidget(m_pictureNotice, 0, Qt::AlignCenter);

    auto *labels = new QVBoxLayout;
    labels->addWidget(m_filterLabel);
    labels->addWidget(m_dataLabel);
    auto *fields = new QVBoxLayout;
    fields->addWidget(m_searchLineEdit);
    fields->addWidget(m_pathButton);
    auto *rows = new QHBoxLayout;
    rows->addLayout(labels);
    rows->addLayout(fields);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(rows);
    layout->addWidget(m_graphicsView, 0, Qt::AlignCenter);
    // The table was created before the view, so without raising it the view would paint over it.
    m_tableView->raise();

    // The rows of the registered paths that pass the stored search word.
    const Settings::ImageRegister reg = registerCopy(m_settings);
    const QString word = m_settings->searchWord();
    // Rows follow the register order, and an empty path is never listed.
    for (int i = 0; i < reg.pathList.size(); ++i) {
        const QString &path = reg.pathList.at(i);
        if (!path.isEmpty() && matchesSearch(path, word))
            appendRow(path, reg.dirList.value(i));
    }
    recolourRows();
    // The button shows the stored last path only when some row passed the search word.
    if (!m_rowPaths.isEmpty())
        m_pathButton->setText(reg.lastPath);
    // With no registered directory, the search field and path button are disabled and the table is
    // cleared.
    if (hasNoEntries(reg.dirList))
        clearScene();

    connect(m_pathButton, &QPushButton::clicked, this, &ViewImageTab::showHideTableView);
    connect(m_tableView, &QTableView::doubleClicked, this, &ViewImageTab::setPath);
    connect(m_tableView, &QTableView::customContextMenuRequested, this,
            &ViewImageTab::slotCustomMenuRequested);
    connect(m_downloadAction, &QAction::triggered, this, &ViewImageTab::isDownload);
    connect(m_deleteAction, &QAction::triggered, this, &ViewImageTab::deletePath);
    connect(m_searchLineEdit, &QLineEdit::textChanged, this, &ViewImageTab::editSearch);
    connect(m_searchShortcut, &QShortcut::activated, m_searchLineEdit,
            [this] { m_searchLineEdit->setFocus(); });
    // Ctrl+F both focuses the search field and closes the table.
    connect(m_searchShortcut, &QShortcut::activated, this, qOverload<>(&ViewImageTab::hideTableView));

    // Presses elsewhere on the tab close the table; the path button toggles it itself.
    for (QWidget *watched : {static_cast<QWidget *>(m_filterLabel), static_cast<QWidget *>(m_searchLineEdit),
                             static_cast<QWidget *>(m_dataLabel), static_cast<QWidget *>(m_graphicsView)})
        watched->installEventFilter(this);
}

ViewImageTab::~ViewImageTab()
{
    // The model is owned through m_model rather than by a Qt parent, so it is detached from the
    // table before it is freed.
    delete m_graphicsView;
    m_graphicsView = nullptr;
    delete m_scene;
    m_scene = nullptr;
    m_tableView->setModel(nullptr);
    m_model.reset();
}

int ViewImageTab::rowHeight() const
{
    // Rows are as high as the path button's size hint.
    return m_pathButton->sizeHint().height();
}

int ViewImageTab::currentRow() const
{
    return m_tableView->currentIndex().row();
}

QString ViewImageTab::pathAt(int i) const
{
    return m_rowPaths.value(i);
}

void ViewImageTab::setBackgroundColor(const QColor &color)
{
    // A vertical gradient over the view's current height: the chosen colour at the top fades to
    // white at the bottom.
    const int w = m_graphicsView->width();
    const int h = m_graphicsView->height();
    QLinearGradient gradient(w, 0, w, h);
    gradient.setColorAt(0.0, color);
    gradient.setColorAt(1.0, Qt::white);
    QPalette palette = m_graphicsView->palette();
    palette.setBrush(QPalette::Window, QBrush(gradient));
    m_graphicsView->setPalette(palette);
}

// ---- Path table ----------------------------------------------------------------------------

void ViewImageTab::sizeTable()
{
    // Two pixels narrower than the button and one row height per row: 4 rows of 24 pixels give 96.
    m_tableView->resize(m_pathButton->width() - 2, m_rowPaths.size() * rowHeight());
}

void ViewImageTab::appendRow(const QString &path, const QString &dir)
{
    auto *item = new QStandardItem(path);
    // Rows are not selectable; the menu and download actions use the table's current index
    // instead.
    item->setFlags(item->flags() & ~Qt::ItemIsSelectable);
    item->setToolTip(LiteralToolTip::from(QDir::toNativeSeparators(dir)));
    // The row number is m_rowPaths.size() before the append, which keeps model rows and m_rowPaths
    // in step.
    m_model->setItem(m_rowPaths.size(), 0, item);
    m_rowPaths.append(path);
    // When the button is empty, the first row listed becomes its text.
    if (m_pathButton->text().isEmpty())
        m_pathButton->setText(path);
    setLastRowHeight();
    sizeTable();
    m_tableView->setColumnWidth(0, width());
}

void ViewImageTab::setLastRowHeight()
{
    // New rows take the header's default height; sizing each row on its own costs a pass
    // over all rows, so it is done only where a row's height differs.
    const int h = rowHeight();
    QHeaderView *rows = m_tableView->verticalHeader();
    if (rows->defaultSectionSize() != h)
        rows->setDefaultSectionSize(h);
    const int last = m_rowPaths.size() - 1;
    if (last >= 0 && m_tableView->rowHeight(last) != h)
        m_tableView->setRowHeight(last, h);
}

void ViewImageTab::followMovedFolder(const QString &from, const QString &to)
{
    // The moved paths are not used: every row's tooltip is read again from a fresh copy of the
    // register.
    Q_UNUSED(from)
    Q_UNUSED(to)
    const Settings::ImageRegister reg = registerCopy(m_settings);
    for (int row = 0; row < m_rowPaths.size(); ++row) {
        if (QStandardItem *item = m_model->item(row, 0))
            item->setToolTip(LiteralToolTip::from(QDir::toNativeSeparators(dirOf(reg, m_rowPaths.at(row)))));
    }
}

void ViewImageTab::fillTable(QString path, QString dir)
{
    appendRow(path, dir);
    // Slot for a newly registered path; the colours of every row are refreshed.
    recolourRows();
}

void ViewImageTab::recolourRows()
{
    // The exception list is read once per pass, not once per row.
    const QStringList exceptions = m_settings->exceptionPathList();
    for (int row = 0; row < m_rowPaths.size(); ++row) {
        if (QStandardItem *item = m_model->item(row, 0))
            item->setBackground(exceptions.contains(m_rowPaths.at(row)) ? DownloadOffColor : DownloadOnColor);
    }
}

void ViewImageTab::clearTable()
{
    m_pathButton->setText(QString());
    // The model is cleared along with m_rowPaths, and the table shrinks to no height.
    m_model->clear();
    m_tableView->resize(m_pathButton->width() - 2, 0);
    m_rowPaths.clear();
}

void ViewImageTab::removeRow(int row)
{
    // An out-of-range row removes nothing, but the table is still resized.
    if (row >= 0 && row < m_rowPaths.size()) {
        m_model->removeRow(row);
        m_rowPaths.removeAt(row);
    }
    setLastRowHeight();
    sizeTable();
    m_tableView->setColumnWidth(0, width());
}

void ViewImageTab::showHideTableView()
{
    // Colours are refreshed only when opening, because the exception list may have changed while
    // the table was hidden.
    if (m_tableView->isHidden() && !m_rowPaths.isEmpty())
        recolourRows();
    // Toggles visibility; isOpen is emitted only on opening.
    m_tableView->setVisible(m_tableView->isHidden());
    if (m_tableView->isVisible())
        emit isOpen();
}

void ViewImageTab::hideTableView()
{
    if (m_tableView->isVisible())
        m_tableView->hide();
}

// These overloads let signals that carry an int, a date or a model index close the table; the
// argument is ignored.
void ViewImageTab::hideTableView(int)
{
    hideTableView();
}

void ViewImageTab::hideTableView(const QDate &)
{
    hideTableView();
}

void ViewImageTab::hideTableView(const QModelIndex &)
{
    hideTableView();
}

bool ViewImageTab::eventFilter(QObject *watched, QEvent *event)
{
    // Any mouse press on a watched widget closes an open table, and the event still goes on to the
    // widget.
    if (event->type() == QEvent::MouseButtonPress && m_tableView && m_tableView->isVisible())
        m_tableView->hide();
    return QWidget::eventFilter(watched, event);
}

void ViewImageTab::slotCustomMenuRequested(QPoint pos)
{
    // Acts on the table's current row, not the row under pos; with no current row, no menu
    // appears.
    const int row = currentRow();
    if (row < 0 || row >= m_rowPaths.size())
        return;
    // Each time the menu opens, the action's check state and icon are set from the stored
    // exception list.
    const bool download = !m_settings->exceptionPathList().contains(m_rowPaths.at(row));
    m_downloadAction->setChecked(download);
    m_downloadAction->setIcon(QIcon(download ? CheckIcon : UncheckIcon));
    m_contextMenu->popup(m_tableView->viewport()->mapToGlobal(pos));
}

// ---- Picture -------------------------------------------------------------------------------

QSize ViewImageTab::pictureRoom() const
{
    // Without a screen the room is unlimited, so no picture is held smaller.
    const QScreen *screen = this->screen();
    if (!screen)
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // What the window needs at least besides the view: its least size less the view's.
    const QSize around = (window()->minimumSizeHint() - m_graphicsView->minimumSize()).expandedTo(QSize(0, 0));
    return (screen->availableSize() - around).expandedTo(QSize(1, 1));
}

void ViewImageTab::clearPicture()
{
    m_pictureNotice->hide();
    m_scene->clear();
}

void ViewImageTab::setPixmap(QPixmap pixmap)
{
    // The view, and with it the window, cannot be made smaller than the picture; a picture
    // too large for the screen holds it only at the largest size that fits, and is shrunk to
    // the view like every picture.
    QSize least = pixmap.size();
    const QSize room = pictureRoom();
    // Example: a 4000 by 3000 picture in a room of 1894 by 964 gets a least size of 1285 by 964.
    if (least.width() > room.width() || least.height() > room.height())
        least = least.scaled(room, Qt::KeepAspectRatio);
    m_graphicsView->setMinimumSize(least);
    clearPicture();
    // The scene keeps its previous origin and takes the pixmap's size.
    const QRectF rect = m_scene->sceneRect();
    m_scene->setSceneRect(int(rect.x()), int(rect.y()), pixmap.width(), pixmap.height());
    m_scene->addPixmap(pixmap);
    m_graphicsView->setScene(m_scene);
    // The pixmap is stretched over the whole view, ignoring its aspect ratio.
    m_graphicsView->fitInView(m_scene->sceneRect(), Qt::IgnoreAspectRatio);
}

void ViewImageTab::showRefusedPicture(QSize size)
{
    // The old picture is removed and the notice takes its place, giving the declared size, for
    // example 20000 x 15000 pixels.
    clearPicture();
    m_pictureNotice->setText(tr("The picture is too large to show: %1 x %2 pixels")
                                 .arg(size.width()).arg(size.height()));
    m_pictureNotice->show();
}

void ViewImageTab::clearScene()
{
    clearPicture();
    // The register's directory list decides: with none, the search text and table are cleared and
    // both controls disabled; otherwise both controls are enabled.
    if (hasNoEntries(m_settings->dirList())) {
        m_searchLineEdit->clear();
        m_searchLineEdit->setEnabled(false);
        clearTable();
        m_pathButton->setEnabled(false);
    } else {
        m_searchLineEdit->setEnabled(true);
        m_pathButton->setEnabled(true);
    }
}

void ViewImageTab::setDisabled()
{
    // Empties the search text, the table and the picture; the controls keep their enabled state.
    m_searchLineEdit->clear();
    clearTable();
    clearPicture();
}

void ViewImageTab::setEnabled()
{
    m_searchLineEdit->setEnabled(true);
    m_pathButton->setEnabled(true);
}

void ViewImageTab::resize(int)
{
    // Runs the resize layout without an event; resizeEvent() does not read its argument.
    resizeEvent(nullptr);
}

void ViewImageTab::resizeEvent(QResizeEvent *)
{
    // The view is refitted only once a picture has put the scene on it.
    if (m_graphicsView->scene())
        m_graphicsView->fitInView(m_scene->sceneRect(), Qt::IgnoreAspectRatio);
    m_tableView->setColumnWidth(0, m_pathButton->width() - 2);
    // The table sits one row height below the button's top, less two pixels, so it overlaps the
    // button's lower edge, and it is inset one pixel on each side.
    m_tableView->setGeometry(m_pathButton->x() + 1, m_pathButton->y() + rowHeight() - 2,
                             m_pathButton->width() - 2, m_rowPaths.size() * rowHeight());
}

// ---- Arrival, choice and search of paths -----------------------------------------------------

void ViewImageTab::addPath(QString path)
{
    // The first path to arrive in an empty table sends the stored last directory and enables the
    // controls.
    if (m_rowPaths.isEmpty() || m_rowPaths.first().isEmpty()) {
        emit sendDir(m_settings->lastDir());
        m_searchLineEdit->setEnabled(true);
        m_pathButton->setEnabled(true);
    }
    const Settings::ImageRegister reg = registerCopy(m_settings);
    // A path hidden by the current search word is not listed, though it stays registered.
    if (matchesSearch(path, m_searchLineEdit->text())) {
        appendRow(path, dirOf(reg, path));
        if (m_pathButton->text().isEmpty())
            m_pathButton->setText(path);
    }
    // With a single registered directory, the button shows this path and the last directory is
    // sent, whether or not the row was listed.
    if (reg.dirList.size() == 1) {
        m_pathButton->setText(path);
        emit sendDir(m_settings->lastDir());
    }
    recolourRows();
}

void ViewImageTab::setPath(QModelIndex index)
{
    const int row = index.row();
    // An invalid index, or a row beyond m_rowPaths, is ignored.
    if (!index.isValid() || row < 0 || row >= m_rowPaths.size())
        return;
    const QString path = m_rowPaths.at(row);
    QString dir;
    // The directory lookup and the lastPath and lastDir update happen in one callback, so they see
    // the same register.
    m_settings->updateImageRegister([&](Settings::ImageRegister &reg) {
        dir = dirOf(reg, path);
        reg.lastPath = path;
        reg.lastDir = dir;
        return true;
    }, false);
    m_pathButton->setText(path);
    m_tableView->hide();
    emit sendDir(dir);
}

void ViewImageTab::editSearch(QString text)
{
    const Settings::ImageRegister reg = registerCopy(m_settings);
    // With no registered path, the word is not stored.
    if (reg.pathList.isEmpty())
        return;
    m_settings->setSearchWord(text);

    clearTable();
    for (int i = 0; i < reg.pathList.size(); ++i) {
        if (matchesSearch(reg.pathList.at(i), text))
            appendRow(reg.pathList.at(i), reg.dirList.value(i));
    }
    recolourRows();
    sizeTable();

    // The first listed row becomes the current path; with no rows, the current path and directory
    // are cleared.
    const QString first = hasNoEntries(m_rowPaths) ? QString() : m_rowPaths.first();
    QString lastDir;
    m_settings->updateImageRegister([&](Settings::ImageRegister &current) {
        lastDir = first.isEmpty() ? QString() : dirOf(current, first);
        current.lastDir = lastDir;
        current.lastPath = first;
        return true;
    }, false);
    m_pathButton->setText(first);
    // sendNameOfDir carries the new last directory, which is empty when no row passed the word.
    emit sendNameOfDir(lastDir);
}

// ---- Download flag and deletion ------------------------------------------------------------

void ViewImageTab::isDownload()
{
    const int row = currentRow();
    if (row < 0 || row >= m_rowPaths.size())
        return;
    const QString path = m_rowPaths.at(row);
    // A checkable action has already toggled when triggered fires, so the check state is the new
    // choice.
    const bool download = m_downloadAction->isChecked();
    if (QStandardItem *item = m_model->item(row, 0))
        item->setBackground(download ? DownloadOnColor : DownloadOffColor);

    m_settings->updateImageRegister([&](Settings::ImageRegister &reg) {
        if (download) {
            // Turning download on removes the path, and the directory at the same index of
            // exceptionDirList.
            const int i = reg.exceptionPathList.indexOf(path);
            const QString dir = i >= 0 ? reg.exceptionDirList.value(i) : QString();
            reg.exceptionPathList.removeOne(path);
            reg.exceptionDirList.removeOne(dir);
        } else {
            // Turning it off adds the path and its register directory, each only if absent, so a
            // directory shared by two excepted paths is listed once.
            const QString dir = dirOf(reg, path);
            if (!reg.exceptionPathList.contains(path))
                addEntry(reg.exceptionPathList, path);
            if (!reg.exceptionDirList.contains(dir))
                addEntry(reg.exceptionDirList, dir);
        }
        return true;
    }, true);
}

void ViewImageTab::deletePath()
{
    int row = currentRow();
    if (row < 0 || row >= m_rowPaths.size())
        return;
    const QString path = m_rowPaths.at(row);

    // The question runs its own event loop: registrations may add rows meanwhile. The
    // register is read and changed only after the answer.
    const QMessageBox::StandardButton answer = UserDialogs::instance()->showMessage(
        nullptr, QMessageBox::Question, tr("Delete?"), tr("Are you sure that want to delete this path?"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
    if (answer == QMessageBox::Yes) {
        // Rows may have moved during the question, so the path is found again by value; a path no
        // longer listed gives -1.
        if (m_rowPaths.value(row) != path)
            row = m_rowPaths.indexOf(path);
    }
    if (answer != QMessageBox::Yes || row < 0) {
        // On No, or when the path is gone, the table is shown again unchanged.
        m_tableView->setVisible(true);
        return;
    }

    removeRow(row);
    const bool tableHasRows = !hasNoEntries(m_rowPaths);
    // The row that moved into the deleted slot becomes current, or the one before it at the end:
    // deleting c from [a, b, c] gives b. An empty table gives an empty path.
    const QString newPath = row < m_rowPaths.size() ? m_rowPaths.value(row) : m_rowPaths.value(row - 1);

    enum class Outcome { NothingRegistered, NoRows, NewCurrent, Unchanged } outcome = Outcome::Unchanged;
    QString newDir;
    bool newDirFound = false;
    m_settings->updateImageRegister([&](Settings::ImageRegister &reg) {
        QStringList paths;
        QStringList dirs;
        QString dir;
        // Every register entry equal to the path is dropped along with its directory, and dir ends
        // as the last dropped entry's directory.
        for (int i = 0; i < reg.pathList.size(); ++i) {
            if (reg.pathList.at(i) == path) {
                dir = reg.dirList.value(i);
            } else {
                paths.append(reg.pathList.at(i));
                dirs.append(reg.dirList.value(i));
            }
        }
        reg.pathList = paths;
        reg.dirList = dirs;
        reg.exceptionPathList.removeOne(path);
        reg.exceptionDirList.removeOne(dir);

        // Outcomes are checked in order: nothing left registered, no rows listed, or the deleted
        // path was current. Any other deletion leaves the current path alone.
        if (hasNoEntries(reg.dirList)) {
            outcome = Outcome::NothingRegistered;
            reg.lastDir.clear();
            reg.lastPath.clear();
        } else if (!tableHasRows) {
            outcome = Outcome::NoRows;
            reg.lastDir.clear();
            reg.lastPath.clear();
        } else if (reg.lastPath == path) {
            outcome = Outcome::NewCurrent;
            reg.lastPath = newPath;
            // The new current directory is set only when newPath is still registered.
            const int i = reg.pathList.indexOf(newPath);
            if (i >= 0) {
                newDir = reg.dirList.value(i);
                newDirFound = true;
                reg.lastDir = newDir;
            }
        }
        return true;
    }, true);

    sizeTable();
    switch (outcome) {
    case Outcome::NothingRegistered:
        m_pathButton->setText(QString());
        m_searchLineEdit->setEnabled(false);
        m_pathButton->setEnabled(false);
        // clearScene() finds no directories and clears the search field and table, setDisabled()
        // clears the picture again, and noDirs follows.
        clearScene();
        setDisabled();
        emit noDirs();
        break;
    case Outcome::NoRows:
        m_pathButton->setText(QString());
        break;
    case Outcome::NewCurrent:
        if (newDirFound)
            emit sendDir(newDir);
        m_pathButton->setText(newPath);
        break;
    case Outcome::Unchanged:
        break;
    }
    sizeTable();
    // The table stays open after every completed deletion.
    m_tableView->setVisible(true);
}
