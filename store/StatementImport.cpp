/*
 * Matches the lines of a bank or card statement against a tab's entries and earlier imports,
 * suggests categories for them, and registers the chosen lines. matchStatement first numbers
 * identical lines with occurrences, then looks up 取込明細 rows keyed by date, amount, text and that
 * number. It then pairs each remaining line with an unused entry of equal amount within the day
 * window, nearest date first. suggestCategories folds texts with comparableText and scores them by
 * shared character pairs, the measure textSimilarity also uses. registerImportLines records each
 * line's occurrence with its entry in one transaction, so later matching finds it only if that
 * number came from occurrences over the same statement.
 */
#include "store/StatementImport.h"
#include "platform/db/Connection.h"
#include "platform/db/Rows.h"
#include "platform/db/Transaction.h"
#include "store/History.h"
#include "store/Amount.h"
#include "store/Registration.h"
#include "store/Sql.h"
#include <QDate>
#include <QSet>
#include <algorithm>

namespace store {

namespace {

// The statements of statement import live here, beside the tables they use.
const QString kSelectTableExists =
    QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? ;");
// A period's entries of a tab, read from the (タブ, 日付, ID, カテゴリ, 用途, 金額) index.
const QString kSelectEntriesBetween = QStringLiteral(
    "SELECT ID,日付,カテゴリ,用途,金額 FROM データ WHERE タブ = ? AND 日付 >= ? AND 日付 <= ? ;");
const QString kSelectImportedBetween = QStringLiteral(
    "SELECT 日付,金額,内容,番号,データID FROM 取込明細 WHERE タブ = ? AND 書式 = ? AND 日付 >= ? AND 日付 <= ? ;");
const QString kInsertImported = QStringLiteral(
    "INSERT INTO 取込明細 (タブ,書式,日付,金額,内容,番号,データID) VALUES(?,?,?,?,?,?,?) ;");
const QString kSelectMapping = QStringLiteral("SELECT 設定 FROM 明細書式 WHERE 鍵 = ? ;");
const QString kSaveMapping = QStringLiteral("INSERT OR REPLACE INTO 明細書式 (鍵,設定) VALUES(?,?) ;");
const QString kSelectTabPurposes =
    QStringLiteral("SELECT カテゴリ名称,用途名称,コード FROM 用途 WHERE タブ名称 = ? ;");

// Read-only paths use this to skip tables that ensureStatementTables has not created yet.
bool tableExists(db::Connection& c, const QString& name) {
    return !c.query(kSelectTableExists, {name}).eof();
}

// A day number for a YYYYMMDD text; an impossible day (the 31st of February,
// stored as chosen) counts on from its month's first.
std::optional<qint64> dayNumber(const QString& date) {
    if (date.size() != 8) return std::nullopt;
    bool okY = false, okM = false, okD = false;
    const int y = date.left(4).toInt(&okY), m = date.mid(4, 2).toInt(&okM), d = date.mid(6, 2).toInt(&okD);
    // Only month 1–12 and day 1–31 are checked, so "20240231" passes and becomes the Julian day of
    // 1 February 2024 plus 30, which is 2 March 2024.
    if (!okY || !okM || !okD || m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
    return QDate(y, m, 1).toJulianDay() + d - 1;
}

// YYYYMMDD text sorts in date order, so these bounds work as plain text comparisons in SQL.
QString dayText(qint64 day) { return QDate::fromJulianDay(day).toString(QStringLiteral("yyyyMMdd")); }

// A stored amount as the plain decimal text statement lines carry.
QString amountText(const QVariant& v) {
    // Numbers are written the way a statement line's amount is written, so they compare as text:
    // 1500.0 gives "1500.000000", then "1500"; 12.5 gives "12.5"; -0.0000001 rounds to
    // "-0.000000", then "-0", then "0".
    if (v.typeId() == QMetaType::LongLong) return QString::number(v.toLongLong());
    if (v.typeId() == QMetaType::Double) {
        QString s = QString::number(v.toDouble(), 'f', 6);
        while (s.endsWith(QLatin1Char('0'))) s.chop(1);
        if (s.endsWith(QLatin1Char('.'))) s.chop(1);
        return s == QLatin1String("-0") ? QStringLiteral("0") : s;
    }
    // If normaliseAmount yields nothing, the raw text is kept.
    return normaliseAmount(v.toString()).value_or(v.toString());
}

// The fields are joined with the 0x1f control character, so "ab"+"c" and "a"+"bc" give different
// keys as long as no field holds it.
QString lineKey(const QString& date, const QString& amount, const QString& text, int occurrence) {
    return date + QLatin1Char('\x1f') + amount + QLatin1Char('\x1f') + text + QLatin1Char('\x1f') +
           QString::number(occurrence);
}

// Returns the sorted distinct two-character pieces of s: "abab" gives {ab, ba}, a single character
// gives itself, and an empty text gives nothing.
QList<QString> pairsOf(const QString& s) {
    QList<QString> out;
    if (s.size() == 1) out << s;
    for (qsizetype i = 0; i + 1 < s.size(); ++i) out << s.mid(i, 2);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

} // namespace

QList<int> occurrences(const QList<StatementLine>& lines) {
    QHash<QString, int> seen;
    QList<int> out;
    out.reserve(lines.size());
    // seen[...]++ returns the count before it rises, so three identical lines get 0, 1, 2. The
    // key's own occurrence part is fixed at 0 and only groups the lines.
    for (const StatementLine& l : lines) out << seen[lineKey(l.date, l.amount, l.text, 0)]++;
    return out;
}

QString comparableText(const QString& text) {
    const QString s = text.normalized(QString::NormalizationForm_KC).toCaseFolded();
    QString out;
    out.reserve(s.size());
    for (QChar ch : s) {
        if (ch.isSpace()) continue;
        const char16_t u = ch.unicode();
        // Hiragana U+3041–U+3096 and their katakana are 0x60 apart, so あ (U+3042) becomes ア
        // (U+30A2).
        out += (u >= 0x3041 && u <= 0x3096) ? QChar(char16_t(u + 0x60)) : ch;
    }
    return out;
}

double textSimilarity(const QString& a, const QString& b) {
    // Both texts being empty still gives 0, so empty purposes never count as alike.
    if (a.isEmpty() || b.isEmpty()) return 0;
    if (a == b) return 1;
    const QList<QString> pa = pairsOf(a), pb = pairsOf(b);
    int shared = 0;
    // Both lists are sorted and distinct, so one merge walk counts the shared pairs.
    for (qsizetype i = 0, j = 0; i < pa.size() && j < pb.size();) {
        if (pa[i] == pb[j]) { ++shared; ++i; ++j; }
        else if (pa[i] < pb[j]) ++i;
        else ++j;
    }
    // For "abc" and "abd", {ab,bc} and {ab,bd} share 1, giving 2·1/4 = 0.5.
    return 2.0 * shared / double(pa.size() + pb.size());
}

QList<LineMatch> matchStatement(db::Connection& c, const QString& tab, const QString& layout,
                                const QList<StatementLine>& lines, int days) {
    // Every line starts as New and only changes when a stage below claims it.
    QList<LineMatch> out(lines.size());
    if (lines.isEmpty()) return out;
    const QList<int> occ = occurrences(lines);
    QList<qint64> lineDay(lines.size(), 0);
    qint64 first = std::numeric_limits<qint64>::max(), last = std::numeric_limits<qint64>::min();
    for (int i = 0; i < lines.size(); ++i) {
        const std::optional<qint64> d = dayNumber(lines[i].date);
        // A day of 0 marks a date that did not parse. Such lines take no part in the period and
        // are never matched to an entry below.
        lineDay[i] = d.value_or(0);
        if (d) { first = qMin(first, *d); last = qMax(last, *d); }
    }
    // If no date parsed, every line stays New.
    if (first > last) return out;

    // Lines imported before, and the entries they became.
    QSet<qint64> takenEntries;
    if (tableExists(c, QStringLiteral("取込明細"))) {
        QHash<QString, qint64> imported;
        db::Rows rows(c, kSelectImportedBetween, {tab, layout, dayText(first), dayText(last)});
        while (rows.next())
            imported.insert(lineKey(rows.text(0), rows.text(1), rows.text(2), int(rows.integer(3))), rows.integer(4));
        for (int i = 0; i < lines.size(); ++i) {
            // A line's own occurrence must match, so the second of two identical lines is Imported
            // only if two were imported before.
            auto it = imported.constFind(lineKey(lines[i].date, lines[i].amount, lines[i].text, occ[i]));
            if (it == imported.constEnd()) continue;
            out[i].state = LineState::Imported;
            out[i].entryId = it.value();
            // Entries that earlier imports produced cannot be matched again below.
            takenEntries.insert(it.value());
        }
    }

    // Entries of the period by amount.
    struct Entry { qint64 id; qint64 day; QString date, category, purpose; };
    QHash<QString, QList<Entry>> byAmount;
    // Only the amounts of lines still New decide which entries are kept.
    QSet<QString> amounts;
    for (int i = 0; i < lines.size(); ++i)
        if (out[i].state == LineState::New) amounts.insert(lines[i].amount);
    {
        // The window is widened by days on both sides, so entries just outside the statement's
        // span can still match.
        db::Rows rows(c, kSelectEntriesBetween, {tab, dayText(first - days), dayText(last + days)});
        while (rows.next()) {
            // Stored amounts are turned into statement-style text so that a stored 1500.0 matches
            // the line amount "1500".
            const QString amount = amountText(rows.value(4));
            if (!amounts.contains(amount)) continue;
            const qint64 id = rows.integer(0);
            if (takenEntries.contains(id)) continue;
            const QString date = rows.text(1);
            const std::optional<qint64> day = dayNumber(date);
            if (!day) continue;
            byAmount[amount].append(Entry{id, *day, date, rows.text(2), rows.text(3)});
        }
    }

    // byAmount is not changed after it is filled, so these pointers into its lists stay valid.
    // entry is a dense index into entryUsed.
    struct Pair { qint64 distance; double similarity; int line; int entry; const Entry* e; };
    QList<Pair> pairs;
    QHash<qint64, int> entryIndex;
    for (int i = 0; i < lines.size(); ++i) {
        if (out[i].state != LineState::New || lineDay[i] == 0) continue;
        auto it = byAmount.constFind(lines[i].amount);
        if (it == byAmount.constEnd()) continue;
        const QString text = comparableText(lines[i].text);
        for (const Entry& e : it.value()) {
            const qint64 distance = qAbs(e.day - lineDay[i]);
            // Bounds are inclusive: with days = 3, a line on the 10th pairs with entries from the
            // 7th to the 13th.
            if (distance > days) continue;
            auto known = entryIndex.constFind(e.id);
            if (known == entryIndex.constEnd()) known = entryIndex.insert(e.id, int(entryIndex.size()));
            const int index = known.value();
            pairs << Pair{distance, textSimilarity(text, comparableText(e.purpose)), i, index, &e};
        }
    }
    // Order: nearest date, then the higher similarity, then the earlier line, then the lower entry
    // ID. This makes the result the same on every run.
    std::sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        if (a.similarity != b.similarity) return a.similarity > b.similarity;
        if (a.line != b.line) return a.line < b.line;
        return a.e->id < b.e->id;
    });
    QList<bool> entryUsed(entryIndex.size(), false);
    // Each pair, in this order, is taken only if its line and its entry are both still free. With
    // lines of 1000 on the 5th and the 6th and one entry of 1000 on the 6th, the line on the 6th
    // wins and the other stays New.
    for (const Pair& p : pairs) {
        if (out[p.line].state != LineState::New || entryUsed[p.entry]) continue;
        entryUsed[p.entry] = true;
        out[p.line] = LineMatch{LineState::Recorded, p.e->id, p.e->date, p.e->category, p.e->purpose};
    }
    return out;
}

QStringList importCategories(db::Connection& c, const QString& tab) {
    // As the entry rows offer them: the first, then down to the first aggregate.
    QStringList out;
    db::Rows rows(c, sql::kSelectPanelCategories, {tab});
    while (rows.next()) {
        // The first row is kept whatever its flag. After it, reading stops at the first flagged
        // row or once 20 names are gathered.
        const bool aggregate = rows.integer(1) != 99;
        if (!out.isEmpty() && aggregate) break;
        if (out.size() >= 20) break;
        out << rows.text(0);
    }
    return out;
}

QStringList suggestCategories(db::Connection& c, const QString& tab, const QStringList& texts,
                              const QStringList& allowed) {
    struct Purpose { QString folded, category, code; };
    QList<Purpose> purposes;
    QHash<QString, int> exact; // folded text -> the latest purpose with it
    const QSet<QString> allowedSet(allowed.begin(), allowed.end());
    {
        db::Rows rows(c, kSelectTabPurposes, {tab});
        while (rows.next()) {
            const QString category = rows.text(0);
            // Purposes of categories outside allowed are dropped, so they are never suggested.
            if (!allowedSet.contains(category)) continue;
            Purpose p{comparableText(rows.text(1)), category, rows.text(2)};
            if (p.folded.isEmpty()) continue;
            auto it = exact.find(p.folded);
            if (it == exact.end()) exact.insert(p.folded, int(purposes.size()));
            else if (purposes[it.value()].code < p.code) it.value() = int(purposes.size());
            purposes << p;
        }
    }
    // Pairs of characters -> the purposes holding them, for the near ones.
    QHash<QString, QList<int>> byPair;
    QList<int> pairCount(purposes.size());
    for (int i = 0; i < purposes.size(); ++i) {
        // Only the winning purpose of each folded text is indexed, so duplicates do not add to the
        // pair counts.
        if (exact.value(purposes[i].folded) != i) continue;
        const QList<QString> ps = pairsOf(purposes[i].folded);
        pairCount[i] = int(ps.size());
        for (const QString& p : ps) byPair[p] << i;
    }
    QHash<QString, QString> done;
    QStringList out;
    out.reserve(texts.size());
    QHash<int, int> shared;
    for (const QString& text : texts) {
        const QString folded = comparableText(text);
        // Texts that fold alike, including empty ones, are answered once from done.
        if (auto d = done.constFind(folded); d != done.constEnd()) {
            out << d.value();
            continue;
        }
        QString category;
        if (auto it = exact.constFind(folded); it != exact.constEnd()) {
            category = purposes[it.value()].category;
        } else if (!folded.isEmpty()) {
            shared.clear();
            const QList<QString> ps = pairsOf(folded);
            for (const QString& p : ps)
                for (int i : byPair.value(p)) ++shared[i];
            // The score must be above 0.5, since equality only wins against an already chosen
            // purpose.
            double best = 0.5; // at least half alike
            const Purpose* chosen = nullptr;
            for (auto s = shared.cbegin(); s != shared.cend(); ++s) {
                // For "書店紀伊國屋" (5 pairs) and the purpose 書店 (1 pair), 1 pair is shared: 2/6 ≈
                // 0.33. Containment lifts this to 0.5 + 0.17 ≈ 0.67, which is chosen.
                double score = 2.0 * s.value() / double(ps.size() + pairCount[s.key()]);
                const Purpose& p = purposes[s.key()];
                // A purpose found whole in the text (書店 in 書店 紀伊國屋) is near enough.
                if (s.value() == pairCount[s.key()] && p.folded.size() >= 2 && folded.contains(p.folded))
                    score = qMax(score, 0.5 + score / 2);
                // Equal scores go to the greater code.
                if (score > best || (chosen && score == best && p.code > chosen->code)) {
                    best = score;
                    chosen = &p;
                }
            }
            if (chosen) category = chosen->category;
        }
        done.insert(folded, category);
        out << category;
    }
    return out;
}

std::optional<QString> rememberedMapping(db::Connection& c, const QString& key) {
    // Returns nothing when the table is missing or has no row for the key. registerImportLines
    // saves under the layout as the key.
    if (!tableExists(c, QStringLiteral("明細書式"))) return std::nullopt;
    db::Recordset rs = c.query(kSelectMapping, {key});
    if (rs.eof()) return std::nullopt;
    return rs.text(0);
}

void ensureStatementTables(db::Connection& c) {
    // IF NOT EXISTS lets this run before every import. The (タブ, 書式, 日付) index serves
    // kSelectImportedBetween, and RTRIM makes タブ ignore trailing blanks.
    c.executeScript(QStringLiteral(R"(
CREATE TABLE IF NOT EXISTS 明細書式 (鍵 TEXT PRIMARY KEY, 設定 TEXT);
CREATE TABLE IF NOT EXISTS 取込明細 (ID INTEGER PRIMARY KEY AUTOINCREMENT, タブ TEXT COLLATE RTRIM,
  書式 TEXT, 日付 TEXT, 金額 TEXT, 内容 TEXT, 番号 INTEGER, データID INTEGER);
CREATE INDEX IF NOT EXISTS 取込明細_タブ_書式_日付 ON 取込明細 (タブ, 書式, 日付);
)"));
}

std::optional<QString> checkImportLines(const QList<ImportLine>& lines) {
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].category.isEmpty())
            return QStringLiteral("カテゴリが選ばれていない明細があります（%1 %2）。")
                .arg(lines[i].line.date, lines[i].line.text);
    // An uncategorised line is reported before an empty list is, and nullopt means the lines may
    // be registered.
    if (lines.isEmpty()) return QStringLiteral("登録する明細がありません。");
    return std::nullopt;
}

