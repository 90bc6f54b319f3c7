/*
 * Runs the built program as a separate process and checks its command-line answers. Help and
 * version print to standard output and exit 0 without creating any ledger. Unknown options, a
 * --ledger with no value, and a stray argument print the usage to standard error and exit 2.
 */
#include "tests/support/ProgramRun.h"
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The program as a user starts it; nothing here needs a window.
ProgramRun kichoroku(const QStringList& args) { return runProgram(QStringLiteral(KICHOROKU_EXE), args); }

// The ledger the help names when none is given: data.mdb in the folder of the program's
// executable.
const QString kProgramLedger = QDir(QFileInfo(QStringLiteral(KICHOROKU_EXE)).absolutePath()).filePath("data.mdb");

TEST(CommandLine, HelpAndVersionPrintInJapaneseAndEnglishAndExitZero) {
    QTemporaryDir dir;
    const QString mine = dir.filePath(QStringLiteral("mine.mdb"));
    struct Case { QStringList args; QStringList says; };
    // Each case lists texts the output must contain. Plain --help must name the default ledger in
    // full, up to the end of its line.
    const Case cases[] = {
        {{"--help"}, {"使い方", "Usage", "--ledger", "台帳ファイル / Ledger file: " + kProgramLedger + "\n"}},
        {{"-h"}, {"使い方", "Usage"}},
        {{"--ledger", mine, "--help"}, {"Ledger file: " + mine + "\n"}},
        {{"--ledger=" + mine, "--help"}, {"Ledger file: " + mine + "\n"}},
        {{"--version"}, {QStringLiteral("記帳録 (kichoroku) " KICHOROKU_VERSION "\n")}},
        {{"-v"}, {QStringLiteral("記帳録 (kichoroku) " KICHOROKU_VERSION "\n")}},
    };
    for (const Case& c : cases) {
        const ProgramRun r = kichoroku(c.args);
        const std::string what = c.args.join(' ').toStdString();
        EXPECT_EQ(r.status, 0) << what;
        EXPECT_TRUE(r.err.isEmpty()) << what << ": " << r.err.toStdString();
        for (const QString& s : c.says) EXPECT_TRUE(r.out.contains(s)) << what << ": " << r.out.toStdString();
    }
    // No case creates mine: help given with --ledger only reports that path.
    EXPECT_FALSE(QFileInfo::exists(mine)) << "asking creates nothing";
}

TEST(CommandLine, WrongCommandLinePrintsTheUsageAndExitsTwo) {
    struct Case { QStringList args; const char* says; };
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--help", "-x"}, "-x"},
        {{"--ledger"}, "--ledger"},
        {{"--ledger="}, "--ledger"},
        {{"stray.mdb"}, "stray.mdb"},
    };
    for (const Case& c : cases) {
        const ProgramRun r = kichoroku(c.args);
        const std::string what = c.args.join(' ').toStdString();
        EXPECT_EQ(r.status, 2) << what;
        EXPECT_TRUE(r.out.isEmpty()) << what;
        // The error output must name the offending argument and carry the usage in both languages.
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.says))) << what << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("使い方") && r.err.contains("Usage")) << what;
    }
}

} // namespace
