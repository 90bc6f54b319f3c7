#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "store/Corrections.h"
#include "store/History.h"
#include "store/Ledger.h"
#include "store/Registration.h"
#include "store/SettingsStore.h"
#include "store/Summary.h"
#include "store/Session.h"
#include "tests/support/LedgerFaults.h"
#include "tests/support/Outcome.h"
#include "tests/support/TempLedger.h"
#include <QCryptographicHash>
#include <QFile>

namespace {

namespace history = store::history;

class History : public LedgerTest {
protected:
    void SetUp() override {
        LedgerTest::SetUp();
        addEntry("20240105", tab, "食費", "パン", 300);
        addEntry("20240106", tab, "日用品", "電池", 450);
        db().execute("INSERT INTO 用途 (タブ名称,カテゴリ名称,コード,用途名称) VALUES(?,?,?,?)",
                     {tab, "食費", "2024010512000000", "パン"});
    }

    // Everything an action may touch, kept sums included, as text.
    QStringList state() {
        QStringList out;
        for (const char* q : {"SELECT * FROM データ ORDER BY ID", "SELECT * FROM 用途 ORDER BY ID",
                              "SELECT * FROM タブ ORDER BY ID", "SELECT * FROM カテゴリ ORDER BY ID",
                              "SELECT * FROM ツール ORDER BY ID", "SELECT * FROM 集計 ORDER BY 1,2,3,4"}) {
            out << q;
            for (db::Recordset rs = db().query(q); !rs.eof(); rs.moveNext()) {
                QStringList row;
                for (int i = 0; i < rs.fieldCount(); ++i) row << rs.field(i).toString();
                out << row.join('|');
            }
        }
        return out;
    }

    void registerRows(const QString& date, int n) {
        QList<store::EntryRow> rows(15);
        for (int i = 0; i < n; ++i) rows[i] = {"食費", QStringLiteral("品%1").arg(i % 2), QString::number(100 + i)};
        rows[0].purpose = "パン"; // a remembered purpose whose key changes
        ASSERT_TRUE(store::registerEntryRows(db(), date, tab, QTime(9, 5, 7), rows));
    }

    qlonglong undoNext() {
        const auto a = history::nextUndo(db());
        return a ? a->id : 0;
    }

