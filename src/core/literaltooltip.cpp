#include "literaltooltip.h"

#include <QTextDocument>

namespace LiteralToolTip {

QString from(const QString &text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    QString html = text.toHtmlEscaped();
    html.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    // A leading tag keeps the escaped text rich, so its entities are read back as characters.
    return QStringLiteral("<p style=\"white-space:pre\">") + html + QStringLiteral("</p>");
}

} // namespace LiteralToolTip
