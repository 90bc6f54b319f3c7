/*
 * Works out which fields of imported statement records hold the date, text and amount (or money
 * out and in), category and flags. roleOfName classifies one header cell by keywords, and
 * mappingFromHeader turns a record into a Mapping from those roles. findHeader tries early records
 * as headers, and inferColumns guesses from the data when none fits. guessSpendingNegative decides
 * whether spending appears as negative amounts. layoutKey names the layout as text, and toText and
 * fromText turn a Mapping into a line of text and back.
 */
#include "statements/Columns.h"
#include "statements/Fields.h"
#include <QHash>
#include <QMap>

namespace statements {

namespace {

bool hasAny(const QString& s, std::initializer_list<const char16_t*> parts) {
    for (const char16_t* p : parts)
        if (s.contains(QString::fromUtf16(p))) return true;
    return false;
}

QString cleanName(const QString& name) {
    // NFKC folds full-width letters, digits and brackets, and the ideographic space, to their
    // standard forms. Removing ' ' afterwards therefore drops both kinds of space.
    QString s = name.normalized(QString::NormalizationForm_KC);
    s.remove(QLatin1Char(' '));
    return s;
}

} // namespace

// The first matching test wins, so the order decides cases such as 入出金後残高 being Balance rather
// than Amount. 計算対象 and 振替 count only as whole names.
ColumnRole roleOfName(const QString& raw) {
    const QString s = cleanName(raw);
    if (s.isEmpty()) return ColumnRole::None;
    if (hasAny(s, {u"残高"})) return ColumnRole::Balance;
    if (s == QStringLiteral("計算対象")) return ColumnRole::Included;
    if (s == QStringLiteral("振替")) return ColumnRole::Transfer;
    if (hasAny(s, {u"カテゴリ"})) return ColumnRole::Category;
    // Dates are tested before money in and out, so a name such as 入金日, which ends in 日, is a Date
    // and not an In column.
    if (hasAny(s, {u"日付", u"年月日"}) || s.endsWith(u'日') || hasAny(s, {u"日/", u"日付"})) return ColumnRole::Date;
    // 入出金額 is one signed column; 入金 and 出金 alone are two.
    if (hasAny(s, {u"入出金", u"出入金"})) return ColumnRole::Amount;
    if (hasAny(s, {u"入金", u"預入", u"預け入", u"預かり", u"お預", u"受取"})) return ColumnRole::In;
    if (hasAny(s, {u"出金", u"引出", u"引き出", u"お支払", u"払出"})) return ColumnRole::Out;
    // After folding, full-width （円） matches the ASCII "(円)".
    if (hasAny(s, {u"金額", u"利用額", u"支払額", u"支払い額", u"ご利用額", u"(円)"}) || s == QStringLiteral("額"))
        return ColumnRole::Amount;
    if (hasAny(s, {u"摘要", u"内容", u"店名", u"商品名", u"利用先", u"取引先", u"支払先", u"用途", u"明細", u"品名"}))
        return ColumnRole::Text;
    return ColumnRole::None;
}

// Each cell's role is taken once, and the first column wins for each role except date, included
// and transfer. A header fails with no date, or with neither an amount nor a money-out column.
std::optional<Mapping> mappingFromHeader(const QStringList& header) {
    Mapping m;
    int firstAmount = -1, preferredAmount = -1, memo = -1;
    for (int i = 0; i < header.size(); ++i) {
        const QString name = cleanName(header[i]);
        switch (roleOfName(name)) {
        case ColumnRole::Date:
            // The day of use over the day of payment, where a card has both.
            if (m.date < 0 || (hasAny(name, {u"利用", u"取引"}) && !hasAny(cleanName(header[m.date]), {u"利用", u"取引"})))
                m.date = i;
            break;
        case ColumnRole::Text:
            if (m.text < 0) m.text = i;
            break;
        case ColumnRole::Amount:
            if (firstAmount < 0) firstAmount = i;
            // Among amount columns, one naming 利用 or 入出金 is preferred; for example, 利用金額 wins over
            // an earlier 支払金額.
            if (preferredAmount < 0 && hasAny(name, {u"利用", u"入出金", u"出入金"})) preferredAmount = i;
            break;
        case ColumnRole::Out:
            if (m.out < 0) m.out = i;
            break;
        case ColumnRole::In:
            if (m.in < 0) m.in = i;
            break;
        case ColumnRole::Category:
            if (m.category < 0) m.category = i;
            break;
        case ColumnRole::Included:
            m.included = i;
            break;
        case ColumnRole::Transfer:
            m.transfer = i;
            break;
        case ColumnRole::Balance:
        case ColumnRole::None:
            // Balance and unknown columns may still serve as a memo, which stands in for the text
            // column only when no text column is found.
            if (memo < 0 && hasAny(name, {u"メモ", u"備考"})) memo = i;
            break;
        }
    }
    // 支払い金額 beside 預かり金額: the amount column is the money out.
    if (m.in >= 0 && m.out < 0 && firstAmount >= 0) m.out = firstAmount;
    if (m.out >= 0 && m.in >= 0) {
        // Two columns: money out and money in.
    } else if (firstAmount >= 0 || m.out >= 0) {
        // One column: a spending column (お支払金額) counts as the amount.
        m.amount = preferredAmount >= 0 ? preferredAmount : firstAmount >= 0 ? firstAmount : m.out;
        m.out = m.in = -1;
    } else {
        // A deposit column alone, with no amount or out column, is not taken as a header.
        return std::nullopt;
    }
    if (m.date < 0) return std::nullopt;
    if (m.text < 0) m.text = memo;
    return m;
}

std::optional<Mapping> findHeader(const QList<Record>& records) {
    // Only the first 50 records are tried, and the first one that maps is recorded as the header.
    for (int r = 0; r < records.size() && r < 50; ++r) {
        if (auto m = mappingFromHeader(records[r].fields)) {
            m->headerRecord = r;
            return m;
        }
    }
    return std::nullopt;
}

std::optional<Mapping> inferColumns(const QList<Record>& records) {
    // The most common width among records that hold a date somewhere.
    QMap<int, int> widths;
    const int sample = int(qMin<qsizetype>(records.size(), 200));
    for (int r = 0; r < sample; ++r) {
        for (const QString& f : records[r].fields)
            if (readDate(f).kind == DateField::Kind::Valid) {
                ++widths[int(records[r].fields.size())];
                break;
            }
    }
    if (widths.isEmpty()) return std::nullopt;
    int width = 0, best = 0;
    for (auto it = widths.begin(); it != widths.end(); ++it)
        if (it.value() > best) { best = it.value(); width = it.key(); }

    QList<int> dates(width), amounts(width), texts(width);
    int rows = 0;
    for (int r = 0; r < sample; ++r) {
        const QStringList& f = records[r].fields;
        if (f.size() != width) continue;
        ++rows;
        for (int i = 0; i < width; ++i) {
            const QString v = f[i].trimmed();
            if (v.isEmpty()) continue;
            if (readDate(v).kind == DateField::Kind::Valid) ++dates[i];
            else if (readAmount(v)) ++amounts[i];
            else ++texts[i];
        }
    }
    Mapping m;
    for (int i = 0; i < width; ++i)
        if (dates[i] * 2 > rows && m.date < 0) m.date = i;
    if (m.date < 0) return std::nullopt;
    // Text: beside the date, else the first text column.
    for (int i : {m.date + 1, m.date - 1})
        if (i >= 0 && i < width && texts[i] * 2 > rows) { m.text = i; break; }
    for (int i = 0; i < width && m.text < 0; ++i)
        if (i != m.date && texts[i] * 2 > rows) m.text = i;
    // The amount is searched only to the right of the date, skipping the text column, and is again
    // a majority column.
    for (int i = m.date + 1; i < width && m.amount < 0; ++i)
        if (i != m.text && amounts[i] * 2 > rows) m.amount = i;
    if (m.amount < 0) return std::nullopt;
    return m;
}

bool guessSpendingNegative(const QList<Record>& records, const Mapping& m) {
    if (m.amount < 0) return false;
    int negative = 0, positive = 0;
    const int start = m.headerRecord + 1;
    // Counting starts just past the header record and covers at most 2000 records. Short rows,
    // rows without a valid date and zero amounts are skipped, and a tie gives false.
    for (int r = start; r < records.size() && r < start + 2000; ++r) {
        const QStringList& f = records[r].fields;
        if (m.amount >= f.size() || m.date >= f.size() || readDate(f[m.date]).kind != DateField::Kind::Valid) continue;
        if (auto a = readAmount(f[m.amount]); a && !isZero(*a)) (isNegative(*a) ? negative : positive)++;
    }
    return negative > positive;
}

QString layoutKey(const QList<Record>& records, const Mapping& m) {
    if (m.headerRecord >= 0 && m.headerRecord < records.size()) {
        QStringList cells;
        for (const QString& f : records[m.headerRecord].fields) cells << f.trimmed();
        return QStringLiteral("見出し:") + cells.join(QLatin1Char('\t'));
    }
    // The first record's shape: D a date, A an amount, T a text, - empty.
    QString shape;
    int width = 0;
    if (!records.isEmpty()) {
        for (const QString& f : records.first().fields) {
            const QString v = f.trimmed();
            shape += v.isEmpty() ? QLatin1Char('-')
                     : readDate(v).kind == DateField::Kind::Valid ? QLatin1Char('D')
                     : readAmount(v) ? QLatin1Char('A') : QLatin1Char('T');
        }
        // For example, a first record of date, text, amount and empty, with the widest record
        // having 5 fields, gives 列数:5:DTA-. With no records the key is 列数:0:.
        for (const Record& r : records) width = qMax(width, int(r.fields.size()));
    }
    return QStringLiteral("列数:%1:%2").arg(width).arg(shape);
}

QString Mapping::toText() const {
    return QStringLiteral("1 %1 %2 %3 %4 %5 %6 %7 %8 %9 %10")
        .arg(headerRecord).arg(date).arg(text).arg(amount).arg(out).arg(in).arg(category).arg(included)
        .arg(transfer).arg(spendingNegative ? 1 : 0);
}

std::optional<Mapping> Mapping::fromText(const QString& text) {
    const QStringList p = text.split(QLatin1Char(' '));
    // The text must hold exactly eleven space-separated parts starting with 1. Each of the ten
    // numbers must be an integer from -1 to 10000.
    if (p.size() != 11 || p[0] != QLatin1String("1")) return std::nullopt;
    int v[10];
    for (int i = 0; i < 10; ++i) {
        bool ok = false;
        v[i] = p[i + 1].toInt(&ok);
        if (!ok || v[i] < -1 || v[i] > 10000) return std::nullopt;
    }
    // The values go in the order toText writes them. Only a final 1 means spending is negative;
    // any other allowed number means it is not.
    Mapping m{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9] == 1};
    if (!m.usable()) return std::nullopt;
    return m;
}

} // namespace statements
