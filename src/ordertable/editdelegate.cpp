/*
 * Implements the figure-column editor: createEditor gives a line edit that FigureValidator checks
 * at each keystroke, setEditorData fills it from the cell's display text, and setModelData turns
 * the entry into stored text through storedText before writing it to the model. The type fixed at
 * construction picks the same rule in the validator and in storedText.
 */
#include "editdelegate.h"

#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QValidator>

#include <limits>

namespace {

// Accepts, as the user types, only entries that can be stored: a number of checks up to the
// largest int the database takes, an amount with at most MaxAmountDigits digits before the
// separator, so that its cents survive the double it is stored in.
class FigureValidator : public QValidator
{
public:
    FigureValidator(int type, QObject *parent)
        : QValidator(parent)
        , m_type(type)
    {
    }

    State validate(QString &input, int &) const override
    {
        if (input.isEmpty())
            return Intermediate;
        static const QRegularExpression whole(QStringLiteral("^[0-9]+$"));
        static const QRegularExpression decimal(QStringLiteral("^([0-9]+)([.,][0-9]*)?$"));
        if (m_type == EditDelegate::WholeNumber) {
            if (!whole.match(input).hasMatch())
                return Invalid;
            bool fits = false;
            // Parsing as 64-bit unsigned means a run such as "99999999999" fails only the int
            // bound, while one too long even for 64 bits fails on fits; both give Invalid.
            const qulonglong value = input.toULongLong(&fits, 10);
            return fits && value <= qulonglong(std::numeric_limits<int>::max()) ? Acceptable
                                                                                 : Invalid;
        }
        const QRegularExpressionMatch match = decimal.match(input);
        if (!match.hasMatch())
            return Invalid;
        // Leading zeros are dropped before counting, so "0001234567890123" has 13 whole digits and
        // is accepted, while "12345678901234.5" has 14 and is rejected; the fraction's length is
        // not limited here.
        QString digits = match.captured(1);
        while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
            digits.remove(0, 1);
        return digits.size() <= EditDelegate::MaxAmountDigits ? Acceptable : Invalid;
    }

private:
    const int m_type;
};

} // namespace

EditDelegate::EditDelegate(int type, QObject *parent)
    : QItemDelegate(parent)
    , m_type(type)
{
}

QWidget *EditDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                    const QModelIndex &) const
{
    auto *editor = new QLineEdit(parent);
    editor->setValidator(new FigureValidator(m_type, editor));
    editor->setMaxLength(100);
    return editor;
}

void EditDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (!line)
        return;
    QString text = index.data(Qt::DisplayRole).toString();
    // Every '-' is stripped, so a cell showing "---" opens as an empty editor.
    text.remove(QLatin1Char('-'));
    line->setText(text);
}

QString EditDelegate::storedText(int type, const QString &entry)
{
    if (type == WholeNumber) {
        bool fits = false;
        entry.toInt(&fits, 10);
        // As typed ("007" stays "007"); the model sends its value.
        return fits ? entry : QString();
    }
    QString text = entry;
    // With the comma turned into a point and a trailing point given a zero, "12," reaches the C
    // locale parser as "12.0" and is stored as "12.00"; an empty entry is stored as "0.00".
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    if (text.endsWith(QLatin1Char('.')))
        text.append(QLatin1Char('0'));
    const double value = text.isEmpty() ? 0.0 : QLocale::c().toDouble(text);
    return QString::number(value, 'f', 2);
}

void EditDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                const QModelIndex &index) const
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (!line)
        return;
    const QString text = storedText(m_type, line->text());
    // An empty result leaves the model untouched, which only a whole-number entry can produce.
    if (!text.isEmpty())
        model->setData(index, text, Qt::EditRole);
}

void EditDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                        const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}
