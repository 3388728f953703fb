#pragma once

#include <QObject>

class QwtPlot;

// Mouse on a plot's canvas: hover, click and double click on its items.
// Minimal form: reports double clicks on the canvas only.
class CanvasPicker : public QObject
{
    Q_OBJECT
public:
    explicit CanvasPicker(QwtPlot *plot);

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void mouseDblClicked();

private:
    QwtPlot *m_plot = nullptr;
};
