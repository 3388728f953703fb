#pragma once

#include <QColor>

// The text colour that reads best on a cell colour: black on light colours, white on dark ones,
// whichever has the higher contrast against the colour's relative luminance. The table's name
// cells and the colour report's coloured cells use it, so both show a name alike.
namespace TextContrast {

// Black or white for a valid background; an invalid colour gives an invalid colour (no text
// colour of its own). A see-through background counts as painted over `base`, as the table
// paints its cells over its white ground.
QColor textColorOn(const QColor &background, const QColor &base = QColor(Qt::white));

} // namespace TextContrast
