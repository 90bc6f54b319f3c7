/*
 * Runs the built statement tool as a separate program and checks its exit status, standard output
 * and standard error. Without a ledger, it prints the same listing the reader tests expect. With
 * --ledger and --tab, it adds a suggested category to each row and tells whether the row is new or
 * already recorded; a tab that does not exist ends the run with status 1.
 */
#include "tests/support/ProgramRun.h"
#include "tests/support/TempLedger.h"
#include "store/StatementImport.h"
#include <QFile>
#include <gtest/gtest.h>

namespace {

QString fixture(const QString& name) { return QStringLiteral(KICHOROKU_FIXTURES "/statements/") + name; }
// KICHOROKU_STATEMENT_TOOL is the tool's path from the build; runProgram captures the status and
// both streams.
ProgramRun tool(const QStringList& args) { return runProgram(QStringLiteral(KICHOROKU_STATEMENT_TOOL), args); }

TEST(StatementTool, PrintsTheRowsAndSkippedLines) {
    const ProgramRun r = tool({fixture(QStringLiteral("card_two_holders.csv"))});
    EXPECT_EQ(r.status, 0);
    QFile expected(fixture(QStringLiteral("card_two_holders.expected.txt")));
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
    // The output must match the fixture listing byte for byte, with nothing on standard error.
    EXPECT_EQ(r.out, QString::fromUtf8(expected.readAll()));
    EXPECT_EQ(r.err, QString());
}

TEST(StatementTool, AFileItCannotReadIsReportedInJapaneseWithItsLine) {
    const ProgramRun r = tool({fixture(QStringLiteral("unbalanced.csv"))});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, QString());
    // An error is written as program name, line number and message, ending with a newline.
    EXPECT_EQ(r.err, QStringLiteral("kichoroku-statement: 3行目: 引用符（\"）が閉じられていません。\n"));
}

class StatementToolOnLedger : public LedgerTest {};

TEST_F(StatementToolOnLedger, AddsTheSuggestedCategoryAndTheState) {
    // 生活費 is the new ledger's tab: ドラッグストア was bought under 日用品
    // before, and one of the two identical 2,200 lines is recorded already.
    db().execute(QStringLiteral("INSERT INTO 用途 (タブ名称,カテゴリ名称,コード,用途名称) VALUES(?,?,?,?)"),
                 {QStringLiteral("生活費"), QStringLiteral("日用品"), QStringLiteral("2026100112000000"),
                  QStringLiteral("ドラッグストア")});
    // A single recorded 2,200 entry, so of the two identical statement rows only one can be
    // matched.
    addEntry(QStringLiteral("20261013"), QStringLiteral("生活費"), QStringLiteral("日用品"), QStringLiteral("薬"), 2200);
    const ProgramRun r = tool({fixture(QStringLiteral("card_two_holders.csv")), QStringLiteral("--ledger"), ledgerPath(),
                               QStringLiteral("--tab"), QStringLiteral("生活費")});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    const QStringList lines = r.out.split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 5);
    EXPECT_EQ(lines[0], QStringLiteral("20261003\tアマゾン マーケットプレイス\t3480\t1\t\t新規"));
    // The first of the identical rows is matched (0, 記帳済み) and the second stays new (1, 新規); both
    // get 日用品 from the earlier purchase.
    EXPECT_EQ(lines[3], QStringLiteral("20261012\tドラッグストア﨑川\t2200\t0\t日用品\t記帳済み"));
    EXPECT_EQ(lines[4], QStringLiteral("20261012\tドラッグストア﨑川\t2200\t1\t日用品\t新規"));
    // Skipped lines follow the rows, written as #line, a tab, then the reason.
    EXPECT_EQ(lines[5], QStringLiteral("#1\t見出しより前の行"));

    const ProgramRun noTab = tool({fixture(QStringLiteral("card_two_holders.csv")), QStringLiteral("--ledger"), ledgerPath(),
                                   QStringLiteral("--tab"), QStringLiteral("ない")});
    EXPECT_EQ(noTab.status, 1);
    EXPECT_EQ(noTab.err, QStringLiteral("kichoroku-statement: タブ「ない」がないか、カテゴリがありません。\n"));
}

} // namespace
