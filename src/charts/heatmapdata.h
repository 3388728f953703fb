#pragma once

#include <QVector>

#include <qwt_color_map.h>
#include <qwt_raster_data.h>

// Fixed colour scale of the heat map, from blue for low values to red for high ones. Used for
// the raster and for the colour bar of the left axis.
class ColorMap : public QwtLinearColorMap
{
public:
    ColorMap();
    ~ColorMap() override;
};

// Raster of the heat map: an Akima curve through the points (i, value i) that depends on x only,
// so the map is one band whose colour changes smoothly from bin to bin. The y and z intervals are
// both [min(0, smallest value), max(20, largest value)].
//
// Built whole in the constructor and never changed: Qwt may call value() from several render
// threads at once. x outside [0, n - 1] is held at the nearest end; no values give 0, one value
// the constant, two the straight line between them.
class SpectrogramData : public QwtRasterData
{
public:
    explicit SpectrogramData(QVector<double> values);
    ~SpectrogramData() override;

    double value(double x, double y) const override;

    int pointCount() const { return m_pointCount; }
    // The spline's slope at each point (empty below three points).
    QVector<double> tangents() const;

private:
    double evaluate(double x) const;

    double *m_xValues = nullptr;
    double *m_yValues = nullptr;
    double *m_tangents = nullptr;
    double *m_slopes = nullptr;
    int m_pointCount = 0;
};
