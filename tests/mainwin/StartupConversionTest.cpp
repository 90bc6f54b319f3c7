/*
 * Runs startup::convertOldLedger on Jet ledgers copied into a temporary folder as data.mdb,
 * answering its questions from a queue of preset message-box answers. Each test compares the files
 * left in the folder with a digest of the copied original, and reads the message history for what
 * the user was asked and told. On yes the ledger is converted and the original is kept beside it
 * as data.mdb.jet. On no, or when conversion fails, only an untouched data.mdb remains.
 */
#include "mainwin/Startup.h"
#include "platform/db/Connection.h"
#include "platform/ui/MessageBox.h"
#include "store/Ledger.h"
#include "tests/support/JetFixtures.h"
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A program folder holding an old Jet ledger as data.mdb.
class StartupConversion : public ::testing::Test {
protected:
    // Empties the message history so shown() holds only the boxes of the test that follows.
    void SetUp() override { ui::MessageBox::clearHistory(); }
    // Copies the fixture in as data.mdb and records its digest, so later checks can prove the
    // original bytes were kept or put back.
    QString put(const QString& fixture) {
        const QString path = copyFixture(fixture, dir_.path(), QStringLiteral("data.mdb"));
        original_ = fileDigest(path);
        return path;
    }
    QString ledger() const { return dir_.filePath(QStringLiteral("data.mdb")); }
    QString file(const QString& name) const { return dir_.filePath(name); }
    const auto& shown() const { return ui::MessageBox::history(); }

    QTemporaryDir dir_;
    QByteArray original_;
};

// ledger_basic.mdb yields 61 entries after conversion, and the first box must name the .jet copy
// as well as the ledger path. Exactly two boxes appear: the yes/no question and the report of what
// was moved.
TEST_F(StartupConversion, YesConvertsAndKeepsTheOriginalBeside) {
    put(QStringLiteral("ledger_basic.mdb"));
    ui::MessageBox::queueAnswers({ui::Answer::Yes});
    EXPECT_TRUE(startup::convertOldLedger(ledger()));

    EXPECT_EQ(filesIn(dir_.path()), QStringList({"data.mdb", "data.mdb.jet"}));
    EXPECT_EQ(fileDigest(file("data.mdb.jet")), original_);
    EXPECT_EQ(store::fileKind(ledger()), store::FileKind::Ledger);
    auto c = store::openLedger(ledger());
    EXPECT_EQ(c->query(QStringLiteral("SELECT COUNT(*) FROM データ")).field(0).toLongLong(), 61);

    ASSERT_EQ(shown().size(), 2u);
    EXPECT_EQ(shown()[0].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(shown()[0].title, QStringLiteral("メッセージ"));
    EXPECT_TRUE(shown()[0].text.contains(QStringLiteral("変換しますか"))) << shown()[0].text.toStdString();
    EXPECT_TRUE(shown()[0].text.contains(QStringLiteral("data.mdb.jet")));
    // The path stands on a line of its own, so no sentence wraps around it.
    EXPECT_TRUE(shown()[0].text.split(QLatin1Char('\n')).contains(QDir::toNativeSeparators(ledger())))
        << shown()[0].text.toStdString();
    const QString done = shown()[1].text;
    EXPECT_EQ(shown()[1].title, QStringLiteral("メッセージ"));
    EXPECT_TRUE(done.contains(QStringLiteral("明細 61 件、用途 27 件、タブ 3 件、カテゴリ 13 件を移しました。"))) << done.toStdString();
    EXPECT_FALSE(done.contains(QStringLiteral("確認してください")));
}

// No returns false and changes nothing. The second box announces the end and, like the question,
// gives the ledger's path on a line of its own.
TEST_F(StartupConversion, NoLeavesEverythingAndEnds) {
    put(QStringLiteral("ledger_basic.mdb"));
    ui::MessageBox::queueAnswers({ui::Answer::No});
    EXPECT_FALSE(startup::convertOldLedger(ledger()));
    EXPECT_EQ(filesIn(dir_.path()), QStringList({"data.mdb"}));
    EXPECT_EQ(fileDigest(ledger()), original_);
    ASSERT_EQ(shown().size(), 2u);
    EXPECT_TRUE(shown()[1].text.contains(QStringLiteral("終了"))) << shown()[1].text.toStdString();
    EXPECT_TRUE(shown()[1].text.split(QLatin1Char('\n')).contains(QDir::toNativeSeparators(ledger())));
}

// missing_table.mdb lacks the 用途 table, so conversion fails after yes. Afterwards data.mdb is back
// byte for byte, no .jet copy remains, and the last box gives that reason.
TEST_F(StartupConversion, FailurePutsTheOriginalBackUnchanged) {
    put(QStringLiteral("missing_table.mdb"));
    ui::MessageBox::queueAnswers({ui::Answer::Yes});
    EXPECT_FALSE(startup::convertOldLedger(ledger()));
    EXPECT_EQ(filesIn(dir_.path()), QStringList({"data.mdb"}));
    EXPECT_EQ(fileDigest(ledger()), original_);
    const QString why = ui::MessageBox::lastText();
    EXPECT_TRUE(why.contains(QStringLiteral("変換できませんでした"))) << why.toStdString();
    EXPECT_TRUE(why.contains(QStringLiteral("テーブル「用途」がありません"))) << why.toStdString();
    EXPECT_TRUE(why.contains(QStringLiteral("元のまま")));
}

} // namespace
