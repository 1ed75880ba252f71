#pragma once
#include <QString>

// What differs between the SQL of the two backends, in one place.
class Dialect {
public:
    virtual ~Dialect() = default;
    // A table or column name as SQL text; every name from outside passes here.
    virtual QString quoteIdentifier(const QString& name) const = 0;
    // The hidden row key column that gives the physical order.
    virtual QString rowKeyColumn() const = 0;

    // The standard form both backends speak: double quotes, doubled inside.
    static QString doubleQuoted(const QString& name)
    {
        QString q = name;
        q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        return QLatin1Char('"') + q + QLatin1Char('"');
    }
};
