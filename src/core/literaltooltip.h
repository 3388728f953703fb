#pragma once

#include <QString>

// Tooltip text that shows a text from the data (a name, a comment, a folder) exactly as it is.
//
// Qt renders a tooltip as rich text whenever Qt::mightBeRichText says so, which turns a name
// such as "<b>Shop</b>" bold. Such a text is returned escaped inside a paragraph that keeps its
// line breaks and spaces; any other text is returned unchanged, since it is shown as it stands.
namespace LiteralToolTip {

QString from(const QString &text);

} // namespace LiteralToolTip
