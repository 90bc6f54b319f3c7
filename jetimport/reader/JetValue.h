#pragma once
#include <QString>

namespace jet {

// The column types of a Jet table, as far as a reader needs to tell them apart.
enum class Type { Boolean, Byte, Integer, Long, Currency, Single, Double, DateTime, Text, Memo, Decimal, Other };

struct Column {
    QString name;
    Type type = Type::Other;
    int sizeBytes = 0;
};

// One stored value. Currency and Decimal are kept as exact decimal text
// ("1234.5678"), never as a binary fraction; Boolean is an Integer 0 or 1.
struct Value {
    enum class Kind { Null, Text, Integer, Real, Decimal };

    Kind kind = Kind::Null;
    QString text;      // Text, Decimal
    qint64 integer = 0; // Integer
    double real = 0;    // Real

    bool isNull() const { return kind == Kind::Null; }
    static Value null() { return {}; }
    static Value ofText(const QString& t) { Value v; v.kind = Kind::Text; v.text = t; return v; }
    static Value ofInteger(qint64 i) { Value v; v.kind = Kind::Integer; v.integer = i; return v; }
    static Value ofReal(double d) { Value v; v.kind = Kind::Real; v.real = d; return v; }
    static Value ofDecimal(const QString& t) { Value v; v.kind = Kind::Decimal; v.text = t; return v; }
};

// Exact decimal text of a Currency value held in ten-thousandths.
QString currencyText(qint64 tenThousandths);

// A Jet date-time as the wall-clock text "yyyy-MM-dd HH:mm:ss", whatever the
// local time zone. A null QString when the value is no date (years 100-9999).
QString dateTimeText(double days);

} // namespace jet
