#include "editdelegate.h"

#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

EditDelegate::EditDelegate(int type, QObject *parent)
    : QItemDelegate(parent)
    , m_type(type)
{
}

QWidget *EditDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                    const QModelIndex &) const
{
    auto *editor = new QLineEdit(parent);
    const QString pattern = m_type == WholeNumber ? QStringLiteral("[0-9]+")
                                                  : QStringLiteral("[0-9]+(\\.|\\,)?[0-9]*");
    editor->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), editor));
    editor->setMaxLength(100);
    return editor;
}

void EditDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (!line)
        return;
    QString text = index.data(Qt::DisplayRole).toString();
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
    if (!text.isEmpty())
        model->setData(index, text, Qt::EditRole);
}

void EditDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                        const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}
