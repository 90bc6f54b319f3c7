#pragma once
#include <QString>
#include <QVariant>
#include <vector>

namespace db {

// The rows of one query, read with the cursor operations the windows use.
// Values are typed: a null QVariant for NULL, qlonglong, double or QString.
class Recordset {
public:
    Recordset() = default;
    Recordset(int columns, std::vector<QVariant> cells);

    bool eof() const { return pos_ >= count_; }
    void moveNext() { if (pos_ < count_) ++pos_; }
    void moveFirst() { pos_ = 0; }
    void moveLast() { pos_ = count_ > 0 ? count_ - 1 : 0; }
    // Moves to row n (from 0); past the end means eof.
    void move(int n) { pos_ = n < 0 ? 0 : (n > count_ ? count_ : n); }
    int position() const { return pos_; }
    int recordCount() const { return count_; }
    int fieldCount() const { return columns_; }

    // Column i of the current row; an invalid QVariant at eof.
    QVariant field(int i) const;
    // The field as the text the windows show: "" for NULL, whole numbers
    // without a decimal point.
    QString text(int i) const;

private:
    int columns_ = 0;
    int count_ = 0;
    int pos_ = 0;
    std::vector<QVariant> cells_;
};

// The text form of a stored value, as every window shows it.
QString valueText(const QVariant& v);

} // namespace db
