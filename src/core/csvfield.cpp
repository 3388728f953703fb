#include "csvfield.h"

#include "textcodec.h"

namespace CsvField {

QString escape(const QString &text, Kind kind)
{
    // The files are in the code page: what it lacks is kept as a numeric reference, whose ";"
    // then quotes the field.
    QString field = TextCodec::withCharacterReferences(text);
    if (kind == Kind::FreeText && !field.isEmpty()) {
        const QChar first = field.at(0);
        if (first == QLatin1Char('=') || first == QLatin1Char('+') || first == QLatin1Char('-')
            || first == QLatin1Char('@') || first == QLatin1Char('\t')
            || first == QLatin1Char('\r'))
            field.prepend(QLatin1Char('\''));
    }
    const bool needsQuotes = field.contains(QLatin1Char(';')) || field.contains(QLatin1Char('"'))
                             || field.contains(QLatin1Char('\r'))
                             || field.contains(QLatin1Char('\n'));
    if (!needsQuotes)
        return field;
    field.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + field + QLatin1Char('"');
}

} // namespace CsvField
