/*
 * Scans each source file in the window folders, line by line, for signs of the database engine. A
 * first test checks that the scan tells such lines apart from look-alikes. A line counts when a
 * string literal holds an SQL keyword phrase, when it includes the engine's headers, store/Sql.h
 * or store/Module1.h, or when it names the engine's types, the sql::k constants or Module1::.
 */
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The windows only show and ask: every statement and every engine type stays
// behind the store's functions, and store/Sql.h is the store's own.
bool reachesTheEngine(const QString& line) {
    // The match is case-sensitive and needs a double quote earlier on the same line with no quote
    // between. Lower-case prose in strings, and comments with no quote, pass.
    static const QRegularExpression sqlInString(
        QStringLiteral(R"re("[^"\n]*\b(SELECT|INSERT INTO|UPDATE \S+ SET|DELETE FROM|CREATE TABLE)\b)re"));
    static const QRegularExpression engine(QStringLiteral(
        R"re(#include\s+"(platform/db/[^"]+|store/Sql\.h|store/Module1\.h)"|\bdb::(DbError|Recordset|Rows|Transaction)\b|\bsql::k|\bModule1::)re"));
    return sqlInString.match(line).hasMatch() || engine.match(line).hasMatch();
}

TEST(Layering, CheckSeesEachWayIntoTheEngine) {
    const std::pair<const char*, bool> cases[] = {
        {R"(c.query(QStringLiteral("SELECT 日付 FROM データ"));)", true},
        {R"(c.execute("UPDATE パラメータ SET 値 = ?", {v});)", true},
        {R"(c.execute("DELETE FROM データ WHERE ID = ?");)", true},
        {R"(#include "platform/db/Connection.h")", true},
        {R"(#include "store/Sql.h")", true},
        {R"(} catch (const db::DbError& e) {)", true},
        {R"(Module1::db())", true},
        {R"(rows_ = store::periodRows(ledger_.connection(), tab, from, to);)", false},
        {R"(label->setText(QStringLiteral("selected rows, deleted from the grid"));)", false},
        {R"(// Selects the rows to delete from the grid)", false},
    };
    // Each case is a line and whether it must count as reaching the engine. The last three are
    // look-alikes that must not.
    for (const auto& [line, reaches] : cases) EXPECT_EQ(reachesTheEngine(QString::fromUtf8(line)), reaches) << line;
}

TEST(Layering, WindowFoldersHoldNoSqlAndNoEngine) {
    const QStringList windowFolders = {QStringLiteral("mainwin"), QStringLiteral("settings"),
                                       QStringLiteral("listwin"), QStringLiteral("correct"),
                                       QStringLiteral("signin"),  QStringLiteral("charts"),
                                       QStringLiteral("importwin"), QStringLiteral("search")};
    const QDir top(QStringLiteral(KICHOROKU_SOURCE_DIR));
    QStringList faults;
    int files = 0;
    for (const QString& folder : windowFolders) {
        QDirIterator it(top.filePath(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
            ++files;
            const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
            for (int i = 0; i < lines.size(); ++i)
                if (reachesTheEngine(lines[i]))
                    faults << QStringLiteral("%1:%2: %3").arg(top.relativeFilePath(path)).arg(i + 1).arg(lines[i].trimmed());
        }
    }
    // Catches a wrong KICHOROKU_SOURCE_DIR: with no files found, an empty fault list would pass
    // without checking anything.
    EXPECT_GT(files, 50) << "the window folders were not found under " KICHOROKU_SOURCE_DIR;
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

} // namespace
