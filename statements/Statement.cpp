/*
 * Reads a statement from bytes or a file into transactions. readRecords decodes and splits the
 * text. findColumns then picks a mapping from a remembered layout, a header found by name, or
 * columns inferred from content, and records the key the mapping is stored under. readRows applies
 * the mapping record by record: readRow either fills a Row or names why the record is skipped.
 * readRows can be rerun after the user changes s.mapping, because it clears rows and skipped
 * first.
 */
#include "statements/Statement.h"
#include "statements/Fields.h"
#include <QFile>

namespace statements {

namespace {

bool blank(const QStringList& fields) {
    for (const QString& f : fields)
        if (!f.trimmed().isEmpty()) return false;
    return true;
}

bool containsAny(const QStringList& fields, const QStringList& parts) {
    for (const QString& f : fields)
        for (const QString& p : parts)
            if (f.contains(p)) return true;
    return false;
}

const QStringList kTotalWords = {QStringLiteral("合計"), QStringLiteral("総計"), QStringLiteral("小計")};
const QStringList kHolderWords = {QStringLiteral("様")};

QString cell(const QStringList& f, int i) { return i >= 0 && i < f.size() ? f[i].trimmed() : QString(); }

// Why a record is not a transaction, or nothing when it is one (then row is filled).
std::optional<QString> readRow(const QStringList& f, const Mapping& m, Row& row) {
    if (blank(f)) return QStringLiteral("空行");
    // Any field containing a total word skips the record, even when it is only part of a
    // description.
    if (containsAny(f, kTotalWords)) return QStringLiteral("合計の行");
    // needed is the highest index among the date and amount columns. A record with no more fields
    // than that lacks a required column. Text and category fall back to empty through cell.
    const int needed = qMax(qMax(m.date, m.amount), qMax(m.out, m.in));
    const DateField date = readDate(cell(f, m.date));
    if (date.kind != DateField::Kind::Valid) {
        // A header has a name, not a date, where the dates are.
        if (mappingFromHeader(f)) return QStringLiteral("見出しの繰り返し");
        if (containsAny(f, kHolderWords)) return QStringLiteral("名義の行");
        if (f.size() <= needed) return QStringLiteral("列が足りません（%1列）").arg(f.size());
        if (date.kind == DateField::Kind::Invalid) return QStringLiteral("日付が正しくありません（%1）").arg(cell(f, m.date));
        if (date.kind == DateField::Kind::NotADate) return QStringLiteral("日付が読めません（%1）").arg(cell(f, m.date));
        // No date: a row of amounts alone is a total.
        bool onlyAmounts = true;
        for (const QString& v : f)
            if (!v.trimmed().isEmpty() && !readAmount(v)) onlyAmounts = false;
        return onlyAmounts ? QStringLiteral("金額だけの行（合計）") : QStringLiteral("日付がありません");
    }
    if (f.size() <= needed) return QStringLiteral("列が足りません（%1列）").arg(f.size());

    row.checked = true;
    row.why.clear();
    if (m.amount >= 0) {
        const QString raw = cell(f, m.amount);
        if (raw.isEmpty()) return QStringLiteral("金額がありません");
        const std::optional<QString> a = readAmount(raw);
        if (!a) return QStringLiteral("金額が読めません（%1）").arg(raw);
        // With spendingNegative, -1,200 becomes 1200 and stays checked. A positive 500 becomes
        // -500 and starts unchecked as money in.
        row.amount = m.spendingNegative ? negated(*a) : *a;
        if (m.spendingNegative && !isNegative(*a)) {
            row.checked = false;
            row.why = QStringLiteral("入金");
        }
    } else {
        const QString rawOut = cell(f, m.out), rawIn = cell(f, m.in);
        // An empty side counts as "0". If both sides are empty, the amount becomes zero and is
        // skipped below.
        const std::optional<QString> out = rawOut.isEmpty() ? std::optional<QString>(QStringLiteral("0")) : readAmount(rawOut);
        const std::optional<QString> in = rawIn.isEmpty() ? std::optional<QString>(QStringLiteral("0")) : readAmount(rawIn);
        if (!out) return QStringLiteral("金額が読めません（%1）").arg(rawOut);
        if (!in) return QStringLiteral("金額が読めません（%1）").arg(rawIn);
        // Money out wins when both sides are filled. Only an empty or zero out side makes the row
        // money in.
        if (!isZero(*out)) {
            row.amount = *out;
        } else {
            row.amount = negated(*in);
            row.checked = false;
            row.why = QStringLiteral("入金");
        }
    }
    // A zero amount is skipped in both layouts.
    if (isZero(row.amount)) return QStringLiteral("金額がありません");
    row.date = date.date.toString(QStringLiteral("yyyyMMdd"));
    row.text = storedText(cell(f, m.text));
    row.category = m.category >= 0 ? storedText(cell(f, m.category)) : QString();
    if (m.included >= 0 && cell(f, m.included) == QLatin1String("0")) {
        row.checked = false;
        row.why = QStringLiteral("計算対象外");
    }
    // Checked after 計算対象, so a row that is both shows 振替 as its reason.
    if (m.transfer >= 0 && cell(f, m.transfer) == QLatin1String("1")) {
        row.checked = false;
        row.why = QStringLiteral("振替");
    }
    return std::nullopt;
}

} // namespace

std::optional<ReadError> readRecords(const QByteArray& bytes, Statement& out) {
    DecodedText decoded;
    if (auto e = decodeStatement(bytes, decoded)) return e;
    out.encoding = decoded.encoding;
    out.records.clear();
    if (auto e = splitRecords(decoded.text, out.records)) {
        // Records are cleared on a split error so no partial list is left behind.
        out.records.clear();
        return e;
    }
    return std::nullopt;
}

std::optional<ReadError> findColumns(Statement& s, const MappingLookup& remembered) {
    if (remembered) {
        // Tries "no header" (r = -1) first, then each of the first 50 records as the header. The
        // first key the ledger knows wins. A remembered mapping keeps its own spendingNegative
        // instead of having it guessed again.
        for (int r = -1; r < s.records.size() && r < 50; ++r) {
            Mapping probe;
            probe.headerRecord = r;
            const QString key = layoutKey(s.records, probe);
            if (std::optional<Mapping> m = remembered(key)) {
                m->headerRecord = r;
                s.mapping = *m;
                s.source = MappingSource::Remembered;
                s.key = key;
                readRows(s);
                return std::nullopt;
            }
        }
    }
    if (std::optional<Mapping> m = findHeader(s.records)) {
        s.mapping = *m;
        s.source = MappingSource::Header;
    } else if (std::optional<Mapping> g = inferColumns(s.records)) {
        s.mapping = *g;
        s.source = MappingSource::Inferred;
    } else {
        // On failure the key is that of a headerless layout, so a mapping the user then picks can
        // be remembered under it.
        s.mapping = Mapping{};
        s.key = layoutKey(s.records, s.mapping);
        s.rows.clear();
        s.skipped.clear();
        return ReadError{QStringLiteral("日付と金額の列が見つかりません。見出しの行と列を選んでください。"), 0};
    }
    // Guessed only for a header-found or inferred mapping, and before the key is taken.
    s.mapping.spendingNegative = guessSpendingNegative(s.records, s.mapping);
    s.key = layoutKey(s.records, s.mapping);
    readRows(s);
    return std::nullopt;
}

void readRows(Statement& s) {
    s.rows.clear();
    s.skipped.clear();
    const Mapping& m = s.mapping;
    for (int r = 0; r < s.records.size(); ++r) {
        const Record& rec = s.records[r];
        if (r == m.headerRecord) continue;
        // When headerRecord is -1, no record lies before it and none is skipped here.
        if (r < m.headerRecord) {
            s.skipped << Skipped{rec.line, blank(rec.fields) ? QStringLiteral("空行") : QStringLiteral("見出しより前の行")};
            continue;
        }
        Row row;
        row.line = rec.line;
        if (std::optional<QString> why = readRow(rec.fields, m, row)) s.skipped << Skipped{rec.line, *why};
        else s.rows << row;
    }
}

std::optional<ReadError> readStatement(const QByteArray& bytes, Statement& out, const MappingLookup& remembered) {
    if (auto e = readRecords(bytes, out)) return e;
    return findColumns(out, remembered);
}

std::optional<ReadError> readFileBytes(const QString& path, QByteArray& out) {
    const ReadError tooLarge{
        QStringLiteral("ファイルが大きすぎます。読み込めるのは %1 MB までです。").arg(kMaxFileBytes / (1024 * 1024)), 0};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return ReadError{QStringLiteral("ファイルを開けません（%1）。").arg(f.errorString()), 0};
    // The size is checked before reading. The read is still capped at one byte over the limit, so
    // a file that reports a smaller size than it has is also refused.
    if (f.size() > kMaxFileBytes) return tooLarge;
    out = f.read(kMaxFileBytes + 1);
    if (f.error() != QFileDevice::NoError)
        return ReadError{QStringLiteral("ファイルを読めません（%1）。").arg(f.errorString()), 0};
    if (out.size() > kMaxFileBytes) return tooLarge;
    return std::nullopt;
}

std::optional<ReadError> readStatementFile(const QString& path, Statement& out, const MappingLookup& remembered) {
    QByteArray bytes;
    if (auto e = readFileBytes(path, bytes)) return e;
    return readStatement(bytes, out, remembered);
}

} // namespace statements

namespace statements {

// Prints rows first and skipped records after, not in file order.
QString listing(const Statement& s) {
    QString out;
    for (const Row& r : s.rows)
        out += QStringLiteral("%1\t%2\t%3\t%4\n").arg(r.date, r.text, r.amount, r.checked ? QStringLiteral("1") : QStringLiteral("0"));
    for (const Skipped& k : s.skipped) out += QStringLiteral("#%1\t%2\n").arg(k.line).arg(k.reason);
    return out;
}

} // namespace statements
