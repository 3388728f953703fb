/*
 * Picks black or white text for a cell colour by comparing WCAG-style contrast ratios, computed
 * from the colour's relative luminance after blending it over a base.
 */
#include "textcontrast.h"

#include <cmath>

namespace {

// One sRGB channel (0..1) on the linear scale.
double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

} // namespace

QColor TextContrast::textColorOn(const QColor &background, const QColor &base)
{
    if (!background.isValid())
        return QColor();
    const QColor top = background.toRgb();
    const QColor ground = base.toRgb();
    const double alpha = top.alphaF();
    // Alpha 0 yields the base's channel, and alpha 1 the colour's own.
    auto channel = [alpha](double over, double under) { return linear(over * alpha + under * (1 - alpha)); };
    const double luminance = 0.2126 * channel(top.redF(), ground.redF())
        + 0.7152 * channel(top.greenF(), ground.greenF()) + 0.0722 * channel(top.blueF(), ground.blueF());
    // Contrast ratios (L1 + 0.05) / (L2 + 0.05) against black (L 0) and white (L 1).
    const double againstBlack = (luminance + 0.05) / 0.05;
    const double againstWhite = 1.05 / (luminance + 0.05);
    // Ties go to black, and black wins once luminance reaches about 0.179, where both ratios are
    // about 4.58.
    return againstBlack >= againstWhite ? QColor(Qt::black) : QColor(Qt::white);
}
