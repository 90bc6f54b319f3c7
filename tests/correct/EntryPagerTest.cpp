#include "platform/db/Transaction.h"
#include "store/EntryPager.h"
#include "store/Sql.h"
#include "store/Summary.h"
#include "tests/correct/EntryOrder.h"
#include "tests/support/TempLedger.h"
#include <QRegularExpression>
#include <random>

namespace {

const QString kTab = QStringLiteral("生活費");

class EntryPagerTest : public LedgerTest {
protected:
    // The order the window must show, read whole by the plain statement.
    std::vector<qint64> fullOrder(const QString& tab = kTab) {
        db::Recordset rs = db().query(kEntriesNewestFirst, {tab});
        std::vector<qint64> ids;
        for (; !rs.eof(); rs.moveNext()) ids.push_back(rs.field(0).toLongLong());
        return ids;
    }

    static std::vector<qint64> ids(const std::vector<store::PagedEntry>& rows) {
        std::vector<qint64> out;
        for (const auto& r : rows) out.push_back(r.id);
        return out;
    }

    static std::vector<qint64> slice(const std::vector<qint64>& all, qint64 p) {
        const auto from = all.begin() + p;
        return {from, from + std::min<qint64>(store::EntryPager::kPageRows, qint64(all.size()) - p)};
    }

