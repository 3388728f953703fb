/*
 * Shows a framed box with two bold plain-text labels, a title and a message. showTip fills them,
 * hides any label with empty text, colours them, and places the box next to or centred on a point
 * while flipping it to stay inside a rectangle. A single-shot timer can hide the box later. The
 * setFixTip overloads record what a pinned box belongs to, and a mouse release on a pinned box
 * clears all of that and hides it, announcing a pinned marker through hideTip.
 */
#include "plottipwidget.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

PlotTipWidget::PlotTipWidget(QWidget *parent)
    : QWidget(parent)
    , m_titleLabel(new QLabel(this))
    , m_msgLabel(new QLabel(this))
    , m_layout(new QVBoxLayout(this))
{
    m_timer.setSingleShot(true);
    // Single-shot, so each showTip with msec > 0 hides the box once after that delay.
    connect(&m_timer, &QTimer::timeout, this, &QWidget::hide);
    QFont bold = QApplication::font();
    bold.setWeight(75);
    // Series and entity names are shown as they stand, never as markup.
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_msgLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setFont(bold);
    m_msgLabel->setFont(bold);
    m_layout->addWidget(m_titleLabel);
    m_layout->addWidget(m_msgLabel);
    hide();
}

void PlotTipWidget::showTip(QString titleStr, QString msgStr, QPoint pos, QRect prect,
                            QColor color, QColor colorMsg, int msec, bool isCenterPosition)
{
    // Hidden first, so the size hint below is taken for the new texts before the box is shown
    // again.
    hide();
    if (titleStr.isEmpty()) {
        m_titleLabel->hide();
    } else {
        m_titleLabel->show();
        m_titleLabel->setText(titleStr);
    }
    if (msgStr.isEmpty()) {
        m_msgLabel->hide();
    } else {
        m_msgLabel->show();
        m_msgLabel->setText(msgStr);
        // The message colour is set for the active group only, unlike the title, which gets both
        // active and inactive.
        QPalette palette;
        palette.setBrush(QPalette::Active, QPalette::WindowText, QBrush(colorMsg));
        m_msgLabel->setPalette(palette);
    }
    QPalette titlePalette;
    titlePalette.setBrush(QPalette::Active, QPalette::WindowText, QBrush(color));
    titlePalette.setBrush(QPalette::Inactive, QPalette::WindowText, QBrush(color));
    m_titleLabel->setPalette(titlePalette);

    // Placement example: pos (100, 100), box 80×30 and a rect bottom of 110 give y + h = 140 >
    // 111, so y becomes 100 − 30 − 1 = 69 and the box sits above the point.
    const int off = isCenterPosition ? 0 : 10;
    const QSize hint = sizeHint();
    const int w = hint.width();
    const int h = hint.height();
    int x = pos.x() + off;
    int y = pos.y() + off;
    if (y + h > prect.bottom() + 1)
        y = pos.y() - h - 1;
    if (x + w > prect.right() + 1)
        x = pos.x() - w - 1;
    // Centring subtracts half the box after the flips, so a centred box can still have been
    // flipped first.
    if (isCenterPosition) {
        x -= w / 2;
        y -= h / 2;
    }
    setGeometry(x, y, w, h);

    show();
    raise();
    activateWindow();
    // msec of 0 or less keeps the box until it is hidden by other code.
    if (msec > 0)
        m_timer.start(msec);
}

// Each overload sets only its own target fields; the targets of the other overloads keep their
// earlier values.
void PlotTipWidget::setFixTip(bool enable, int index)
{
    m_fixTip = enable;
    m_fixedIndex = index;
}

void PlotTipWidget::setFixTip(bool enable, QwtPlotCurve *curve, int curveIndex)
{
    m_fixTip = enable;
    m_fixCurve = curve;
    m_fixedIndex = curveIndex;
}

void PlotTipWidget::setFixTip(bool enable, Histogram *hist, int histIndex)
{
    m_fixTip = enable;
    m_fixHistogram = hist;
    m_fixedIndex = histIndex;
}

void PlotTipWidget::setFixTip(bool enable, QwtPlotItem *pie)
{
    m_fixTip = enable;
    m_fixPie = pie;
}

void PlotTipWidget::setFixTip(bool enable, int index, QwtPlotMarker *marker)
{
    m_fixTip = enable;
    m_fixedIndex = index;
    m_fixMarker = marker;
}

void PlotTipWidget::mouseReleaseEvent(QMouseEvent *event)
{
    // The release is accepted even on an unpinned box, so it does not pass through to the plot
    // below.
    event->accept();
    if (!m_fixTip)
        return;
    m_fixTip = false;
    m_fixCurve = nullptr;
    m_fixHistogram = nullptr;
    m_fixPie = nullptr;
    m_fixedIndex = -1;
    // The marker pointer is cleared before hideTip is emitted, so receivers see the box already
    // unpinned.
    if (QwtPlotMarker *marker = m_fixMarker) {
        m_fixMarker = nullptr;
        emit hideTip(marker);
    }
    hide();
}

void PlotTipWidget::paintEvent(QPaintEvent *event)
{
    // The frame and the white fill are both drawn at alpha 190 and cover the whole widget before
    // the labels paint over them.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(QColor(0, 0, 0, 190), 2));
    painter.setBrush(QColor(255, 255, 255, 190));
    painter.drawRect(0, 0, width(), height());
    painter.end();
    QWidget::paintEvent(event);
}
