/*
 * Tests the statement reader. Each fixture file is read with readStatementFile and either compared
 * with the listing beside it, its encoding and its mapping source, or checked for the message and
 * line it is refused with. In-memory tests run readStatement on UTF-8 bytes to check quoting and
 * line endings, rows that are too short or too long, header recognition, a remembered column
 * mapping that a lookup returns by key, the mapping's text form, and the file-size limit.
 */
#include "statements/Statement.h"
#include <QFile>
#include <QTemporaryFile>
#include <gtest/gtest.h>

namespace {

// KICHOROKU_FIXTURES is a string path set by the build.
QString fixture(const QString& name) { return QStringLiteral(KICHOROKU_FIXTURES "/statements/") + name; }

QString readText(const QString& path) {
    QFile f(path);
    // A failed open is reported but does not stop the test; the empty text then fails the listing
    // comparison.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(f.readAll());
}

// Each statement file and what the reader makes of it: its listing (the
// .expected.txt beside it), or the error and its line.
struct FileCase {
    const char* file;
    const char* expected;   // nullptr: the file is refused
    // The message expected when the file is refused. errorLine is 0 where the error has no line,
    // as for an empty file or a file with no date columns.
    const char* error;
    int errorLine;
    // Checked only for files that read; for refused files this field and the next are left
    // value-initialised.
    statements::Encoding encoding;
    statements::MappingSource source;
};

const FileCase kFiles[] = {
    {"bank_preamble.csv", "bank_preamble.expected.txt", nullptr, 0, statements::Encoding::Cp932, statements::MappingSource::Header},
    {"card_two_holders.csv", "card_two_holders.expected.txt", nullptr, 0, statements::Encoding::Cp932, statements::MappingSource::Header},
    {"cloud_export.csv", "cloud_export.expected.txt", nullptr, 0, statements::Encoding::Utf8, statements::MappingSource::Header},
    {"era_signed.tsv", "era_signed.expected.txt", nullptr, 0, statements::Encoding::Utf8, statements::MappingSource::Header},
    {"headerless_card.csv", "headerless_card.expected.txt", nullptr, 0, statements::Encoding::Cp932, statements::MappingSource::Inferred},
    {"own_list.csv", "own_list.expected.txt", nullptr, 0, statements::Encoding::Cp932, statements::MappingSource::Header},
    {"empty.csv", nullptr, "ファイルが空です。", 0, {}, {}},
    {"binary.csv", nullptr, "明細のファイルではありません（文字でないデータがあります）。", 1, {}, {}},
    {"bad_encoding.csv", nullptr, "文字コードが UTF-8 でも Shift_JIS（CP932）でもない文字があります。", 2, {}, {}},
    {"unbalanced.csv", nullptr, "引用符（\"）が閉じられていません。", 3, {}, {}},
    {"no_dates.csv", nullptr, "日付と金額の列が見つかりません。見出しの行と列を選んでください。", 0, {}, {}},
};

class StatementFiles : public ::testing::TestWithParam<FileCase> {};

TEST_P(StatementFiles, ReadAsExpected) {
    const FileCase& c = GetParam();
    statements::Statement s;
    const std::optional<statements::ReadError> e = statements::readStatementFile(fixture(QString::fromUtf8(c.file)), s);
    if (!c.expected) {
        ASSERT_TRUE(e.has_value());
        EXPECT_EQ(e->message, QString::fromUtf8(c.error));
        EXPECT_EQ(e->line, c.errorLine);
        return;
    }
    // e is empty here, so the streamed text is only evaluated when the assertion fails, and then e
    // holds a value.
    ASSERT_FALSE(e.has_value()) << e->text().toStdString();
    EXPECT_EQ(s.encoding, c.encoding);
    EXPECT_EQ(s.source, c.source);
    EXPECT_EQ(statements::listing(s), readText(fixture(QString::fromUtf8(c.expected))));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, StatementFiles, ::testing::ValuesIn(kFiles),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // bank_preamble.csv becomes bank_preamble_csv.
                             std::string n = info.param.file;
                             for (char& ch : n) if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

statements::Statement read(const QByteArray& utf8, const statements::MappingLookup& lookup = {}) {
    statements::Statement s;
    const auto e = statements::readStatement(utf8, s, lookup);
    // Any read error fails the test, but the Statement read so far is still returned.
    EXPECT_FALSE(e.has_value()) << (e ? e->text().toStdString() : std::string());
    return s;
}

TEST(StatementReader, QuotesSeparatorsAndLineEndings) {
    // CR, LF and CR LF mixed; doubled quotes and a line break inside quotes.
    const statements::Statement s = read(
        "日付,内容,金額\r2026/11/01,\"He said \"\"hi\"\"\",100\n2026/11/02,\"two\r\nlines\",\"1,200\"\r\n2026/11/03,last,5");
    // The line break inside quotes does not split a record, so there are three rows.
    ASSERT_EQ(s.rows.size(), 3);
    EXPECT_EQ(s.rows[0].text, QStringLiteral("He said \"hi\""));
    // The quoted CR LF becomes a single space in the stored text.
    EXPECT_EQ(s.rows[1].text, QStringLiteral("two lines"));
    EXPECT_EQ(s.rows[1].amount, QStringLiteral("1200"));
    EXPECT_EQ(s.rows[1].line, 3);
    EXPECT_EQ(s.rows[2].line, 5);
}

TEST(StatementReader, RaggedRowsAreSkippedWithTheirLine) {
    const statements::Statement s = read("日付,内容,金額\n2026/11/01,a\n2026/11/02,b,3,extra\n");
    // The two-column row is skipped with its line, while the row with an extra fourth column is
    // kept with amount 3.
    ASSERT_EQ(s.rows.size(), 1);
    EXPECT_EQ(s.rows[0].amount, QStringLiteral("3"));
    ASSERT_EQ(s.skipped.size(), 1);
    EXPECT_EQ(s.skipped[0].line, 2);
    EXPECT_EQ(s.skipped[0].reason, QStringLiteral("列が足りません（2列）"));
}

TEST(StatementReader, HeaderNamesAreRecognisedByWhatTheyContain) {
    // Column indexes, with -1 where the header has no such column: a header gives either one
    // amount column or separate out and in columns.
    struct HeaderCase { const char* header; int date, text, amount, out, in; };
    const HeaderCase cases[] = {
        {"お取引日,お取引内容,お引出し,お預入れ,残高", 0, 1, -1, 2, 3},
        {"日付,摘要,支払い金額,預かり金額,差引残高", 0, 1, -1, 2, 3},
        {"年月日,内容,出金金額(円),入金金額(円),残高(円)", 0, 1, -1, 2, 3},
        {"ご利用年月日,利用店名・商品名,利用者,支払方法,利用金額（税込）,支払総額", 0, 1, 4, -1, -1},
        {"利用日/キャンセル日,店名,ご利用額", 0, 1, 2, -1, -1},
        {"No,取引日,入出金額,残高,摘要", 1, 4, 2, -1, -1},
        {"支払日,ご利用日,ご利用店名,支払金額", 1, 2, 3, -1, -1},
        {"日付,取引内容,金額（円）", 0, 1, 2, -1, -1},
    };
    for (const HeaderCase& c : cases) {
        const auto m = statements::mappingFromHeader(QString::fromUtf8(c.header).split(QLatin1Char(',')));
        ASSERT_TRUE(m.has_value()) << c.header;
        EXPECT_EQ(m->date, c.date) << c.header;
        EXPECT_EQ(m->text, c.text) << c.header;
        EXPECT_EQ(m->amount, c.amount) << c.header;
        EXPECT_EQ(m->out, c.out) << c.header;
        EXPECT_EQ(m->in, c.in) << c.header;
    }
    // A header with neither a date nor an amount column, or with no date column, gives no mapping.
    EXPECT_FALSE(statements::mappingFromHeader({QStringLiteral("口座番号"), QStringLiteral("普通 1234567")}));
    EXPECT_FALSE(statements::mappingFromHeader({QStringLiteral("摘要"), QStringLiteral("金額")}));
}

TEST(StatementReader, ARememberedMappingWinsOverTheHeader) {
    // The first record is a preamble, so the header is record 1.
    const QByteArray file = "口座,1\n日付,メモ,店,金額\n2026/11/01,x,ローソン,100\n";
    const statements::Statement first = read(file);
    EXPECT_EQ(first.rows[0].text, QStringLiteral("x"));
    // The key is built from the header cells joined by tabs.
    EXPECT_EQ(first.key, QStringLiteral("見出し:日付\tメモ\t店\t金額"));

    statements::Mapping chosen = first.mapping;
    chosen.text = 2;
    QStringList asked;
    // The lookup answers only for the header key, and its answer moves the text column to 店 at
    // index 2.
    const statements::Statement again = read(file, [&](const QString& key) -> std::optional<statements::Mapping> {
        asked << key;
        if (key == first.key) return statements::Mapping::fromText(chosen.toText());
        return std::nullopt;
    });
    EXPECT_EQ(again.source, statements::MappingSource::Remembered);
    EXPECT_EQ(again.mapping.headerRecord, 1);
    ASSERT_EQ(again.rows.size(), 1);
    EXPECT_EQ(again.rows[0].text, QStringLiteral("ローソン"));
    // The reader also asks under a key built from the column count, here 4. The lookup answers
    // nothing there, so the header key's answer is the one used.
    EXPECT_TRUE(asked.contains(QStringLiteral("列数:4:TA")));
}

TEST(StatementReader, MappingTextRoundTrips) {
    statements::Mapping m;
    m.headerRecord = 3; m.date = 0; m.text = 2; m.out = 4; m.in = 5; m.spendingNegative = true;
    // The text form round-trips every field, spendingNegative included.
    EXPECT_EQ(statements::Mapping::fromText(m.toText()), m);
    // Both a three-number text and the text with nine -1 values are refused.
    EXPECT_FALSE(statements::Mapping::fromText(QStringLiteral("1 0 0")));
    EXPECT_FALSE(statements::Mapping::fromText(QStringLiteral("1 -1 -1 -1 -1 -1 -1 -1 -1 -1 0")));
}

TEST(StatementReader, AFileOverTheLimitIsRefusedSayingTheLimit) {
    QTemporaryFile f;
    ASSERT_TRUE(f.open());
    // One byte over the limit. The refusal names the size, not the zero bytes the resize leaves.
    f.resize(statements::kMaxFileBytes + 1);
    f.close();
    statements::Statement s;
    const auto e = statements::readStatementFile(f.fileName(), s);
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->message, QStringLiteral("ファイルが大きすぎます。読み込めるのは 2 MB までです。"));
}

} // namespace