    // Entries in few dates, so that long runs share a date, inserted out of
    // date order; some dates carry a trailing blank (equal to the bare date),
    // some are empty and some missing. Another tab's entries lie between.
    void fill(int entries, int undated, bool emptyDates = true) {
        std::mt19937 rng(7);
        const int undatedEvery = undated > 0 ? entries / undated : 0;
        db::Transaction tx(db());
        for (int i = 0; i < entries; ++i) {
            QString date = QStringLiteral("2024%1%2")
                               .arg(1 + int(rng() % 12), 2, 10, QLatin1Char('0'))
                               .arg(1 + int(rng() % 10), 2, 10, QLatin1Char('0'));
            if (rng() % 40 == 0) date += QLatin1Char(' ');
            if (rng() % 200 == 0 && emptyDates) date.clear();
            addEntry(date, kTab, QStringLiteral("食費"), QStringLiteral("用途%1").arg(i), i);
            if (i % 5 == 0) addEntry(date, QStringLiteral("別帳"), QStringLiteral("食費"), QString(), i);
            if (undatedEvery > 0 && i % undatedEvery == 0)
                addEntry(QString(), kTab, QStringLiteral("食費"), QStringLiteral("日付なし"), i);
        }
        db().execute(QStringLiteral("UPDATE データ SET 日付 = NULL WHERE 用途 = '日付なし'"));
        tx.commit();
    }
};

TEST_F(EntryPagerTest, EveryPositionMatchesTheFullQueryStepping) {
    fill(3000, 12);
    const std::vector<qint64> all = fullOrder();
    store::EntryPager pager(db(), kTab);
    ASSERT_EQ(pager.count(), qint64(all.size()));
    // Down one at a time, then back up one at a time: each move from the last.
    for (qint64 p = 0; p < pager.count(); ++p) ASSERT_EQ(ids(pager.page(p)), slice(all, p)) << p;
    for (qint64 p = pager.count() - 1; p >= 0; --p) ASSERT_EQ(ids(pager.page(p)), slice(all, p)) << p;
    EXPECT_TRUE(pager.page(pager.count()).empty());
    EXPECT_TRUE(pager.page(-1).empty());
}

TEST_F(EntryPagerTest, KeptCountsAreTheCountedOnesWithoutCounting) {
    fill(3000, 12);
    const std::vector<qint64> all = fullOrder();
    QStringList statements;
    db().setStatementObserver([&statements](const QString& sql) { statements << sql; });
    store::EntryPager kept(db(), kTab);
    db().setStatementObserver({});
    EXPECT_FALSE(statements.join('\n').contains(QStringLiteral("count(*) FROM データ"))) << statements.join('\n').toStdString();
    store::summary::drop(db());
    store::EntryPager counted(db(), kTab);
    ASSERT_EQ(kept.count(), qint64(all.size()));
    EXPECT_EQ(counted.count(), kept.count());
    // The undated entries start where the counted pager has them start.
    for (qint64 p : {qint64(0), kept.count() - 40, kept.count() - 15, kept.count() - 1})
        EXPECT_EQ(ids(kept.page(p)), ids(counted.page(p))) << p;
    EXPECT_EQ(store::EntryPager(db(), QStringLiteral("無いタブ")).count(), 0);
}

TEST_F(EntryPagerTest, RandomMovesMatchTheFullQuery) {
    fill(3000, 30);
    const std::vector<qint64> all = fullOrder();
    const qint64 n = qint64(all.size());
    store::EntryPager pager(db(), kTab);
    std::mt19937 rng(11);
    qint64 p = 0;
    for (int move = 0; move < 3000; ++move) {
        switch (rng() % 6) {
        case 0: p += 1; break;
        case 1: p -= 1; break;
        case 2: p += 14; break;
        case 3: p -= 14; break;
        case 4: p = qint64(rng() % quint64(n)); break;
        default: p = (rng() % 2) ? n - 1 - qint64(rng() % 40) : qint64(rng() % 40); break;
        }
        p = std::clamp<qint64>(p, 0, n - 1);
        ASSERT_EQ(ids(pager.page(p)), slice(all, p)) << "move " << move << " to " << p;
    }
}

// Dates the kept monthly counts can place (whole, or with a trailing blank):
// a far move is found within its month, from the month's nearer end.
TEST_F(EntryPagerTest, MovesPlacedByMonthMatchTheFullQuery) {
    fill(3000, 30, false);
    addEntry(QStringLiteral(" "), kTab, QStringLiteral("食費"), QStringLiteral("空白"), 1);
    addEntry(QStringLiteral(""), kTab, QStringLiteral("食費"), QStringLiteral("空"), 2);
    const std::vector<qint64> all = fullOrder();
    const qint64 n = qint64(all.size());
    std::mt19937 rng(5);
    for (int move = 0; move < 400; ++move) {
        // A fresh pager has no anchor: every move is found from an end or a month.
        store::EntryPager pager(db(), kTab);
        const qint64 p = move < 40 ? n - 1 - move : qint64(rng() % quint64(n));
        ASSERT_EQ(ids(pager.page(p)), slice(all, p)) << "move " << move << " to " << p;
        const qint64 q = std::clamp<qint64>(p + qint64(rng() % 400) - 200, 0, n - 1);
        ASSERT_EQ(ids(pager.page(q)), slice(all, q)) << "then to " << q;
    }
}

TEST_F(EntryPagerTest, PagesCarryTheStoredTexts) {
    addEntry(QStringLiteral("20240301"), kTab, QStringLiteral("食費"), QStringLiteral("O'Brien の店"), 1200);
    addEntry(QStringLiteral("20240302"), kTab, QStringLiteral("交通費"), QString(), 12.5);
    addEntry(QString(), kTab, QStringLiteral("日用品"), QStringLiteral("x"), -300);
    db().execute(QStringLiteral("UPDATE データ SET 日付 = NULL WHERE 用途 = 'x'"));
    store::EntryPager pager(db(), kTab);
    const auto rows = pager.page(0);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].date, "20240302");
    EXPECT_EQ(rows[0].category, "交通費");
    EXPECT_EQ(rows[0].purpose, "");
    EXPECT_EQ(rows[0].amount, "12.5");
    EXPECT_EQ(rows[1].purpose, "O'Brien の店");
    EXPECT_EQ(rows[1].amount, "1200");
    EXPECT_EQ(rows[2].date, "");
    EXPECT_EQ(rows[2].amount, "-300");
}

TEST_F(EntryPagerTest, SameDateShowsTheHigherIdFirst) {
    for (int i = 0; i < 4; ++i) addEntry(QStringLiteral("20240101"), kTab, QStringLiteral("食費"), QString(), i);
    addEntry(QStringLiteral("20231231"), kTab, QStringLiteral("食費"), QString(), 9);
    store::EntryPager pager(db(), kTab);
    EXPECT_EQ(ids(pager.page(0)), (std::vector<qint64>{4, 3, 2, 1, 5}));
    EXPECT_EQ(ids(pager.page(2)), (std::vector<qint64>{2, 1, 5}));
}

