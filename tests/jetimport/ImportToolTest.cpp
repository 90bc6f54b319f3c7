/*
 * Runs the import tool as a separate program and checks its exit status, its standard output and
 * error, and the files it leaves behind. The first test converts a tricky fixture and looks for
 * the count report and a warning. The second feeds failing argument sets and expects a
 * Japanese-then-English message on standard error and a folder left unchanged. The third starts
 * one process per damaged fixture at once, then waits for each in turn.
 */
#include "tests/support/JetFixtures.h"
#include "tests/support/ProgramRun.h"
#include "store/Ledger.h"
#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

// KICHOROKU_IMPORT_TOOL is a macro giving the tool's path; the returned ProgramRun carries status,
// out and err.
ProgramRun runTool(const QStringList& args) { return runProgram(QStringLiteral(KICHOROKU_IMPORT_TOOL), args); }

TEST(ImportTool, ImportsAndReportsOnStandardOutput) {
    QTemporaryDir dir;
    const QString to = dir.filePath(QStringLiteral("new.mdb"));
    const ProgramRun r = runTool({jetFixture(QStringLiteral("ledger_tricky.mdb")), to});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    // The four counts are matched as one block, so their order and their newline separators are
    // checked as well as their values.
    EXPECT_TRUE(r.out.contains(QStringLiteral("entries: 16\npurposes: 10\ntabs: 3\ncategories: 28\n"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("データ ID 16: tab 旧財布 no longer exists")));
    // The destination must be recognised as a ledger, not merely exist.
    EXPECT_EQ(store::fileKind(to), store::FileKind::Ledger);
}

TEST(ImportTool, FailuresExitNonZeroWithAMessageOnStandardError) {
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("existing.mdb"));
    // This file serves as the taken destination; its content "keep" is hashed at the end to prove
    // no case overwrote it.
    writeFile(existing, "keep");
    struct Case { const char* what; QStringList args; const char* mention; };
    const Case cases[] = {
        {"destination exists", {jetFixture(QStringLiteral("ledger_basic.mdb")), existing}, "already exists"},
        {"not a ledger", {jetFixture(QStringLiteral("not_a_ledger.mdb")), dir.filePath(QStringLiteral("a.mdb"))}, "not a ledger"},
        {"missing table", {jetFixture(QStringLiteral("missing_table.mdb")), dir.filePath(QStringLiteral("b.mdb"))}, "用途"},
        {"not Jet", {existing, dir.filePath(QStringLiteral("c.mdb"))}, "not a Jet"},
        {"no such file", {dir.filePath(QStringLiteral("none.mdb")), dir.filePath(QStringLiteral("d.mdb"))}, "does not exist"},
        {"wrong arguments", {jetFixture(QStringLiteral("ledger_basic.mdb"))}, "usage"},
    };
    for (const Case& c : cases) {
        const ProgramRun r = runTool(c.args);
        EXPECT_NE(r.status, 0) << c.what;
        EXPECT_TRUE(r.out.isEmpty()) << c.what;
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.mention))) << c.what << ": " << r.err.toStdString();
        // Japanese first, then the same in English.
        const QString first = r.err.section(QLatin1Char('\n'), 0, 0);
        // U+3000 is where CJK punctuation begins, so kana and kanji pass while an all-ASCII
        // English line does not.
        EXPECT_TRUE(std::any_of(first.begin(), first.end(), [](QChar ch) { return ch.unicode() >= 0x3000; }))
            << c.what << ": " << r.err.toStdString();
        // At least two newlines, one ending each language's line.
        EXPECT_GE(r.err.count(QLatin1Char('\n')), 2) << c.what;
    }
    // None of the destinations a.mdb to d.mdb may be left behind, not even partly written.
    EXPECT_EQ(filesIn(dir.path()), QStringList({"existing.mdb"}));
    EXPECT_EQ(fileDigest(existing), QCryptographicHash::hash("keep", QCryptographicHash::Sha256));
}

// Each of these once crashed, hung or exhausted the importer; they run side
// by side, as the slowest waits out the reader's time limit.
TEST(ImportTool, DamagedFilesExitOneLeavingTheSourceAndNothingElse) {
    QTemporaryDir dir;
    QStringList sources;
    QList<QByteArray> before;
    // Each QProcess is held by pointer because QObjects cannot be copied or moved while the vector
    // grows.
    std::vector<std::unique_ptr<QProcess>> runs;
    for (const QString& name : damagedFixtures()) {
        sources << copyFixture(QStringLiteral("../jet-damaged/") + name, dir.path(), name);
        before << fileDigest(sources.last());
        runs.push_back(std::make_unique<QProcess>());
        // Started without waiting, so all the damaged files are read at the same time.
        runs.back()->start(QStringLiteral(KICHOROKU_IMPORT_TOOL), {sources.last(), dir.filePath(QStringLiteral("new-") + name)});
    }
    for (size_t i = 0; i < runs.size(); ++i) {
        QProcess& p = *runs[i];
        // Relies on damagedFixtures() returning the same list, in the same order, as in the loop
        // above.
        const std::string name = damagedFixtures()[qsizetype(i)].toStdString();
        // Each wait is bounded at 60000 ms; because the processes already run side by side, the
        // total stays near the slowest one.
        ASSERT_TRUE(p.waitForFinished(60000)) << name;
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << name;
        EXPECT_EQ(p.exitCode(), 1) << name;
        EXPECT_TRUE(p.readAllStandardOutput().isEmpty()) << name;
        const QString err = QString::fromUtf8(p.readAllStandardError());
        bool refused = err.contains(QStringLiteral("could not be read"));
#if defined(__SANITIZE_ADDRESS__)
        // Under AddressSanitizer the library's endless catalogue read fails
        // an allocation and ends early, with none of the ledger's tables.
        refused = refused || err.contains(QStringLiteral("is not a ledger"));
#endif
        EXPECT_TRUE(err.startsWith(QStringLiteral("kichoroku-import: ")) && refused) << name << ": " << err.toStdString();
        // The source must be byte for byte as it was before the run.
        EXPECT_EQ(fileDigest(sources[qsizetype(i)]), before[qsizetype(i)]) << name;
    }
    QStringList left = damagedFixtures();
    left.sort();
    // Only the copied sources may remain, with no new- file; the expected list is sorted to
    // compare with filesIn's listing.
    EXPECT_EQ(filesIn(dir.path()), left);
}

} // namespace