Result<void> registerImportLines(db::Connection& c, const QString& tab, const QString& layout,
                                 const QList<ImportLine>& lines, const QTime& time, const std::optional<QString>& mapping) {
    // The refusal comes before any write.
    if (auto fault = checkImportLines(lines)) return refusal(*fault);
    // In date order, so that each purpose's last-use key ends with its latest date.
    QList<int> order(lines.size());
    for (int i = 0; i < lines.size(); ++i) order[i] = i;
    // YYYYMMDD text compares in date order, and the stable sort keeps the statement's order within
    // a day.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return lines[a].line.date < lines[b].line.date; });

    return attempt([&] {
        RecordedTransaction t(c, QStringLiteral("明細取込 %1件"));
        // The tables are created inside the transaction, so the first import creates them too.
        ensureStatementTables(c);
        QString previousDate;
        int sameDate = 0;
        // Each purpose once, with the key of its last line: what remembering it
        // line by line would leave, in far fewer statements.
        QHash<QPair<QString, QString>, QString> purposeKeys;
        QList<QPair<QString, QString>> purposeOrder;
        for (int i : order) {
            const ImportLine& l = lines[i];
            // The entry gets the normalised amount, but 取込明細 keeps the raw line text, which is
            // what matchStatement's keys use.
            const QString amount = normaliseAmount(l.line.amount).value_or(l.line.amount);
            c.execute(sql::kInsertEntry, {l.line.date, tab, l.category, l.line.text, amount});
            // lastInsertId must be read right after kInsertEntry to give the new entry's ID.
            c.execute(kInsertImported, {tab, layout, l.line.date, l.line.amount, l.line.text, l.occurrence, c.lastInsertId()});
            // sameDate counts the earlier lines of the same date in sorted order (0, 1, 2…). It is
            // capped at 99 for lastUseKey.
            sameDate = l.line.date == previousDate ? sameDate + 1 : 0;
            previousDate = l.line.date;
            // Lines with empty text still become entries, but no purpose is remembered for them.
            if (l.line.text.isEmpty()) continue;
            const QPair<QString, QString> purpose{l.category, l.line.text};
            auto it = purposeKeys.find(purpose);
            if (it == purposeKeys.end()) {
                purposeKeys.insert(purpose, lastUseKey(l.line.date, time, qMin(sameDate, 99)));
                purposeOrder << purpose;
            } else {
                // A later line overwrites the key, so each purpose ends with the key of its latest
                // line. purposeOrder keeps the order in which purposes were first seen.
                it.value() = lastUseKey(l.line.date, time, qMin(sameDate, 99));
            }
        }
        for (const QPair<QString, QString>& p : purposeOrder) {
            const QString& key = purposeKeys[p];
            // A missing purpose is inserted with its key; an existing one only gets the new key.
            if (c.query(sql::kSelectPurpose, {tab, p.first, p.second}).eof())
                c.execute(sql::kInsertPurpose, {tab, p.first, key, p.second});
            else
                c.execute(sql::kUpdatePurpose, {key, tab, p.first, p.second});
        }
        if (mapping) c.execute(kSaveMapping, {layout, *mapping});
        // Commit comes last, so every write above belongs to this one transaction.
        t.commit();
    });
}

} // namespace store
