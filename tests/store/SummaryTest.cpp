#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "store/Corrections.h"
#include "store/Ledger.h"
#include "store/Registration.h"
#include "store/Session.h"
#include "store/Summary.h"
#include "tests/support/TempLedger.h"
#include <cmath>

namespace {

namespace summary = store::summary;

const QString kTab = QStringLiteral("生活費");

// The engine's own sum, and what the summary gives for it, must be one value:
// NULL without amounts, a whole number while every amount is whole, else a
// floating value (equal but for the order of the additions).
void expectSameSum(const QVariant& kept, const QVariant& engine, const QString& what) {
    SCOPED_TRACE(what.toStdString());
    ASSERT_EQ(kept.isNull(), engine.isNull());
    if (engine.isNull()) return;
    ASSERT_EQ(kept.typeId(), engine.typeId());
    if (engine.typeId() == QMetaType::LongLong) {
        EXPECT_EQ(kept.toLongLong(), engine.toLongLong());
    } else {
        EXPECT_NEAR(kept.toDouble(), engine.toDouble(), 1e-9 * std::max(1.0, std::abs(engine.toDouble())));
    }
}

class Summary : public LedgerTest {
protected:
    // Every category name the entries hold becomes a category of their tab,
    // so the summary's statements have a row for each.
    void nameEveryCategory() {
        db().execute("DELETE FROM カテゴリ");
        db().execute("INSERT INTO カテゴリ (タブ名称,カテゴリ名称,開始,終了) "
                     "SELECT DISTINCT タブ, カテゴリ, 99, 99 FROM データ WHERE タブ IS NOT NULL AND カテゴリ IS NOT NULL");
    }
    // The totals of every tab, all time and since each bound, from the summary
    // and straight from the entries; and every tab's counts.
    void expectAgrees(const QStringList& bounds = {"19000101", "20240101", "20240103", "20240128", "20240315",
                                                   "20240316", "20240401", "20240430", "20250101"}) {
        ASSERT_TRUE(store::summaryMatchesEntries(db()));
        nameEveryCategory();
        const QString engineAll = QStringLiteral(
            "SELECT c.カテゴリ名称, (SELECT sum(金額) FROM データ WHERE タブ = ?1 AND カテゴリ = c.カテゴリ名称) "
            "FROM (SELECT DISTINCT カテゴリ名称 FROM カテゴリ WHERE タブ名称 = ?1) c");
        const QString engineSince = QStringLiteral(
            "SELECT c.カテゴリ名称, (SELECT sum(金額) FROM データ WHERE タブ = ?1 AND カテゴリ = c.カテゴリ名称 "
            "AND 日付 >= ?2) FROM (SELECT DISTINCT カテゴリ名称 FROM カテゴリ WHERE タブ名称 = ?1) c");
        const QString engineBetween = QStringLiteral(
            "SELECT c.カテゴリ名称, (SELECT sum(金額) FROM データ WHERE タブ = ?1 AND カテゴリ = c.カテゴリ名称 "
            "AND 日付 >= ?2 AND 日付 < ?3) FROM (SELECT DISTINCT カテゴリ名称 FROM カテゴリ WHERE タブ名称 = ?1) c");
        for (db::Recordset tabs = db().query("SELECT DISTINCT タブ FROM データ WHERE タブ IS NOT NULL"); !tabs.eof();
             tabs.moveNext()) {
            const QString tab = tabs.text(0);
            compare(db().query(summary::sumAllStatement(), {tab}), db().query(engineAll, {tab}), tab + " all");
            for (const QString& b : bounds) {
                ASSERT_TRUE(summary::wholeDate(b)) << b.toStdString(); // others sum the entries
                compare(summary::sumBetween(db(), tab, b), db().query(engineSince, {tab, b}), tab + " since " + b);
                // Each later bound ends a period: within one month, or across months.
                for (const QString& e : bounds)
                    if (e > b)
                        compare(summary::sumBetween(db(), tab, b, e), db().query(engineBetween, {tab, b, e}),
                                tab + " from " + b + " to " + e);
            }
            const summary::Counts n = summary::counts(db(), tab);
            EXPECT_EQ(n.all, db().query("SELECT count(*) FROM データ WHERE タブ = ?", {tab}).field(0).toLongLong());
            EXPECT_EQ(n.undated,
                      db().query("SELECT count(*) FROM データ WHERE タブ = ? AND 日付 IS NULL", {tab}).field(0).toLongLong());
        }
    }
    void compare(db::Recordset kept, db::Recordset engine, const QString& what) {
        ASSERT_EQ(kept.recordCount(), engine.recordCount());
        for (; !kept.eof(); kept.moveNext(), engine.moveNext())
            expectSameSum(kept.field(1), engine.field(1), what + " " + kept.text(0));
    }
};

} // namespace

