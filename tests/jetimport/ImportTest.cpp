/*
 * Checks the import of an old Access (Jet) ledger into a new ledger file through importLedger.
 * Each fixture .mdb has an .expected.json that lists, for seven tables, the columns and rows an
 * independent reader found. The imported ledger is compared with that file value by value. Other
 * tests check the report of rows needing attention and its Japanese and plain texts, exact
 * currency, IDs after import, and refusals raised as ImportError. Every import, whether it
 * succeeds or not, must leave the source file's digest unchanged, and a refused one must leave no
 * file beside it. A fixed-seed test applies this to 300 damaged copies under short read limits.
 */
#include "tests/support/JetFixtures.h"
#include "jetimport/Importer.h"
#include "platform/db/Connection.h"
#include "store/Ledger.h"
#include "store/Summary.h"
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>

using jetimport::Attention;
using jetimport::ImportError;
using jetimport::importLedger;

namespace {

QJsonObject expected(const QString& name) {
    QFile f(jetFixture(name + QStringLiteral(".expected.json")));
    // A missing expectation file gives an empty object, which then fails the seven-table assertion
    // rather than comparing nothing.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

// One stored value against the independent reader's JSON value: numbers stay
// numbers, texts stay texts (exactly), yes/no is 0/1, NULL is NULL.
void expectValue(const QJsonValue& want, const QVariant& got, const std::string& where) {
    switch (want.type()) {
    case QJsonValue::Null:
        EXPECT_TRUE(got.isNull()) << where << " got " << got.toString().toStdString();
        break;
    case QJsonValue::Bool:
        // Yes/no columns must be stored as integers 0 or 1, not as booleans or text.
        EXPECT_EQ(got.typeId(), QMetaType::LongLong) << where;
        EXPECT_EQ(got.toLongLong(), want.toBool() ? 1 : 0) << where;
        break;
    case QJsonValue::Double:
        // Integer or real storage both pass as long as the number is equal; for example, 80000
        // stored as an integer matches JSON 80000.
        EXPECT_TRUE(got.typeId() == QMetaType::LongLong || got.typeId() == QMetaType::Double) << where;
        EXPECT_EQ(got.toDouble(), want.toDouble()) << where;
        break;
    case QJsonValue::String:
        EXPECT_EQ(got.typeId(), QMetaType::QString) << where;
        EXPECT_EQ(got.toString(), want.toString()) << where;
        break;
    default:
        ADD_FAILURE() << where << ": unexpected JSON value";
    }
}

// Every table of the expected file, row by row and value by value.
void expectLedgerContent(const QString& ledger, const QJsonObject& want) {
    auto c = store::openLedger(ledger); // also checks it is a usable ledger
    const QJsonObject tables = want.value(QStringLiteral("tables")).toObject();
    // The expected files describe exactly seven tables, and every one is queried in the ledger.
    ASSERT_EQ(tables.size(), 7);
    for (auto it = tables.begin(); it != tables.end(); ++it) {
        const QString table = it.key();
        const QJsonObject t = it.value().toObject();
        QStringList cols;
        // Column names are double-quoted for SQL and kept in JSON order, so field j lines up with
        // the j-th expected value.
        for (const QJsonValue& col : t.value(QStringLiteral("columns")).toArray())
            cols << QStringLiteral("\"%1\"").arg(col.toObject().value(QStringLiteral("name")).toString());
        // Tables with an ID keep it; the others keep the stored order.
        const QString order = cols.first() == QLatin1String("\"ID\"") ? QStringLiteral("ID") : QStringLiteral("rowid");
        db::Recordset r = c->query(QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY %3").arg(cols.join(','), table, order));
        const QJsonArray rows = t.value(QStringLiteral("rows")).toArray();
        // Row counts must match before values are compared, so a missing or extra row fails for
        // its table.
        ASSERT_EQ(r.recordCount(), rows.size()) << table.toStdString();
        for (int i = 0; i < rows.size(); ++i, r.moveNext()) {
            const QJsonArray row = rows[i].toArray();
            for (int j = 0; j < row.size(); ++j)
                expectValue(row[j], r.field(j),
                            QStringLiteral("%1 row %2 %3").arg(table).arg(i).arg(cols[j]).toStdString());
        }
    }
}

class ImportFixture : public ::testing::TestWithParam<const char*> {};

TEST_P(ImportFixture, EveryRowAndValueComesAcross) {
    const QString name = QString::fromLatin1(GetParam());
    QTemporaryDir dir;
    // The fixture is copied into the temporary folder so the digest check and the file listing
    // cover only this case's files.
    const QString source = copyFixture(name + QStringLiteral(".mdb"), dir.path(), QStringLiteral("old.mdb"));
    const QByteArray before = fileDigest(source);
    const QString ledger = dir.filePath(QStringLiteral("data.mdb"));

    const jetimport::ImportReport report = importLedger(source, ledger);

    const QJsonObject want = expected(name);
    const QJsonObject tables = want.value(QStringLiteral("tables")).toObject();
    // Each count in the report must equal the row_count the expected file gives for its table.
    EXPECT_EQ(report.entries, tables.value(QStringLiteral("データ")).toObject().value(QStringLiteral("row_count")).toInt());
    EXPECT_EQ(report.purposes, tables.value(QStringLiteral("用途")).toObject().value(QStringLiteral("row_count")).toInt());
    EXPECT_EQ(report.tabs, tables.value(QStringLiteral("タブ")).toObject().value(QStringLiteral("row_count")).toInt());
    EXPECT_EQ(report.categories, tables.value(QStringLiteral("カテゴリ")).toObject().value(QStringLiteral("row_count")).toInt());
    expectLedgerContent(ledger, want);
    // The imported entries are summed in the file itself, before any opening by the program.
    EXPECT_TRUE(store::summaryMatchesEntries(*db::Connection::open(ledger)));
    EXPECT_EQ(fileDigest(source), before);
    EXPECT_EQ(filesIn(dir.path()), QStringList({"data.mdb", "old.mdb"})); // no temporary left
}

// Six fixtures, each compared with its own .expected.json.
INSTANTIATE_TEST_SUITE_P(Jet, ImportFixture,
                         ::testing::Values("ledger_basic", "ledger_basic_v2003", "ledger_basic_pw",
                                           "ledger_tricky", "ledger_double", "ledger_currency"));

TEST(Import, DigestAndFlagComeAcrossAsStored) {
    QTemporaryDir dir;
    const QString ledger = dir.filePath(QStringLiteral("data.mdb"));
    importLedger(jetFixture(QStringLiteral("ledger_tricky.mdb")), ledger);
    auto c = store::openLedger(ledger);
    // Both columns of 個人情報 must come back as the text they were stored as.
    const db::Recordset r = c->query(QStringLiteral("SELECT 認証, フラグ FROM 個人情報"));
    ASSERT_EQ(r.recordCount(), 1);
    EXPECT_EQ(r.field(0), QVariant(QStringLiteral("-12345"))); // text, not the number
    EXPECT_EQ(r.field(1), QVariant(QStringLiteral("999")));
}

TEST(Import, CurrencyStaysExactAndNewIdsFollowTheOldOnes) {
    QTemporaryDir dir;
    const QString ledger = dir.filePath(QStringLiteral("data.mdb"));
    importLedger(jetFixture(QStringLiteral("ledger_currency.mdb")), ledger);
    auto c = store::openLedger(ledger);
    db::Recordset r = c->query(QStringLiteral("SELECT 金額 FROM データ WHERE ID = 7"));
    // A fractional currency value comes back exactly as 1234.5678.
    EXPECT_EQ(r.text(0), QStringLiteral("1234.5678"));
    r = c->query(QStringLiteral("SELECT 金額 FROM データ WHERE ID = 4"));
    EXPECT_EQ(r.field(0).typeId(), QMetaType::LongLong); // whole amounts stay whole
    c->execute(QStringLiteral("INSERT INTO データ (日付,タブ,カテゴリ,用途,金額) VALUES('20250101','生活費','食費','x',1)"));
    // The next ID is 8, continuing after the imported IDs rather than starting again.
    EXPECT_EQ(c->lastInsertId(), 8);
}

struct ReportCase {
    const char* fixture;
    // Each expected row gives the table, the ID, the reason and the offending value, in the order
    // the report lists them.
    std::vector<std::tuple<QString, qint64, Attention::Reason, QString>> rows;
};

TEST(Import, ReportListsTheRowsThatNeedAttention) {
    using R = Attention::Reason;
    const QString e = QStringLiteral("データ"), k = QStringLiteral("カテゴリ");
    const ReportCase cases[] = {
        {"ledger_tricky", {{e, 7, R::NullAmount, QString()},
                           {e, 10, R::BadDate, QStringLiteral("20240231")},
                           {e, 11, R::BadDate, QStringLiteral("2024/3/5")},
                           {e, 16, R::RemovedTab, QStringLiteral("旧財布")},
                           {k, 26, R::TooManyCategories, QStringLiteral("雑費")}}},
        {"ledger_double", {{e, 2, R::FractionalAmount, QStringLiteral("-1500.5")},
                           {e, 3, R::FractionalAmount, QStringLiteral("0.25")},
                           {e, 6, R::NullAmount, QString()}}},
        {"ledger_currency", {{e, 2, R::FractionalAmount, QStringLiteral("-1500.5")},
                             {e, 3, R::FractionalAmount, QStringLiteral("0.25")},
                             {e, 6, R::NullAmount, QString()},
                             {e, 7, R::FractionalAmount, QStringLiteral("1234.5678")}}},
        {"ledger_basic", {}},
    };
    // Each case imports into its own temporary folder, and ledger_basic must report nothing.
    for (const ReportCase& rc : cases) {
        QTemporaryDir dir;
        const auto report = importLedger(jetFixture(QString::fromLatin1(rc.fixture) + ".mdb"), dir.filePath("data.mdb"));
        // A size mismatch stops the case before the index loop could read past either list.
        ASSERT_EQ(report.attention.size(), qsizetype(rc.rows.size())) << rc.fixture;
        EXPECT_EQ(report.attentionCount, qint64(rc.rows.size()));
        for (size_t i = 0; i < rc.rows.size(); ++i) {
            const Attention& a = report.attention[qsizetype(i)];
            const auto& [table, id, reason, value] = rc.rows[i];
            EXPECT_EQ(a.table, table) << rc.fixture << " " << i;
            EXPECT_EQ(a.id, id) << rc.fixture << " " << i;
            EXPECT_EQ(a.reason, reason) << rc.fixture << " " << i;
            EXPECT_EQ(a.value, value) << rc.fixture << " " << i;
        }
    }
}

TEST(Import, ReportTexts) {
    QTemporaryDir dir;
    const auto report = importLedger(jetFixture(QStringLiteral("ledger_tricky.mdb")), dir.filePath("data.mdb"));
    // The last attention row is the 21st category of tab 雑費, the position the Japanese text shows
    // below.
    EXPECT_EQ(report.attention.last().position, 21);
    const QString ja = report.japanese(20);
    EXPECT_TRUE(ja.startsWith(QStringLiteral("明細 16 件、用途 10 件、タブ 3 件、カテゴリ 28 件を移しました。"))) << ja.toStdString();
    EXPECT_TRUE(ja.contains(QStringLiteral("データ ID 7: 金額が空です"))) << ja.toStdString();
    EXPECT_TRUE(ja.contains(QStringLiteral("データ ID 11: 日付が年月日8桁の形ではありません（2024/3/5）")));
    EXPECT_TRUE(ja.contains(QStringLiteral("データ ID 16: タブ「旧財布」はもうありません")));
    EXPECT_TRUE(ja.contains(QStringLiteral("カテゴリ ID 26: タブ「雑費」の21番目のカテゴリです")));
    // Five rows with a limit of 2 leave 3 unlisted, which the text counts at its end as ほか 3 行.
    EXPECT_TRUE(report.japanese(2).endsWith(QStringLiteral("ほか 3 行"))) << report.japanese(2).toStdString();
    const QString plain = report.plain();
    // The plain text opens with the four counts and the attention total, one per line.
    EXPECT_TRUE(plain.startsWith(QStringLiteral("entries: 16\npurposes: 10\ntabs: 3\ncategories: 28\nrows needing attention: 5\n")))
        << plain.toStdString();
    EXPECT_TRUE(plain.contains(QStringLiteral("  データ ID 10: date is not YYYYMMDD (20240231)\n")));
}

// A refused or failed import leaves the source as it was and writes nothing.
struct Refusal {
    const char* what;
    QString source;      // fixture name, or "" for a file made by the case
    QByteArray contents; // for a made file
    // Text that the Japanese message must contain.
    QString mustMention;
};

TEST(Import, RefusalsNameWhatIsWrongAndWriteNothing) {
    const Refusal cases[] = {
        {"not a ledger", QStringLiteral("not_a_ledger.mdb"), {}, QStringLiteral("記帳録の台帳ではありません")},
        {"missing table", QStringLiteral("missing_table.mdb"), {}, QStringLiteral("テーブル「用途」がありません")},
        {"not a Jet file", QString(), QByteArray("家計簿\r\n1,2,3\r\n"), QStringLiteral("Access（Jet）形式のファイルではありません")},
        {"an empty file", QString(), QByteArray(), QStringLiteral("Access（Jet）形式のファイルではありません")},
    };
    for (const Refusal& rc : cases) {
        QTemporaryDir dir;
        QString source = dir.filePath(QStringLiteral("old.mdb"));
        // A named fixture is copied to old.mdb; otherwise the case writes its own bytes there,
        // none at all for the empty file.
        if (!rc.source.isEmpty()) {
            source = copyFixture(rc.source, dir.path(), QStringLiteral("old.mdb"));
        } else {
            QFile f(source);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(rc.contents);
        }
        const QByteArray before = fileDigest(source);
        try {
            importLedger(source, dir.filePath(QStringLiteral("data.mdb")));
            // Reaching this line means the file was accepted, which fails the case.
            ADD_FAILURE() << rc.what << ": imported";
        } catch (const ImportError& e) {
            EXPECT_TRUE(e.japanese().contains(rc.mustMention)) << rc.what << ": " << e.japanese().toStdString();
            // Each refusal also carries a non-empty plain text.
            EXPECT_FALSE(e.plain().isEmpty());
        }
        // A refused import leaves the source unchanged, and data.mdb never appears.
        EXPECT_EQ(fileDigest(source), before) << rc.what;
        EXPECT_EQ(filesIn(dir.path()), QStringList({"old.mdb"})) << rc.what;
    }
}

TEST(Import, MissingTablePlainMessageNamesIt) {
    QTemporaryDir dir;
    try {
        importLedger(jetFixture(QStringLiteral("missing_table.mdb")), dir.filePath(QStringLiteral("data.mdb")));
        FAIL();
    } catch (const ImportError& e) {
        EXPECT_TRUE(e.plain().contains(QStringLiteral("用途"))) << e.plain().toStdString();
    }
}

TEST(Import, NeverOverwritesTheDestination) {
    QTemporaryDir dir;
    const QString ledger = dir.filePath(QStringLiteral("data.mdb"));
    // The destination already exists with other content.
    writeFile(ledger, "keep me");
    EXPECT_THROW(importLedger(jetFixture(QStringLiteral("ledger_basic.mdb")), ledger), ImportError);
    // The refusal leaves those bytes as they were, compared by SHA-256 digest.
    EXPECT_EQ(fileDigest(ledger), QCryptographicHash::hash("keep me", QCryptographicHash::Sha256));
}

TEST(Import, UnreadableRestOfFileFailsWithoutLeavingAnything) {
    // A ledger cut short: every table but the last reads; 個人情報's page is gone,
    // which libmdb reports only by ending the scan early.
    QTemporaryDir dir;
    const QString source = copyFixture(QStringLiteral("ledger_basic.mdb"), dir.path(), QStringLiteral("old.mdb"));
    QFile f(source);
    // The file is cut to 200 KiB in place.
    ASSERT_TRUE(f.resize(200 * 1024));
    const QByteArray before = fileDigest(source);
    try {
        importLedger(source, dir.filePath(QStringLiteral("data.mdb")));
        ADD_FAILURE() << "imported a damaged file";
    } catch (const ImportError& e) {
        // The message gives the rows read against the rows the table should hold: 0 of 1.
        EXPECT_TRUE(e.japanese().contains(QStringLiteral("テーブル「個人情報」を最後まで読めませんでした（1 行のうち 0 行）")))
            << e.japanese().toStdString();
    }
    EXPECT_EQ(fileDigest(source), before);
    EXPECT_EQ(filesIn(dir.path()), QStringList({"old.mdb"}));
}

// A data page that claims more rows than it holds: the rows that are not
// there are damage, not rows of empty values.
TEST(Import, ARowTheFileCannotHoldIsRefusedNamingItsTable) {
    QTemporaryDir dir;
    const QString source = copyFixture(QStringLiteral("ledger_tricky.mdb"), dir.path(), QStringLiteral("old.mdb"));
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(39 * 4096 + 12)); // データ's data page: its row count, 16
        // The two bytes of the row count are overwritten so the page claims rows it does not hold.
        f.write(QByteArray::fromHex("1b00"));
    }
    const QByteArray before = fileDigest(source);
    try {
        importLedger(source, dir.filePath(QStringLiteral("data.mdb")));
        ADD_FAILURE() << "imported rows that are not there";
    } catch (const ImportError& e) {
        EXPECT_TRUE(e.japanese().contains(QStringLiteral("テーブル「データ」を読めませんでした"))) << e.japanese().toStdString();
        // The plain text names the table as well.
        EXPECT_TRUE(e.plain().contains(QStringLiteral("table データ"))) << e.plain().toStdString();
    }
    EXPECT_EQ(fileDigest(source), before);
    EXPECT_EQ(filesIn(dir.path()), QStringList({"old.mdb"}));
}

// Damaged copies of the fixtures, made the same way on every run: each ends
// in a ledger or in a refusal, never in a crash or a hang of this process,
// and leaves the source as it was with nothing beside it.
TEST(Import, MutatedFilesEndInALedgerOrARefusal) {
    const QStringList sources = {"ledger_basic.mdb", "ledger_basic_v2003.mdb", "ledger_tricky.mdb",
                                 "ledger_double.mdb", "ledger_currency.mdb", "not_a_ledger.mdb"};
    // The originals are read once and damaged in memory, so the fixture files themselves are only
    // read.
    QList<QByteArray> originals;
    for (const QString& name : sources) {
        QFile f(jetFixture(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        originals << f.readAll();
    }
    // Short limits: a good file reads in a few hundredths of a second.
    jet::ReadLimits limits;
    // quietMs, cpuSeconds and memoryBytes bound each import, so a stalled or growing case is
    // stopped and still ends as imported or refused.
    limits.quietMs = 1000;
    limits.cpuSeconds = 2;
    limits.memoryBytes = 256LL * 1024 * 1024;
    // The fixed seed makes the same 300 cases on every run, so a reported case number points to
    // the same damage.
    std::mt19937 random(20240615);
    // below(n) gives a value from 0 to n-1 by taking the generator's output modulo n.
    auto below = [&](qsizetype n) { return qsizetype(random() % quint32(n)); };
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("old.mdb")), ledger = dir.filePath(QStringLiteral("data.mdb"));
    int imported = 0, refused = 0;
    for (int i = 0; i < 300; ++i) {
        QByteArray bytes = originals[below(originals.size())];
        const int pages = int(bytes.size() / 4096);
        // The case number picks one of three kinds of damage in turn; every offset starts at 4096,
        // so the first page stays whole.
        switch (i % 3) {
        case 0: // a few bytes changed anywhere past the header page
            for (int n = 1 + int(below(8)); n > 0; --n) bytes[4096 + below(bytes.size() - 4096)] = char(random());
            break;
        case 1: // cut short
            bytes.truncate(4096 + below(bytes.size() - 4096));
            break;
        case 2: { // one page copied over another, and a byte of it changed
            // Pages are drawn from 1 to pages-1, so the header page is neither source nor target;
            // from and to may be the same page.
            const qsizetype from = 4096 * (1 + below(pages - 1)), to = 4096 * (1 + below(pages - 1));
            bytes.replace(to, 4096, bytes.mid(from, 4096));
            bytes[to + below(4096)] = char(random());
            break;
        }
        }
        writeFile(source, bytes);
        const QByteArray before = fileDigest(source);
        try {
            importLedger(source, ledger, limits);
            ++imported;
            EXPECT_EQ(store::fileKind(ledger), store::FileKind::Ledger) << "case " << i;
            // The ledger is removed after each success because importLedger refuses an existing
            // destination, as NeverOverwritesTheDestination shows.
            QFile::remove(ledger);
        } catch (const ImportError& e) {
            ++refused;
            EXPECT_FALSE(e.japanese().isEmpty()) << "case " << i;
        }
        EXPECT_EQ(fileDigest(source), before) << "case " << i;
        // ASSERT stops the loop at the first case that leaves a file behind, since every later
        // case would meet it too.
        ASSERT_EQ(filesIn(dir.path()), QStringList({"old.mdb"})) << "case " << i;
    }
    // Every case ended in one of the two outcomes; any other exception would have ended the test
    // instead.
    EXPECT_EQ(imported + refused, 300);
    EXPECT_GT(refused, 0); // the damage was felt
    // The counts are recorded in the test output to show how many damaged files were still
    // accepted.
    RecordProperty("imported", imported);
    RecordProperty("refused", refused);
}

TEST(Import, DestinationFolderMissing) {
    QTemporaryDir dir;
    // The missing no/such folders are not created, and nothing is left in the temporary folder.
    EXPECT_THROW(importLedger(jetFixture(QStringLiteral("ledger_basic.mdb")), dir.filePath(QStringLiteral("no/such/data.mdb"))),
                 ImportError);
    EXPECT_TRUE(filesIn(dir.path()).isEmpty());
}

} // namespace
