#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

// One database statement: its text with positional "?" placeholders and the values bound to
// them in order. Only fixed table and column names are ever written into the text itself;
// every value (ids, names, time keys, counts, comments) travels in `values`.
struct SqlStatement
{
    SqlStatement() = default;
    SqlStatement(const QString &statementText, const QVariantList &boundValues = QVariantList())
        : text(statementText), values(boundValues) {}

    bool isNull() const { return text.isEmpty(); }

    QString text;
    QVariantList values;
};

using SqlStatementList = QList<SqlStatement>;

// Ids travel as decimal text and are bound as integers; anything else is bound as it came
// (and so matches no integer key).
inline QVariant sqlIdValue(const QString &id)
{
    bool ok = false;
    const qlonglong number = id.toLongLong(&ok);
    return ok ? QVariant(number) : QVariant(id);
}

// Texts are bound as they are, but never as NULL: a null QString would bind as NULL, which the
// NOT NULL text columns refuse. An empty text stays an empty text.
inline QVariant sqlTextValue(const QString &text)
{
    return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
}
