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
