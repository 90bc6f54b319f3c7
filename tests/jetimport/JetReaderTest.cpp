/*
 * Tests the Jet reading code on several levels: decoders turning raw bytes, currency units and day
 * counts into text; jet::File opening fixtures in this process and reading tables, column types
 * and typed values; jet::Reader, which reads through a helper program found beside the test
 * binary; and HelperChild's handling of a child stuck writing. rowsById collects a table's rows
 * keyed by their ID column for several tests. The time-zone test changes TZ and restores it, or
 * unsets it, afterwards.
 */
#include "tests/support/JetFixtures.h"
#include "jetimport/reader/JetFile.h"
#include "jetimport/reader/JetReader.h"
#include "jetimport/reader/JetText.h"
#include "jetimport/reader/HelperChild.h"
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <time.h>
#include <csignal>
#include <fcntl.h>
#include <future>
#include <unistd.h>

namespace {

// Copies the literal bytes into a vector so they can be passed as a pointer and length.
QString jet4(std::initializer_list<unsigned char> bytes) {
    const std::vector<unsigned char> b(bytes);
    return jet::decodeJet4Text(b.data(), int(b.size()));
}

// A read that fails while the child is blocked writing to the full pipe:
// the child is stopped and reaped, and the parent does not wait for ever.
TEST(HelperChild, AFailedReadStopsAChildBlockedOnAFullPipe) {
    // yes writes without end, so its pipe fills as soon as nothing drains it.
    jet::HelperChild child({QByteArrayLiteral("/usr/bin/yes")});
    const pid_t pid = child.pid();
    const int fd = child.outputFd();
    char first[16];
    // A first successful read shows the child is running and writing.
    ASSERT_GT(child.read(first, sizeof first, 5000), 0);
    // The pipe stays open elsewhere (so the child blocks rather than ends),
    // while the reader's own descriptor no longer reads: its next read fails.
    const int keep = ::dup(fd);
    const int writeOnly = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    // dup2 puts a write-only /dev/null in place of the reader's descriptor number, so the reader's
    // next read on it fails.
    ASSERT_GE(::dup2(writeOnly, fd), 0);
    ::close(writeOnly);
    ::usleep(200 * 1000); // the child fills the pipe meanwhile

    // The read runs on another thread so the test can bound how long it waits.
    auto reading = std::async(std::launch::async, [&child] {
        char buffer[64 * 1024];
        try {
            child.read(buffer, sizeof buffer, 5000);
        } catch (const jet::Error& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    });
    const bool ended = reading.wait_for(std::chrono::seconds(15)) == std::future_status::ready;
    if (!ended) ::kill(pid, SIGKILL); // frees the waiting parent, so the test can end
    EXPECT_TRUE(ended) << "the parent waited for a child blocked on the full pipe";
    // The error message must contain "failed".
    EXPECT_NE(reading.get().find("failed"), std::string::npos);
    // Signal 0 only probes; it succeeds even for an unreaped zombie, so a nonzero result shows the
    // child was both stopped and reaped.
    EXPECT_NE(::kill(pid, 0), 0) << "the child was left running";
    ::close(keep);
}

// FF FE marks the compressed form, where each byte is one character and a 00 byte switches between
// one-byte and two-byte characters in either direction. In the toggle case, A is read alone, 00
// switches to 42 30, giving あ, and 00 switches back for C. A lone byte left over at the end of a
// two-byte run is dropped.
TEST(JetText, Jet4PlainAndCompressedForms) {
    struct Case { const char* what; QString got; QString want; };
    const Case cases[] = {
        {"empty", jet4({}), ""},
        {"plain UTF-16LE", jet4({0x41, 0x00, 0x42, 0x30}), "Aあ"},
        {"surrogate pair kept", jet4({0x42, 0xD8, 0xB7, 0xDF, 0xCE, 0x91}), "𠮷野"},
        {"compressed, empty", jet4({0xFF, 0xFE}), ""},
        {"compressed", jet4({0xFF, 0xFE, 'J', 'o', 'e', '\'', 's', ' '}), "Joe's "},
        {"00 toggles to plain and back", jet4({0xFF, 0xFE, 'A', 0x00, 0x42, 0x30, 0x00, 'C'}), "AあC"},
        {"odd byte at the end of a plain run", jet4({0xFF, 0xFE, 0x00, 0x42, 0x30, 0x41}), "あ"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(JetText, Jet3IsCodePage932) {
    // 82 A0 is あ, 41 is A, 87 40 is ① and 20 is a space under code page 932.
    const unsigned char bytes[] = {0x82, 0xA0, 0x41, 0x87, 0x40, 0x20};
    EXPECT_EQ(jet::decodeJet3Text(bytes, 6), QStringLiteral("あA① "));
}

TEST(JetText, CurrencyIsExactDecimal) {
    // Amounts are integers in ten-thousandths with trailing zeros and a bare point dropped; for
    // example 12000000 gives 1200 and 2500 gives 0.25. The qint64 minimum checks that the sign is
    // handled without overflowing on negation.
    const std::pair<qint64, const char*> cases[] = {
        {0, "0"}, {12000000, "1200"}, {-15005000, "-1500.5"}, {2500, "0.25"}, {-2500, "-0.25"},
        {12345678, "1234.5678"}, {1, "0.0001"}, {std::numeric_limits<qint64>::min(), "-922337203685477.5808"},
    };
    for (const auto& [units, text] : cases) EXPECT_EQ(jet::currencyText(units), QString::fromLatin1(text)) << units;
}

// Every row of a table by its ID.
std::map<qint64, std::vector<jet::Value>> rowsById(const jet::File& f, const QString& table) {
    auto t = f.openTable(table);
    std::map<qint64, std::vector<jet::Value>> rows;
    const int id = t->columnIndex(QStringLiteral("ID"));
    while (t->next()) {
        std::vector<jet::Value> row;
        for (int i = 0; i < t->columns().size(); ++i) row.push_back(t->value(i));
        // Rows are keyed by the ID value, so a repeated ID would overwrite the earlier row.
        rows[t->value(id).integer] = row;
    }
    return rows;
}

TEST(JetFile, ReadsTablesColumnsAndTypedValues) {
    const jet::File f(jetFixture(QStringLiteral("ledger_tricky.mdb")));
    // Version 4 selects the Jet 4 layout, with UTF-16 and compressed text.
    EXPECT_EQ(f.version(), 4);
    for (const char* name : {"データ", "用途", "タブ", "カテゴリ", "ツール", "パラメータ", "個人情報"})
        EXPECT_TRUE(f.hasTable(QString::fromUtf8(name))) << name;

    const auto entries = f.openTable(QStringLiteral("データ"));
    QStringList names;
    QList<jet::Type> types;
    for (const jet::Column& c : entries->columns()) { names << c.name; types << c.type; }
    EXPECT_EQ(names, QStringList({"ID", "日付", "タブ", "カテゴリ", "用途", "金額"}));
    EXPECT_EQ(types, QList<jet::Type>({jet::Type::Long, jet::Type::Text, jet::Type::Text, jet::Type::Text,
                                        jet::Type::Text, jet::Type::Long}));
    // The stored row count agrees with the 16 rows read below.
    EXPECT_EQ(entries->storedRowCount(), 16);

    const auto rows = rowsById(f, QStringLiteral("データ"));
    ASSERT_EQ(rows.size(), 16u);
    EXPECT_EQ(rows.at(6)[4].kind, jet::Value::Kind::Text);      // "" stays text
    EXPECT_EQ(rows.at(6)[4].text, QString(""));
    EXPECT_TRUE(rows.at(15)[4].isNull());                       // NULL stays NULL
    EXPECT_TRUE(rows.at(7)[5].isNull());
    EXPECT_EQ(rows.at(5)[4].text, QStringLiteral("𠮷野家 牛丼"));
    EXPECT_EQ(rows.at(1)[3].text, QStringLiteral("食費 "));     // trailing blank kept
    // The smallest 32-bit Long comes through as a 64-bit integer with its sign intact.
    EXPECT_EQ(rows.at(9)[5].integer, -2147483648LL);

    const auto categories = rowsById(f, QStringLiteral("カテゴリ"));
    // Column 5 of カテゴリ is the yes/no column; only ID 5 holds yes.
    for (const auto& [id, row] : categories) {
        EXPECT_EQ(row[5].kind, jet::Value::Kind::Integer);
        EXPECT_EQ(row[5].integer, id == 5 ? 1 : 0) << "集約 of " << id; // yes/no as 1/0
    }
}

TEST(JetFile, CurrencyAndDoubleAmounts) {
    const auto currency = rowsById(jet::File(jetFixture(QStringLiteral("ledger_currency.mdb"))), QStringLiteral("データ"));
    // Currency comes back as exact decimal text, not a double.
    EXPECT_EQ(currency.at(7)[5].kind, jet::Value::Kind::Decimal);
    EXPECT_EQ(currency.at(7)[5].text, QStringLiteral("1234.5678"));
    EXPECT_EQ(currency.at(2)[5].text, QStringLiteral("-1500.5"));
    EXPECT_TRUE(currency.at(6)[5].isNull());

    const auto dbl = rowsById(jet::File(jetFixture(QStringLiteral("ledger_double.mdb"))), QStringLiteral("データ"));
    // A Double column keeps its binary value as Real.
    EXPECT_EQ(dbl.at(2)[5].kind, jet::Value::Kind::Real);
    EXPECT_EQ(dbl.at(2)[5].real, -1500.5);
    EXPECT_EQ(dbl.at(3)[5].real, 0.25);
}

TEST(JetText, DatesAreWallClockArithmetic) {
    // Days count from 1899-12-30, and the fraction always adds time forward within its day. So
    // -1.25 is the 29th at 06:00, and -0.5 is the 30th at 12:00. Times round to the nearest
    // second: 2.9999999999 days reaches the next midnight, and 0.99998 of a day is 86398.27 s,
    // giving 23:59:58. The range is 0100-01-01 to 9999-12-31.
    const std::pair<double, const char*> cases[] = {
        {0, "1899-12-30 00:00:00"},       {45488.5, "2024-07-15 12:00:00"}, {45292.25, "2024-01-01 06:00:00"},
        {-1.25, "1899-12-29 06:00:00"},   {-0.5, "1899-12-30 12:00:00"},    {2.9999999999, "1900-01-02 00:00:00"},
        {-657434, "0100-01-01 00:00:00"}, {2958465.99998, "9999-12-31 23:59:58"},
    };
    for (const auto& [days, text] : cases) EXPECT_EQ(jet::dateTimeText(days), QString::fromLatin1(text)) << days;
    // NaN, huge values and days just outside that range give a null string rather than a date.
    for (double bad : {std::nan(""), 1e300, -657435.0, 2958466.0}) EXPECT_TRUE(jet::dateTimeText(bad).isNull()) << bad;
}

// ledger_dates.mdb holds dates in 金額: they read the same in Tokyo and in
// Berlin (summer time there), in this process and through the helper.
TEST(JetFile, DatesReadTheSameInEveryTimeZone) {
    // The last row yields empty text.
    const QStringList want = {"2024-07-15 12:00:00", "1895-11-21 12:00:00", "1899-12-30 06:00:00",
                              "2680-04-19 00:00:00", "1899-12-30 00:00:00", ""};
    const QByteArray savedTz = qgetenv("TZ");
    // Whether TZ was set at all is kept, so an absent TZ is unset again rather than set to empty.
    const bool hadTz = qEnvironmentVariableIsSet("TZ");
    for (const char* tz : {"Asia/Tokyo", "Europe/Berlin"}) {
        qputenv("TZ", tz);
        // tzset makes the C library take up the new TZ before anything converts times.
        tzset();
        const auto rows = rowsById(jet::File(jetFixture(QStringLiteral("ledger_dates.mdb"))), QStringLiteral("データ"));
        QStringList inProcess;
        for (const auto& [id, row] : rows) inProcess << row[5].text;
        EXPECT_EQ(inProcess, want) << tz;

        // The Reader is told in advance which tables it will read; next fills row and returns
        // false after the last one.
        jet::Reader reader(jetFixture(QStringLiteral("ledger_dates.mdb")), {QStringLiteral("データ")});
        QStringList helper;
        std::vector<jet::Value> row;
        while (reader.next(QStringLiteral("データ"), row)) helper << row[5].text;
        EXPECT_EQ(helper, want) << tz;
    }
    if (hadTz) qputenv("TZ", savedTz);
    else qunsetenv("TZ");
    tzset();
}

TEST(JetReader, FindsItsHelperBesideTheProgram) {
    // The helper must sit in the running test program's directory and be executable.
    EXPECT_EQ(QFileInfo(jet::Reader::helperPath()).absolutePath(), QCoreApplication::applicationDirPath());
    EXPECT_TRUE(QFileInfo(jet::Reader::helperPath()).isExecutable());
}

TEST(JetFile, RefusesWhatIsNotJet) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.mdb"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file has content but no Jet header, so opening it must fail with NotJet rather than with
    // some other error.
    f.write(QByteArray(4096, 'x'));
    f.close();
    try {
        jet::File file(path);
        FAIL() << "opened a file that is not Jet";
    } catch (const jet::Error& e) {
        EXPECT_EQ(e.kind(), jet::Error::Kind::NotJet);
    }
}

} // namespace
