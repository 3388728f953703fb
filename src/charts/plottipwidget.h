#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QTimer>
#include <QWidget>

class QLabel;
class QVBoxLayout;
class QwtPlotCurve;
class QwtPlotItem;
class QwtPlotMarker;
class Histogram;

// The framed title-and-message box in which the charts show a value. It can hide itself after a
// delay and remembers what it is pinned to; a mouse release on a pinned tip unpins and hides it.
class PlotTipWidget : public QWidget
{
    Q_OBJECT
public:
    explicit PlotTipWidget(QWidget *parent);

    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *msgLabel() const { return m_msgLabel; }
    QTimer *hideTimer() { return &m_timer; }

signals:
    // A pinned tip that carries a marker was unpinned by a mouse release.
    void hideTip(QwtPlotMarker *marker);

public slots:
    // Shows the tip next to pos (10 px right and below, or centred on it), flipped above or left
    // of the point where it would leave prect's bottom or right edge. msec > 0 hides it later.
    void showTip(QString titleStr, QString msgStr, QPoint pos, QRect prect,
                 QColor color = QColor(Qt::black), QColor colorMsg = QColor(Qt::black),
                 int msec = 0, bool isCenterPosition = false);

    bool isFixTip() const { return m_fixTip; }
    void setFixTip(bool enable, int index);
    void setFixTip(bool enable, QwtPlotCurve *curve, int curveIndex);
    void setFixTip(bool enable, Histogram *hist, int histIndex);
    void setFixTip(bool enable, QwtPlotItem *pie);
    void setFixTip(bool enable, int index, QwtPlotMarker *marker);

    QwtPlotCurve *fixCurvePtr() const { return m_fixCurve; }
    Histogram *fixHistogramPtr() const { return m_fixHistogram; }
    int fixIndex() const { return m_fixedIndex; }
    QwtPlotItem *fixPiePtr() const { return m_fixPie; }
    QwtPlotMarker *fixMarkerPtr() const { return m_fixMarker; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_titleLabel;
    QLabel *m_msgLabel;
    QTimer m_timer;
    QVBoxLayout *m_layout;
    bool m_fixTip = false;
    QwtPlotCurve *m_fixCurve = nullptr;
    Histogram *m_fixHistogram = nullptr;
    int m_fixedIndex = -1;
    QwtPlotItem *m_fixPie = nullptr;
    QwtPlotMarker *m_fixMarker = nullptr;
};
