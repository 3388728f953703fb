/*
 * Code page 1251 conversions go through one codec found on first use, alongside an escaper that
 * turns characters outside the code page into numeric references. The set of characters the code
 * page holds is built once, by decoding each byte from 0x80 to 0xFF with that same codec.
 */
#include "textcodec.h"

#include <QSet>
#include <QTextCodec>

QTextCodec *TextCodec::cp1251()
{
    // The lambda runs once, on the first call; later calls return the stored pointer.
    static QTextCodec *const codec = [] {
        QTextCodec *found = QTextCodec::codecForName("windows-1251");
        if (!found)
            found = QTextCodec::codecForName("CP1251");
        if (!found) {
            qWarning("The windows-1251 text codec is not available; using UTF-8");
            found = QTextCodec::codecForName("UTF-8");
        }
        return found;
    }();
    return codec;
}

QString TextCodec::fromCp1251(const QByteArray &bytes)
{
    return cp1251()->toUnicode(bytes);
}

QByteArray TextCodec::toCp1251(const QString &text)
{
    return cp1251()->fromUnicode(text);
}

namespace {

// The characters above ASCII that the code page holds.
const QSet<ushort> &cp1251Characters()
{
    static const QSet<ushort> characters = [] {
        QSet<ushort> found;
        for (int byte = 0x80; byte <= 0xFF; ++byte) {
            const QString decoded = TextCodec::fromCp1251(QByteArray(1, char(byte)));
            // A byte the codec cannot map decodes to U+FFFD and is left out of the set.
            if (decoded.size() == 1 && decoded.at(0) != QChar::ReplacementCharacter)
                found.insert(decoded.at(0).unicode());
        }
        return found;
    }();
    return characters;
}

bool inCp1251(ushort unit)
{
    return unit < 0x80 || cp1251Characters().contains(unit);
}

} // namespace

QString TextCodec::withCharacterReferences(const QString &text)
{
    int i = 0;
    // Text wholly inside the code page is returned unchanged, without building a new string.
    while (i < text.size() && inCp1251(text.at(i).unicode()))
        ++i;
    if (i == text.size())
        return text;
    QString result = text.left(i);
    result.reserve(text.size() + 16);
    for (; i < text.size(); ++i) {
        const QChar unit = text.at(i);
        if (inCp1251(unit.unicode())) {
            result += unit;
            continue;
        }
        uint code = unit.unicode();
        // A high and low surrogate pair is one character: U+D83D U+DE00 is U+1F600 and gives
        // &#128512;.
        if (unit.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            code = QChar::surrogateToUcs4(unit, text.at(++i));
        else if (unit.isSurrogate())
            code = QChar::ReplacementCharacter;
        result += QStringLiteral("&#") + QString::number(code) + QLatin1Char(';');
    }
    return result;
}