TEST_F(EntryPagerTest, TabsAreKeptApartAndAnEmptyTabHasNoPage) {
    const QString quoted = QStringLiteral("父'の帳");
    addEntry(QStringLiteral("20240101"), quoted, QStringLiteral("食費"), QString(), 1);
    addEntry(QStringLiteral("20240102"), kTab, QStringLiteral("食費"), QString(), 2);
    store::EntryPager quotedPager(db(), quoted);
    EXPECT_EQ(quotedPager.count(), 1);
    EXPECT_EQ(ids(quotedPager.page(0)), (std::vector<qint64>{1}));
    store::EntryPager empty(db(), QStringLiteral("空"));
    EXPECT_EQ(empty.count(), 0);
    EXPECT_TRUE(empty.page(0).empty());
}

QString planOf(db::Connection& c, const QString& sql) {
    // "?" takes the next place, "?N" names one.
    qsizetype places = 0;
    for (const QRegularExpressionMatch& m : QRegularExpression(QStringLiteral("\\?(\\d*)")).globalMatch(sql))
        places = m.captured(1).isEmpty() ? places + 1 : std::max(places, qsizetype(m.captured(1).toInt()));
    const QVariantList params(places, QVariant());
    db::Recordset plan = c.query(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, params);
    QString details;
    for (; !plan.eof(); plan.moveNext()) details += plan.text(3) + QLatin1Char('\n');
    return details;
}

// Every paging statement seeks the paging index in the window's order: no
// sort of the tab's entries, whatever the planner's statistics say.
TEST_F(EntryPagerTest, QueryPlansSeekTheIndexWithoutSorting) {
    store::EntryPager::ensureIndex(db());
    for (const QString& sql : store::EntryPager::statements()) {
        const QString plan = planOf(db(), sql);
        EXPECT_TRUE(plan.contains(QStringLiteral("INDEX データ_修正順 (タブ=?"))) << sql.toStdString() << "\n"
                                                                                << plan.toStdString();
        EXPECT_FALSE(plan.contains(QStringLiteral("TEMP B-TREE"))) << sql.toStdString();
        EXPECT_FALSE(plan.contains(QStringLiteral("SCAN"))) << sql.toStdString();
    }
}

// Finding a date reads by index too: the kept summary's rows of the tab and
// the paging index, never a scan of the entries.
TEST_F(EntryPagerTest, DateStatementsSeekWithoutScanning) {
    store::EntryPager::ensureIndex(db());
    for (const QString& sql : store::EntryPager::dateStatements()) {
        const QString plan = planOf(db(), sql);
        EXPECT_TRUE(plan.contains(QStringLiteral("INDEX データ_修正順 (タブ=?"))) << sql.toStdString() << "\n"
                                                                                << plan.toStdString();
        // The summed parts stand in one constant row of the statement's own.
        EXPECT_FALSE(QString(plan).remove(QStringLiteral("SCAN CONSTANT ROW")).contains(QStringLiteral("SCAN")))
            << sql.toStdString() << "\n" << plan.toStdString();
        EXPECT_FALSE(plan.contains(QStringLiteral("TEMP B-TREE"))) << sql.toStdString();
    }
}

// The paging index must not change how the other windows' queries run.
TEST_F(EntryPagerTest, NoOtherStatementUsesThePagingIndex) {
    store::EntryPager::ensureIndex(db());
    for (const QString& sql : {sql::kSumAll, sql::kSumMonth, sql::kSumSince, sql::kSelectLatestClear,
                               sql::kSelectList, sql::kSelectListOfCategory, sql::kSelectListFrom, sql::kSelectListOfCategoryFrom,
                               kEntriesNewestFirst})
        EXPECT_FALSE(planOf(db(), sql).contains(QStringLiteral("データ_修正順"))) << sql.toStdString();
}

} // namespace
