#pragma once

#include <qwt_panner.h>

class QwtPlotCanvas;

// Horizontal drag of the line graph's canvas picture. The drag is a visual effect only:
// moveCanvas ignores the distance, so the plot stays as it was.
class PlotPanner : public QwtPanner
{
    Q_OBJECT
public:
    explicit PlotPanner(QWidget *canvas);

    QwtPlotCanvas *canvas();
    const QwtPlotCanvas *canvas() const;

protected:
    QBitmap contentsMask() const override;

protected slots:
    virtual void moveCanvas(int dx, int dy);
};