TEST_F(Summary, ANewLedgerHasItAndKeepsItThroughPlainStatements) {
    EXPECT_TRUE(summary::present(db()));
    addEntry("20240301", kTab, "食費", "", 100);
    addEntry("20240316", kTab, "食費", "", 250);
    addEntry("20240401", kTab, "日用品", "", -30);
    // Days just inside and outside the bounds within a month.
    addEntry("20240102", kTab, "日用品", "", 7);
    addEntry("20240130", kTab, "食費", "", 40);
    addEntry("20240430", kTab, "食費", "", 3);
    expectAgrees();
    db().execute("UPDATE データ SET 金額 = 金額 * 2 WHERE カテゴリ = '食費'");
    db().execute("UPDATE データ SET 日付 = '20230101' WHERE 金額 = -30");
    db().execute("UPDATE データ SET タブ = '別' WHERE 日付 = '20240316'");
    expectAgrees();
    db().execute("DELETE FROM データ WHERE カテゴリ = '食費'");
    expectAgrees();
    db().execute("DELETE FROM データ");
    EXPECT_EQ(count("集計"), 0); // emptied buckets go
    expectAgrees();
}

TEST_F(Summary, EveryKindOfStoredValueSumsAsTheEngineSumsIt) {
    // Dates: whole, with a trailing blank, short, long, dashed, full-width,
    // blank, NULL and a blob; amounts: whole, large, fractional, text, a
    // number with text after it, a blob and NULL; names with trailing blanks.
    const QVariantList dates = {"20240315", "20240316", "20240315 ", "202403", "2024031599", "2024-03-16", "２０２４０３１６",
                                "", QVariant(), QByteArray("20240316"), "20231231", "20250101"};
    const QVariantList amounts = {qlonglong(100), qlonglong(-7), qlonglong(9000000000), 10.25, 1000.5, "abc", "12abc",
                                  QByteArray("34"), QVariant(), qlonglong(0)};
    const QStringList categories = {"食費", "食費 ", "日用品"};
    db::Transaction tx(db());
    int n = 0;
    for (const QVariant& d : dates)
        for (const QVariant& a : amounts) {
            const QString tab = n % 5 == 0 ? kTab + " " : kTab;
            db().execute("INSERT INTO データ (日付,タブ,カテゴリ,用途,金額) VALUES(?,?,?,'',?)",
                         {d, tab, categories[n % 3], a});
            ++n;
        }
    // Whole amounts only in one category, so its sum stays whole.
    addEntry("20240320", kTab, "整数", "", 5);
    addEntry("20240310", kTab, "整数", "", 7);
    db().execute("INSERT INTO データ (日付,タブ,カテゴリ,用途,金額) VALUES('20240320',NULL,'食費','',1)");
    db().execute("INSERT INTO データ (日付,タブ,カテゴリ,用途,金額) VALUES('20240320',?,NULL,'',1)", {kTab});
    db().execute("INSERT INTO データ (日付,タブ,カテゴリ,用途,金額) VALUES('20240320',?,'空','',NULL)", {kTab});
    tx.commit();
    expectAgrees();

    // Every second entry goes, then the rest change their values.
    db().execute("DELETE FROM データ WHERE ID % 2 = 0");
    expectAgrees();
    db().execute("UPDATE データ SET 金額 = CASE WHEN typeof(金額) = 'real' THEN 3 ELSE 0.5 END WHERE ID % 3 = 0");
    db().execute("UPDATE データ SET 日付 = NULL WHERE ID % 5 = 0");
    expectAgrees();
}

