/*
 * Checks, stores and settles fixed costs. Lines from the settings page are validated by
 * fixedCostFault and written into 固定費 per tab; each field is parsed again from its text while
 * writing, so lines must pass the check first. dueFixedCosts walks each cost's months from its
 * start month up to today, skipping months already in 固定費記帳. The user's answers are settled or
 * passed over in one recorded transaction, and each answered month is written to 固定費記帳 so it is
 * not offered again.
 */
#include "store/FixedCosts.h"
#include "platform/db/Connection.h"
#include "platform/db/Rows.h"
#include "platform/db/Transaction.h"
#include "store/History.h"
#include "store/Amount.h"
#include "store/Registration.h"
#include "store/Sql.h"
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace store {

namespace {

// Ordered by ID, so the page lists a tab's costs in the order they were added.
const QString kSelectCosts = QStringLiteral(
    "SELECT ID, カテゴリ, 用途, 金額, 日, 間隔, 開始, 終了 FROM 固定費 WHERE タブ = ? ORDER BY ID ;");
// The last column is the latest month already dealt with for the cost, and NULL when there is
// none. Months compare correctly as text because they are zero-padded YYYYMM.
const QString kSelectAllCosts = QStringLiteral(
    "SELECT f.ID, f.タブ, f.カテゴリ, f.用途, f.金額, f.日, f.間隔, f.開始, f.終了, "
    "(SELECT max(月) FROM 固定費記帳 WHERE 固定費ID = f.ID) FROM 固定費 f ORDER BY f.ID ;");
const QString kSelectCostIds = QStringLiteral("SELECT ID FROM 固定費 WHERE タブ = ? ;");
const QString kInsertCost = QStringLiteral(
    "INSERT INTO 固定費 (タブ,カテゴリ,用途,金額,日,間隔,開始,終了) VALUES(?,?,?,?,?,?,?,?) ;");
// The タブ condition means an ID from another tab changes no row, so the caller sees 0 and inserts
// the line instead.
const QString kUpdateCost = QStringLiteral(
    "UPDATE 固定費 SET カテゴリ = ?,用途 = ?,金額 = ?,日 = ?,間隔 = ?,開始 = ?,終了 = ? WHERE ID = ? AND タブ = ? ;");
const QString kDeleteCost = QStringLiteral("DELETE FROM 固定費 WHERE ID = ? ;");
const QString kDeleteRecords = QStringLiteral("DELETE FROM 固定費記帳 WHERE 固定費ID = ? ;");
// A month already recorded keeps its first answer.
const QString kRecord = QStringLiteral("INSERT OR IGNORE INTO 固定費記帳 (固定費ID,月,記帳) VALUES(?,?,?) ;");

bool hasCostTable(db::Connection& c) {
    db::Rows r(c, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = '固定費'"));
    return r.next();
}

// Only full-width digits and the full-width slash become half-width, and then the text is trimmed:
// "２０２５／０４ " gives "2025/04". Other characters, such as 年, stay as typed.
QString halfWidth(const QString& s) {
    QString out;
    for (QChar ch : s) {
        const char16_t u = ch.unicode();
        out.append(u >= u'０' && u <= u'９' ? QChar(u'0' + (u - u'０')) : u == u'／' ? QChar(u'/') : ch);
    }
    return out.trimmed();
}

// A day as typed: 1 to 31, or kMonthEnd for "月末"; nothing otherwise.
std::optional<int> readDay(const QString& typed, bool* outOfRange = nullptr) {
    // outOfRange is set only for a number outside 1 to 31, so the caller can tell "32" from "abc".
    // The flag is never cleared here.
    const QString s = halfWidth(typed);
    if (s == monthEndText()) return kMonthEnd;
    bool ok = false;
    const int d = s.toInt(&ok);
    if (!ok) return std::nullopt;
    if (d < 1 || d > 31) {
        if (outOfRange) *outOfRange = true;
        return std::nullopt;
    }
    return d;
}

// The due date of a month: the day, or the month's last day when it has fewer days.
QDate dueDate(const QString& month, int day) {
    // month must be YYYYMM. A day past the month's end is clamped: day 31 in "202502" gives the
    // 28th (the 29th in a leap year), and kMonthEnd gives the last day.
    const QDate first(month.left(4).toInt(), month.mid(4, 2).toInt(), 1);
    const int last = first.daysInMonth();
    return QDate(first.year(), first.month(), day == kMonthEnd ? last : std::min(day, last));
}

QString nextMonth(const QString& month, int every) {
    // addMonths carries over into the next year: "202511" with every 3 gives "202602".
    const QDate d = QDate(month.left(4).toInt(), month.mid(4, 2).toInt(), 1).addMonths(every);
    return QStringLiteral("%1%2").arg(d.year(), 4, 10, QLatin1Char('0')).arg(d.month(), 2, 10, QLatin1Char('0'));
}

// A date as typed on the offer: "2025/04/30", "2025-4-30" or "20250430".
std::optional<QString> readDate(const QString& typed) {
    // Month and day may have one or two digits, separated by /, - or .. QDate then refuses
    // impossible dates such as 2025/02/30, and the result is returned as yyyyMMdd.
    static const QRegularExpression parts(QStringLiteral("^(\\d{4})[/\\-.](\\d{1,2})[/\\-.](\\d{1,2})$"));
    static const QRegularExpression compact(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})$"));
    const QString s = halfWidth(typed);
    QRegularExpressionMatch m = parts.match(s);
    if (!m.hasMatch()) m = compact.match(s);
    if (!m.hasMatch()) return std::nullopt;
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!d.isValid()) return std::nullopt;
    return d.toString(QStringLiteral("yyyyMMdd"));
}

QString rowMessage(const QString& what, int row) { return QStringLiteral("%1（%2行目）。").arg(what).arg(row + 1); }

} // namespace

