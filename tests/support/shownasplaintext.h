#pragma once

#include <QString>
#include <QTextDocument>

// The text a reader sees for a tooltip or label text, rendered the way Qt renders it: as rich
// text when the format is automatic and Qt::mightBeRichText says so, else as it stands.
inline QString shownText(const QString &text, Qt::TextFormat format = Qt::AutoText)
{
    const bool rich = format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text));
    if (!rich)
        return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

// A name that turns bold and italic, and loses its ampersand, when taken for markup.
inline QString markupLikeName()
{
    return QStringLiteral("<b>ТЦ</b> <i>Юг</i> & Ко");
}