TEST_F(Summary, RegistrationAndCorrectionsKeepIt) {
    ASSERT_TRUE(store::registerEntryRows(db(), "20240510", kTab, QTime(12, 0),
                                          {{"食費", "昼", "1,200"}, {"日用品", "洗剤", "300"}, {"食費", "夜", "12.5"}}));
    expectAgrees();
    const QList<qlonglong> ids = {1, 2, 3};
    ASSERT_TRUE(store::writeCorrections(db(), kTab,
                                         {{ids[0], false, "20230101", "日用品", "昼", "50"},
                                          {ids[1], true, "", "", "", ""},
                                          {ids[2], false, "20240511", "食費", "夜", "12"}}));
    expectAgrees();
    EXPECT_EQ(db().query("SELECT sum(整数和) FROM 集計").field(0).toLongLong(), 62);
}

TEST_F(Summary, AFailedWriteLeavesItAsItWas) {
    addEntry("20240301", kTab, "食費", "", 100);
    const QString before = db().query("SELECT group_concat(quote(件数)||quote(整数和)) FROM 集計").text(0);
    {
        db::Transaction tx(db());
        addEntry("20240302", kTab, "食費", "", 900);
        db().execute("DELETE FROM データ WHERE 金額 = 100");
    } // rolled back
    // A statement that fails part-way undoes its triggers' writes too.
    EXPECT_THROW(db().execute("INSERT INTO データ (ID,日付,タブ,カテゴリ,金額) VALUES(5,'20240303',?,'食費',1),"
                              "(1,'20240303',?,'食費',1)",
                              {kTab, kTab}),
                 db::DbError);
    EXPECT_EQ(db().query("SELECT group_concat(quote(件数)||quote(整数和)) FROM 集計").text(0), before);
    expectAgrees();
}

TEST_F(Summary, ALedgerWithoutItGetsItOnOpeningWithProgress) {
    summary::drop(db());
    db::Transaction tx(db());
    for (int i = 0; i < 200; ++i)
        addEntry(QString("2024%1%2").arg(i % 12 + 1, 2, 10, QChar('0')).arg(i % 28 + 1, 2, 10, QChar('0')), kTab,
                 i % 2 ? "食費" : "日用品", "", i % 7 ? QVariant(qlonglong(i)) : QVariant(i + 0.25));
    addEntry("", kTab, "食費", "", 3);
    tx.commit();
    EXPECT_FALSE(summary::present(db()));
    EXPECT_FALSE(store::summaryMatchesEntries(db()));
    session().replace(nullptr);

    qint64 lastDone = -1, lastTotal = 0;
    session().replace(store::openLedger(ledgerPath(), [&](qint64 done, qint64 total) {
        EXPECT_GT(done, lastDone);
        lastDone = done;
        lastTotal = total;
    }));
    EXPECT_EQ(lastDone, lastTotal);
    EXPECT_GT(lastTotal, 0);
    EXPECT_TRUE(summary::present(db()));
    expectAgrees();
    // A second opening finds it there and builds nothing.
    EXPECT_FALSE(summary::ensure(db()));
}

TEST_F(Summary, TheCheckFindsASummaryThatNoLongerAgrees) {
    addEntry("20240301", kTab, "食費", "", 100);
    addEntry("20240301", kTab, "食費", "", 0.5);
    ASSERT_TRUE(store::summaryMatchesEntries(db()));
    const char* damage[] = {
        "UPDATE 集計 SET 整数和 = 整数和 + 1",
        "UPDATE 集計 SET 件数 = 件数 + 1",
        "UPDATE 集計 SET 小数和 = 小数和 + 0.01",
        "INSERT INTO 集計 SELECT * FROM 集計",
        "DELETE FROM 集計",
        "DROP TRIGGER 集計_削除",
    };
    for (const char* sql : damage) {
        db::Transaction tx(db());
        db().execute(sql);
        EXPECT_FALSE(store::summaryMatchesEntries(db())) << sql;
    }
}
