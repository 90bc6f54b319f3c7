#include "JetFixtures.h"
#include "jetimport/Conversion.h"
#include "jetimport/StartupConversion.h"
#include "platform/db/Connection.h"
#include "platform/ui/MessageBox.h"
#include "store/Ledger.h"
#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A program folder holding an old Jet ledger as data.mdb.
class StartupConversion : public ::testing::Test {
protected:
    void SetUp() override { ui::MessageBox::clearHistory(); }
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

TEST_F(StartupConversion, YesConvertsAndKeepsTheOriginalBeside) {
    put(QStringLiteral("ledger_basic.mdb"));
    ui::MessageBox::queueAnswers({ui::Answer::Yes});
    EXPECT_TRUE(jetimport::convertAtStartup(nullptr, ledger()));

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
    const QString done = shown()[1].text;
    EXPECT_EQ(shown()[1].title, QStringLiteral("メッセージ"));
    EXPECT_TRUE(done.contains(QStringLiteral("明細 61 件、用途 27 件、タブ 3 件、カテゴリ 13 件を移しました。"))) << done.toStdString();
    EXPECT_FALSE(done.contains(QStringLiteral("確認してください")));
}

TEST_F(StartupConversion, TheReportListsRowsThatNeedAttention) {
    put(QStringLiteral("ledger_tricky.mdb"));
    ui::MessageBox::queueAnswers({ui::Answer::Yes});
    EXPECT_TRUE(jetimport::convertAtStartup(nullptr, ledger()));
    const QString done = ui::MessageBox::lastText();
    for (const char* line : {"データ ID 7: 金額が空です", "データ ID 10: 日付が年月日8桁の形ではありません（20240231）",
                             "データ ID 16: タブ「旧財布」はもうありません", "カテゴリ ID 26: タブ「雑費」の21番目のカテゴリです"})
        EXPECT_TRUE(done.contains(QString::fromUtf8(line))) << line << "\n" << done.toStdString();
}

TEST_F(StartupConversion, NoLeavesEverythingAndEnds) {
    put(QStringLiteral("ledger_basic.mdb"));
    ui::MessageBox::queueAnswers({ui::Answer::No});
    EXPECT_FALSE(jetimport::convertAtStartup(nullptr, ledger()));
    EXPECT_EQ(filesIn(dir_.path()), QStringList({"data.mdb"}));
    EXPECT_EQ(fileDigest(ledger()), original_);
    ASSERT_EQ(shown().size(), 2u);
    EXPECT_TRUE(shown()[1].text.contains(QStringLiteral("終了"))) << shown()[1].text.toStdString();
}

TEST_F(StartupConversion, FailurePutsTheOriginalBackUnchanged) {
    put(QStringLiteral("missing_table.mdb"));
    ui::MessageBox::queueAnswers({ui::Answer::Yes});
    EXPECT_FALSE(jetimport::convertAtStartup(nullptr, ledger()));
    EXPECT_EQ(filesIn(dir_.path()), QStringList({"data.mdb"}));
    EXPECT_EQ(fileDigest(ledger()), original_);
    const QString why = ui::MessageBox::lastText();
    EXPECT_TRUE(why.contains(QStringLiteral("変換できませんでした"))) << why.toStdString();
    EXPECT_TRUE(why.contains(QStringLiteral("テーブル「用途」がありません"))) << why.toStdString();
    EXPECT_TRUE(why.contains(QStringLiteral("元のまま")));
}

// The library crashes on this file: only its reader goes down. The original
// stays where and as it was, and nothing is left beside it.
TEST_F(StartupConversion, DamagedFileLeavesTheOriginalAndNothingElse) {
    put(QStringLiteral("../jet-damaged/crash_reading_rows.mdb"));
    ui::MessageBox::queueAnswers({ui::Answer::Yes});
    EXPECT_FALSE(jetimport::convertAtStartup(nullptr, ledger()));
    EXPECT_EQ(filesIn(dir_.path()), QStringList({"data.mdb"}));
    EXPECT_EQ(fileDigest(ledger()), original_);
    const QString why = ui::MessageBox::lastText();
    EXPECT_TRUE(why.contains(QStringLiteral("変換できませんでした"))) << why.toStdString();
    EXPECT_TRUE(why.contains(QStringLiteral("ファイルが壊れているおそれがあります"))) << why.toStdString();
    EXPECT_TRUE(why.contains(QStringLiteral("元のまま")));
}

// The original is kept under the backup name only once the new ledger is
// complete; if that name cannot be had, nothing has moved.
TEST_F(StartupConversion, NothingMovesWhenTheOriginalCannotBeKept) {
    put(QStringLiteral("ledger_basic.mdb"));
    writeFile(file("taken"), "someone else's");
    EXPECT_THROW(jetimport::convertInPlace(ledger(), file("taken")), jetimport::ImportError);
    EXPECT_EQ(filesIn(dir_.path()), QStringList({"data.mdb", "taken"}));
    EXPECT_EQ(fileDigest(ledger()), original_);
    EXPECT_EQ(fileDigest(file("taken")), QCryptographicHash::hash("someone else's", QCryptographicHash::Sha256));
}

TEST_F(StartupConversion, BackupTakesTheFirstFreeName) {
    for (const char* taken : {"data.mdb.jet", "data.mdb.jet.1"}) {
        QFile f(file(QString::fromLatin1(taken)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(taken);
    }
    put(QStringLiteral("ledger_double.mdb"));
    EXPECT_EQ(jetimport::backupName(ledger()), file("data.mdb.jet.2"));
    ui::MessageBox::queueAnswers({ui::Answer::Yes});
    EXPECT_TRUE(jetimport::convertAtStartup(nullptr, ledger()));
    EXPECT_EQ(filesIn(dir_.path()), QStringList({"data.mdb", "data.mdb.jet", "data.mdb.jet.1", "data.mdb.jet.2"}));
    EXPECT_EQ(fileDigest(file("data.mdb.jet.2")), original_);
    EXPECT_EQ(fileDigest(file("data.mdb.jet")), QCryptographicHash::hash("data.mdb.jet", QCryptographicHash::Sha256));
    EXPECT_TRUE(ui::MessageBox::lastText().contains(QStringLiteral("「data.mdb.jet.2」として残してあります")));
}

} // namespace