    const QString tab = QStringLiteral("生活費");
};

// Each kind of action is taken back to exactly what was there before, kept
// sums included, and done again to exactly what it left.
TEST_F(History, EveryActionIsTakenBackAndDoneAgainExactly) {
    struct Case {
        const char* label;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"2024/03/01 の登録 5件", [this] { registerRows("20240301", 5); }},
        {"修正 1件・削除 1件",
         [this] {
             QList<store::CorrectionRow> rows(15);
             rows[0] = {1, false, "20240107", "日用品", "パン屋", "1,200"};
             rows[1] = {2, true, "", "", "", ""};
             ASSERT_TRUE(store::writeCorrections(db(), tab, rows));
         }},
        {"設定の登録",
         [this] {
             store::prepareWorkTable(db());
             store::SettingsRegistration r;
             r.tabs = {"生活費", "旅行"};
             r.shownPage.tab = "旅行";
             r.shownPage.lines = {{"宿", store::kNoRange, store::kNoRange}, {"計", 0, 0}};
             r.shownPage.closingDay = 25;
             ASSERT_TRUE(store::registerSettings(db(), r));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const QStringList before = state();
        c.act();
        const QStringList after = state();
        ASSERT_NE(before, after);
        const auto action = history::nextUndo(db());
        ASSERT_TRUE(action);
        EXPECT_EQ(action->label, QString::fromUtf8(c.label));
        EXPECT_FALSE(history::nextRedo(db()));

        ASSERT_EQ(history::undo(db(), action->id), history::Outcome::Done);
        EXPECT_EQ(state(), before);
        EXPECT_TRUE(store::summaryMatchesEntries(db()));
        ASSERT_TRUE(history::nextRedo(db()));
        EXPECT_EQ(history::nextRedo(db())->id, action->id);

        ASSERT_EQ(history::redo(db(), action->id), history::Outcome::Done);
        EXPECT_EQ(state(), after);
        EXPECT_TRUE(store::summaryMatchesEntries(db()));
        EXPECT_EQ(undoNext(), action->id);
    }
}

// Several actions are taken back newest first, and a new action drops those
// taken back: they can no longer be done again.
TEST_F(History, UndoGoesBackwardsAndANewActionDropsRedo) {
    const QStringList s0 = state();
    registerRows("20240301", 2);
    const QStringList s1 = state();
    registerRows("20240302", 3);
    ASSERT_EQ(history::undo(db(), undoNext()), history::Outcome::Done);
    EXPECT_EQ(state(), s1);
    ASSERT_EQ(history::undo(db(), undoNext()), history::Outcome::Done);
    EXPECT_EQ(state(), s0);
    EXPECT_FALSE(history::nextUndo(db()));
    EXPECT_EQ(history::nextRedo(db())->label, "2024/03/01 の登録 2件");

    registerRows("20240303", 1);
    EXPECT_FALSE(history::nextRedo(db()));
    EXPECT_EQ(history::nextUndo(db())->label, "2024/03/03 の登録 1件");
    EXPECT_EQ(count("履歴"), 1);
}

// A record changed since by something that kept no history is not
// overwritten: the undo says so and changes nothing; the same for redo.
TEST_F(History, ConflictWithALaterChangeChangesNothing) {
    registerRows("20240301", 2);
    const qlonglong id = undoNext();
    db().execute("UPDATE データ SET 金額 = 999 WHERE 日付 = '20240301' AND 金額 = 100");
    const QStringList changed = state();
    EXPECT_EQ(history::undo(db(), id), history::Outcome::Conflict);
    EXPECT_EQ(state(), changed);
    EXPECT_EQ(undoNext(), id);

    db().execute("UPDATE データ SET 金額 = 100 WHERE 金額 = 999");
    ASSERT_EQ(history::undo(db(), id), history::Outcome::Done);
    addEntry("20240301", tab, "食費", "割込み", 1); // takes no ID of the undone rows
    db().execute("INSERT INTO 用途 (ID,タブ名称,カテゴリ名称,コード,用途名称) VALUES(?,?,?,?,?)",
                 {db().query("SELECT max(ID) + 1 FROM 用途").field(0), tab, "食費", "x", "品1"});
    const QStringList before = state();
    EXPECT_EQ(history::redo(db(), id), history::Outcome::Conflict);
    EXPECT_EQ(state(), before);
    // An action that is no longer the next one is not applied.
    EXPECT_EQ(history::undo(db(), id), history::Outcome::Moved);
}

// A write that fails during an undo (a full disk, a damaged page) leaves the
// records, the kept sums and the history as they were before it.
TEST_F(History, FailingWriteDuringUndoLeavesEverythingBefore) {
    registerRows("20240301", 4);
    const qlonglong id = undoNext();
    const QStringList after = state();
    struct Refusal {
        const char* table;
        const char* event;
        const char* when;
    };
    for (const Refusal& r : {Refusal{"データ", "DELETE", "old.金額 = 103"}, Refusal{"用途", "UPDATE", ""},
                             Refusal{"集計", "DELETE", ""}, Refusal{"履歴", "UPDATE", ""}}) {
        SCOPED_TRACE(r.table);
        refuseWrites(r.table, r.event, r.when);
        EXPECT_THROW(history::undo(db(), id), db::DbError);
        allowWrites();
        EXPECT_EQ(state(), after);
        EXPECT_EQ(undoNext(), id);
        EXPECT_FALSE(history::nextRedo(db()));
    }
    ASSERT_EQ(history::undo(db(), id), history::Outcome::Done);
}

// A failing write during a recorded action keeps no action.
TEST_F(History, FailedActionLeavesNoAction) {
    refuseWrites("用途", "INSERT");
    QList<store::EntryRow> rows(15);
    rows[0] = {"食費", "新しい品", "10"};
    EXPECT_TRUE(engineFailed(store::registerEntryRows(db(), "20240301", tab, QTime(9, 0), rows)));
    allowWrites();
    EXPECT_FALSE(history::nextUndo(db()));
    EXPECT_EQ(count("履歴"), 0);
}

// The history keeps the newest actions, at most kMaxActions of them, and
// survives closing the ledger.
TEST_F(History, KeepsTheNewestActionsAcrossARestart) {
    for (int i = 0; i < history::kMaxActions + 5; ++i) {
        QList<store::EntryRow> rows(15);
        rows[0] = {"食費", "パン", QString::number(i + 1)};
        ASSERT_TRUE(store::registerEntryRows(db(), "20240301", tab, QTime(9, 0), rows));
    }
    EXPECT_EQ(count("履歴"), history::kMaxActions);
    session().replace(nullptr);
    session().replace(store::openLedger(ledgerPath()));
    const qlonglong newest = undoNext();
    ASSERT_EQ(history::undo(db(), newest), history::Outcome::Done);
    EXPECT_EQ(db().query("SELECT max(金額) FROM データ WHERE 日付 = '20240301'").text(0),
              QString::number(history::kMaxActions + 4));
}

// An older ledger's 用途 without a key gets one on opening, every row and
// its order kept; a read-only one is left untouched and has no history.
TEST_F(History, OlderLedgerGetsKeyedPurposesUnlessReadOnly) {
    db().executeScript("CREATE TABLE 用途_旧 (タブ名称 TEXT COLLATE RTRIM, カテゴリ名称 TEXT COLLATE RTRIM, "
                       "コード TEXT COLLATE RTRIM, 用途名称 TEXT COLLATE RTRIM);"
                       "INSERT INTO 用途_旧 SELECT タブ名称,カテゴリ名称,コード,用途名称 FROM 用途;"
                       "INSERT INTO 用途_旧 VALUES('生活費','食費','2024010612000000','米');"
                       "DROP TABLE 用途; ALTER TABLE 用途_旧 RENAME TO 用途; DROP TABLE 履歴;");
    session().replace(nullptr);
    const auto digest = [&] {
        QFile f(ledgerPath());
        f.open(QIODevice::ReadOnly);
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    };
    const QByteArray before = digest();
    {
        faults::ReadOnlyFile readOnly(ledgerPath());
        session().replace(store::openLedger(ledgerPath()));
        EXPECT_FALSE(history::nextUndo(db()));
        session().replace(nullptr);
    }
    EXPECT_EQ(digest(), before);

    session().replace(store::openLedger(ledgerPath()));
    EXPECT_EQ(db().query("SELECT group_concat(ID || ':' || 用途名称) FROM 用途").text(0), "1:パン,2:米");
    registerRows("20240301", 1);
    ASSERT_EQ(history::undo(db(), undoNext()), history::Outcome::Done);
    EXPECT_EQ(db().query("SELECT コード FROM 用途 WHERE 用途名称 = 'パン'").text(0), "2024010512000000");
}

} // namespace