QString monthEndText() { return QStringLiteral("月末"); }

QString shownMonth(const QString& key) {
    return key.size() == 6 ? key.left(4) + QLatin1Char('/') + key.mid(4, 2) : key;
}

std::optional<QString> readMonth(const QString& typed) {
    // 年 may stand for the separator, and a trailing 月 is allowed. A year before 1900 or a month
    // outside 1 to 12 is refused, and "2025/4" gives "202504".
    static const QRegularExpression parts(QStringLiteral("^(\\d{4})(?:[/\\-.]|年)(\\d{1,2})月?$"));
    static const QRegularExpression compact(QStringLiteral("^(\\d{4})(\\d{2})$"));
    const QString s = halfWidth(typed);
    QRegularExpressionMatch m = parts.match(s);
    if (!m.hasMatch()) m = compact.match(s);
    if (!m.hasMatch()) return std::nullopt;
    const int year = m.captured(1).toInt(), month = m.captured(2).toInt();
    if (year < 1900 || month < 1 || month > 12) return std::nullopt;
    return QStringLiteral("%1%2").arg(year, 4, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0'));
}

// Fields are checked in page order, and the first fault wins. An empty end month means no end;
// otherwise it is compared with the start as zero-padded YYYYMM text, which orders like dates.
std::optional<QString> fixedCostFault(const FixedCostLine& l) {
    if (l.category.trimmed().isEmpty()) return QStringLiteral("カテゴリが未入力です");
    if (l.purpose.trimmed().isEmpty()) return QStringLiteral("利用用途が未入力です");
    if (l.amount.trimmed().isEmpty()) return QStringLiteral("金額が未入力です");
    const std::optional<WholeAmount> a = readWholeAmount(l.amount);
    if (!a) return QStringLiteral("金額が数値以外です");
    if (a->tooLarge) return QStringLiteral("金額が記録できる範囲を超えています");
    if (a->fraction) return QStringLiteral("金額は円単位の整数で入力してください");
    bool outOfRange = false;
    if (!readDay(l.day, &outOfRange))
        return outOfRange ? QStringLiteral("日は1から31まで、または「月末」で入力してください")
                          : QStringLiteral("日が数値以外です");
    bool ok = false;
    const int every = halfWidth(l.every).toInt(&ok);
    if (!ok || every < 1 || every > 120) return QStringLiteral("間隔は1から120までの月数で入力してください");
    const std::optional<QString> first = readMonth(l.first);
    if (!first) return QStringLiteral("開始月が正しくありません（例：2025/04）");
    if (!l.last.trimmed().isEmpty()) {
        const std::optional<QString> last = readMonth(l.last);
        if (!last) return QStringLiteral("終了月が正しくありません（例：2026/03）");
        if (*last < *first) return QStringLiteral("終了月が開始月より前です");
    }
    return std::nullopt;
}

// Stops at the first faulty line of any page and names its tab and its row, counted from 1.
std::optional<QString> checkFixedCostPages(const QList<FixedCostPageEdit>& pages) {
    for (const FixedCostPageEdit& p : pages)
        for (int i = 0; i < p.lines.size(); ++i)
            if (const std::optional<QString> fault = fixedCostFault(p.lines[i]))
                return QStringLiteral("%1（固定費、タブ「%2」の%3行目）。").arg(*fault, p.tab).arg(i + 1);
    return std::nullopt;
}

// Turns stored values back into the text the page edits: day 0 (kMonthEnd) becomes 月末, months
// become YYYY/MM, and a NULL end month becomes an empty text.
QList<FixedCostLine> storedFixedCosts(db::Connection& c, const QString& tab) {
    QList<FixedCostLine> out;
    if (!hasCostTable(c)) return out;
    db::Rows r(c, kSelectCosts, {tab});
    while (r.next()) {
        FixedCostLine l;
        l.id = r.integer(0);
        l.category = r.text(1);
        l.purpose = r.text(2);
        l.amount = QString::number(r.integer(3));
        l.day = r.integer(4) == kMonthEnd ? monthEndText() : QString::number(r.integer(4));
        l.every = QString::number(r.integer(5));
        l.first = shownMonth(r.text(6));
        l.last = r.isNull(7) ? QString() : shownMonth(r.text(7));
        out.append(l);
    }
    return out;
}

// An empty tab writes nothing. The tab's stored costs whose IDs no longer appear on the page are
// deleted first; then each line is updated in place or inserted. Every parse here is assumed to
// succeed, so every line must already have passed fixedCostFault.
void writeFixedCostPage(db::Connection& c, const FixedCostPageEdit& page) {
    if (page.tab.isEmpty()) return;
    QSet<qint64> kept;
    for (const FixedCostLine& l : page.lines)
        if (l.id) kept.insert(l.id);
    QList<qint64> gone;
    {
        db::Rows r(c, kSelectCostIds, {page.tab});
        while (r.next())
            if (!kept.contains(r.integer(0))) gone << r.integer(0);
    }
    for (qint64 id : gone) {
        // The cost's dealt-with months go with it, deleted before the cost itself.
        c.execute(kDeleteRecords, {id});
        c.execute(kDeleteCost, {id});
    }
    for (const FixedCostLine& l : page.lines) {
        const qint64 amount = readWholeAmount(l.amount)->value;
        const int day = *readDay(l.day);
        const int every = halfWidth(l.every).toInt();
        const QString first = *readMonth(l.first);
        const QVariant last = l.last.trimmed().isEmpty() ? QVariant() : QVariant(*readMonth(l.last));
        const QVariantList values = {l.category.trimmed(), l.purpose.trimmed(), amount, day, every, first, last};
        // A line whose stored row went (another tab's id, say) is added afresh.
        if (!l.id || c.execute(kUpdateCost, values + QVariantList{l.id, page.tab}) == 0)
            c.execute(kInsertCost, QVariantList{page.tab} + values);
    }
}

// For each cost, months run from 開始 in steps of 間隔 up to the earlier of 終了 and this month,
// skipping months at or before the latest one dealt with. Example: start 202501, every 2 months,
// day 15, today 2025-04-10, nothing dealt with: 202501 and 202503 are due, and 202505 lies past
// the last month.
QList<DueFixedCost> dueFixedCosts(db::Connection& c, const QDate& today) {
    QList<DueFixedCost> out;
    if (!hasCostTable(c)) return out;
    const QString thisMonth = today.toString(QStringLiteral("yyyyMM"));
    db::Rows r(c, kSelectAllCosts);
    while (r.next()) {
        DueFixedCost d;
        d.costId = r.integer(0);
        d.tab = r.text(1);
        d.category = r.text(2);
        d.purpose = r.text(3);
        d.amount = r.integer(4);
        const int day = int(r.integer(5));
        // An interval below 1 is read as 1, so the loop always moves forward.
        const int every = std::max<int>(1, int(r.integer(6)));
        const QString first = r.text(7);
        const QString last = r.isNull(8) ? thisMonth : std::min(r.text(8), thisMonth);
        const QString dealt = r.isNull(9) ? QString() : r.text(9);
        // A start month that is not six characters long is skipped, because dueDate could not read
        // it.
        if (first.size() != 6) continue;
        for (QString m = first; m <= last; m = nextMonth(m, every)) {
            if (!dealt.isEmpty() && m <= dealt) continue;
            const QDate due = dueDate(m, day);
            // Later months only fall due later, so the first due date after today ends this cost.
            if (due > today) break;
            d.month = m;
            d.date = due.toString(QStringLiteral("yyyyMMdd"));
            out.append(d);
        }
    }
    // stable_sort keeps costs that fall due on the same date in ID order.
    std::stable_sort(out.begin(), out.end(), [](const DueFixedCost& a, const DueFixedCost& b) { return a.date < b.date; });
    return out;
}

std::optional<QString> checkFixedCostAnswers(const QList<FixedCostAnswer>& rows) {
    for (int i = 0; i < rows.size(); ++i) {
        const FixedCostAnswer& a = rows[i];
        if (!a.register_) continue;
        if (!readDate(a.date)) return rowMessage(QStringLiteral("日付が正しくありません"), i);
        if (a.category.trimmed().isEmpty()) return rowMessage(QStringLiteral("カテゴリが未入力です"), i);
        if (a.purpose.trimmed().isEmpty()) return rowMessage(QStringLiteral("利用用途が未入力です"), i);
        if (a.amount.trimmed().isEmpty()) return rowMessage(QStringLiteral("金額が未入力です"), i);
        if (!normaliseAmount(a.amount)) return rowMessage(QStringLiteral("金額が数値以外です"), i);
    }
    return std::nullopt;
}

QList<DueFixedCost> fixedCostsToOffer(db::Connection& c, const QDate& today) {
    if (c.readOnly()) return {};
    return dueFixedCosts(c, today);
}

// Faulty rows are refused before any transaction starts. Inside the transaction, each checked row
// inserts an entry with its amount normalised. Every row, checked or not, is written to 固定費記帳 with
// 記帳 set to 1 or 0.
Result<void> settleFixedCosts(db::Connection& c, const QList<FixedCostAnswer>& rows, const QTime& time) {
    if (auto fault = checkFixedCostAnswers(rows)) return refusal(*fault);
    return attempt([&] {
        // Each purpose is remembered once, with the key of its latest entry date:
        // a cost due for many months would otherwise rewrite it month by month.
        QMap<QStringList, QString> purposes;
        RecordedTransaction t(c, QStringLiteral("固定費の記帳 %1件"));
        for (const FixedCostAnswer& a : rows) {
            if (a.register_) {
                const QString date = *readDate(a.date);
                const QString category = a.category.trimmed(), purpose = a.purpose.trimmed();
                c.execute(sql::kInsertEntry, {date, a.due.tab, category, purpose, *normaliseAmount(a.amount)});
                QString& key = purposes[QStringList{a.due.tab, category, purpose}];
                // The map's value starts empty, so the first date's key is taken, and a later key
                // replaces it only when it is larger.
                key = std::max(key, lastUseKey(date, time, 0));
            }
            c.execute(kRecord, {a.due.costId, a.due.month, a.register_ ? 1 : 0});
        }
        for (auto it = purposes.cbegin(); it != purposes.cend(); ++it)
            rememberPurpose(c, it.key()[0], it.key()[1], it.key()[2], it.value());
        t.commit();
    });
}

// The label gets its count from rows.size() here, because no entry is written to count.
Result<void> passOverFixedCosts(db::Connection& c, const QList<DueFixedCost>& rows) {
    return attempt([&] {
        RecordedTransaction t(c, QStringLiteral("固定費 %1件を記帳しない").arg(rows.size()));
        for (const DueFixedCost& d : rows) c.execute(kRecord, {d.costId, d.month, 0});
        t.commit();
    });
}

} // namespace store
