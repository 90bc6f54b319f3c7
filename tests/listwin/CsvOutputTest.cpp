/*
 * Exercises CSV output from the list window end to end. Each test fills the ledger through the
 * ListWindowTest fixture and extracts a period of the 家計 tab. It answers the save dialog with a
 * queued path or a cancel, then checks the bytes on disk, the message boxes shown, whether the
 * window closed and whether its host was re-enabled. Unwritable and FileSizeLimit force write
 * failures for one scope by changing file flags or the process's file-size limit. The last two
 * tests call listwin::writeCsv directly on a QBuffer, checking its return value and its count of
 * replaced characters without any window.
 */
#include "tests/support/Controls.h"
#include "listwin/CsvOutput.h"
#include "platform/db/Transaction.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SaveDialog.h"
#include "tests/listwin/ListWindowTest.h"
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Turns a hex literal into raw bytes, so expected file contents in code page 932 can be written
// without depending on this source file's own encoding.
QByteArray hex(const char* h) { return QByteArray::fromHex(h); }

// 日付,カテゴリ,用途,金額,累計, in code page 932.
const QByteArray kListHeaderLine = hex("93fa95742c834a83658353838a2c977093722c8be08a7a2c97dd8c762c") + "\r\n";

// Returns an empty array when the file cannot be opened, so a missing output file compares unequal
// to any non-empty expectation instead of aborting the test.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class CsvOutput : public ListWindowTest {
protected:
    // Every test starts from cleared books holding only the 家計 tab with the 食費 and 日用品 categories;
    // tests add any further categories themselves.
    void SetUp() override {
        ListWindowTest::SetUp();
        clearBooks();
        addTab("家計");
        addCategory("家計", "食費");
        addCategory("家計", "日用品");
    }
    // Callers often pass names without .csv, so the test can see the suffix the output step adds.
    QString path(const QString& name) const { return QDir(folder()).filePath(name); }
    // Extracts this month of 家計 in the chosen format.
    void extractHousehold(bool table = false) {
        open();
        chooseTab("家計");
        if (table) click(names::kTableFormat);
        extract();
    }
    // The answer is queued before the click because the dialog consumes it when it opens;
    // std::nullopt acts as Cancel. Flushing deferred deletes afterwards lets a window that closed
    // itself be destroyed, so form reads null.
    void output(const std::optional<QString>& answer) {
        ui::SaveDialog::queueAnswer(answer);
        click(names::kOutputButton);
        flushDeferredDeletes();
    }
    // Lists plain files only, for comparing the folder before and after an output that must leave
    // nothing behind.
    QStringList filesInFolder() const {
        return QDir(folder()).entryList(QDir::Files | QDir::NoDotAndDotDot);
    }
};

// One entry gives the header, one data line and the list's trailing blank row. Every cell, the
// last included, is followed by a comma, so five columns give five commas per line before CRLF.
TEST_F(CsvOutput, ExactBytesOfASmallList) {
    addEntry("20240305", "家計", "食費", "パン", 1200);
    extractHousehold();
    output(path("家計"));

    // 2024.03.05,食費,パン,1200,1200, then the blank row.
    const QByteArray expected = kListHeaderLine
        + hex("323032342e30332e30352c904894ef2c837083932c313230302c31323030") + ",\r\n"
        + ",,,,,\r\n";
    EXPECT_EQ(readAll(path("家計.csv")), expected);
    // The filter string is compared exactly, full-width letters and the part after the bar
    // included.
    EXPECT_EQ(ui::SaveDialog::lastFilter(), "ＣＳＶファイル(*.CSV)|csv");
    EXPECT_TRUE(form.isNull());
    EXPECT_TRUE(host.enabled);
    EXPECT_EQ(param("一覧位置w"), "9870");
    // The user is told which file now holds the list.
    ASSERT_EQ(ui::MessageBox::history().size(), 1u);
    EXPECT_EQ(ui::MessageBox::lastText(),
              QStringLiteral("ファイル「%1」を書き込みました。").arg(QDir::toNativeSeparators(path("家計.csv"))));
}

// ".csv" is added to a name without it, never a second time.
TEST_F(CsvOutput, TheSuffixIsAddedOnce) {
    // Only a .csv suffix counts, in either letter case: 控え.CSV keeps its upper-case suffix, while
    // 家計.txt still gets .csv appended.
    const struct { const char* typed; const char* written; } cases[] = {
        {"家計", "家計.csv"}, {"家計.csv", "家計.csv"}, {"控え.CSV", "控え.CSV"}, {"家計.txt", "家計.txt.csv"},
    };
    // Each case extracts again because a successful output closes the window.
    for (const auto& c : cases) {
        extractHousehold();
        output(path(c.typed));
        EXPECT_TRUE(QFileInfo::exists(path(c.written))) << c.typed;
        // A doubled suffix would show up as the expected name with one more .csv.
        EXPECT_FALSE(QFileInfo::exists(path(QString(c.written) + ".csv"))) << c.typed;
    }
}

// The dialog suggests the tab and the period as the file's name.
TEST_F(CsvOutput, TheDialogSuggestsTheTabAndThePeriod) {
    extractHousehold();
    // Cancelling still records the name the dialog suggested.
    output(std::nullopt);
    EXPECT_EQ(ui::SaveDialog::lastSuggestedName(), "家計_2024年3月.csv");
    // The name follows the rows in the grid: a period chosen but not yet
    // extracted does not rename them.
    click(names::kLastMonth);
    output(std::nullopt);
    EXPECT_EQ(ui::SaveDialog::lastSuggestedName(), "家計_2024年3月.csv");
    extract();
    output(std::nullopt);
    EXPECT_EQ(ui::SaveDialog::lastSuggestedName(), "家計_2024年2月.csv");

    // A period of exactly one calendar month, from its first to its last day, gets the
    // year-and-month form. Any other pair falls back to from-to as typed, with slashes removed:
    // for example an impossible day such as 20260299, or a range not starting on the 1st. So
    // 2026/3/1 and 2026/3/31 give 202631-2026331. Characters such as / and : are dropped from the
    // tab name, and an empty tab becomes 一覧.
    const struct { const char* tab; const char* from; const char* to; const char* name; } cases[] = {
        {"生活費", "20261201", "20261231", "生活費_2026年12月.csv"},
        {"生活費", "20260201", "20260228", "生活費_2026年2月.csv"},
        {"生活費", "20260201", "20260299", "生活費_20260201-20260299.csv"},
        {"生活費", "20261126", "20261225", "生活費_20261126-20261225.csv"},
        {"生活費", "2026/3/1", "2026/3/31", "生活費_202631-2026331.csv"},
        {"a/b:c", "20260101", "20260131", "abc_2026年1月.csv"},
        {"", "20260101", "20260131", "一覧_2026年1月.csv"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(listwin::suggestedCsvName(c.tab, c.from, c.to), c.name) << c.name;
}

// A comma inside the use text is removed rather than quoted, and amounts are written without
// grouping commas. The running total includes the negative entry: 1234567 - 1500 = 1233067.
TEST_F(CsvOutput, CommasRemovedAmountsPlain) {
    addEntry("20240301", "家計", "食費", "a,b,c", 1234567);
    addEntry("20240302", "家計", "食費", "返品", -1500);
    extractHousehold();
    output(path("out"));
    const QByteArray bytes = readAll(path("out.csv"));
    const QList<QByteArray> lines = bytes.split('\n');
    ASSERT_EQ(lines.size(), 5); // four lines and the empty rest after the last LF
    EXPECT_TRUE(lines[1].contains(",abc,1234567,1234567,\r"));
    EXPECT_TRUE(lines[2].contains(",-1500,1233067,\r"));
    EXPECT_EQ(lines[3], ",,,,,\r");
    EXPECT_EQ(lines[4], "");
}

// 合計 is added with the arguments the extraction tests use for an aggregate, so it gets no column.
// That leaves 日付, 用途, 食費, 日用品, 雑費 and 累計, six cells each followed by a comma. The second data row
// has empty 食費 and 日用品 cells, then 84 and the total 100 + 84 = 184.
TEST_F(CsvOutput, TableLinesHoldKPlusThreeCommas) {
    addCategory("家計", "合計", 0, 1);
    addCategory("家計", "雑費");
    addEntry("20240301", "家計", "食費", "パン", 100);
    addEntry("20240302", "家計", "雑費", "切手", 84);
    extractHousehold(true);
    output(path("表"));
    const QList<QByteArray> lines = readAll(path("表.csv")).split('\n');
    ASSERT_EQ(lines.size(), 5);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(lines[i].count(','), 3 + 3) << i;
        EXPECT_TRUE(lines[i].endsWith(",\r")) << i;
    }
    EXPECT_TRUE(lines[2].endsWith(",,84,184,\r"));
}

// Before any extraction the grid is the two-by-two grid the window opens with, and each empty cell
// still gets its trailing comma.
TEST_F(CsvOutput, BeforeAnyExtractionTheEmptyGrid) {
    open();
    output(path("空"));
    EXPECT_EQ(readAll(path("空.csv")), QByteArray(",,\r\n,,\r\n"));
}

// The dialog knew only the name typed; the file written has ".csv" added, so
// that is the one asked about before it is replaced.
TEST_F(CsvOutput, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo) {
    addEntry("20240301", "家計", "食費", "パン", 100);
    const QString target = path("家計.csv");
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old content\r\n");
    }
    extractHousehold();
    // No is queued so the first output declines the replace; the old bytes stay and the window
    // stays open.
    ui::MessageBox::queueAnswers({ui::Answer::No});
    output(path("家計"));
    ASSERT_EQ(ui::MessageBox::history().size(), 1u);
    EXPECT_EQ(ui::MessageBox::history().front().buttons, ui::Buttons::YesNo);
    EXPECT_TRUE(ui::MessageBox::lastText().contains(QDir::toNativeSeparators(target))) << ui::MessageBox::lastText().toStdString();
    EXPECT_EQ(readAll(target), QByteArray("old content\r\n"));
    ASSERT_FALSE(form.isNull());

    // Yes replaces the file, and the message that follows is the success notice, not the question.
    ui::MessageBox::queueAnswers({ui::Answer::Yes});
    output(path("家計"));
    EXPECT_TRUE(readAll(target).startsWith(kListHeaderLine));
    EXPECT_TRUE(form.isNull());
    EXPECT_TRUE(ui::MessageBox::lastText().startsWith("ファイル「")) << ui::MessageBox::lastText().toStdString();
}

// Cancel leaves the folder unchanged and the window visible, with its host still disabled.
TEST_F(CsvOutput, CancelWritesNothingAndStaysOpen) {
    extractHousehold();
    const QStringList before = filesInFolder();
    output(std::nullopt);
    EXPECT_EQ(filesInFolder(), before);
    ASSERT_FALSE(form.isNull());
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(host.enabled);
}

// Each of the two emoji, outside code page 932, becomes one '?', and the message reports the count
// 2 along with the file's path; the second entry's characters map and add no '?'.
TEST_F(CsvOutput, UnmappableCharactersBecomeQuestionMarks) {
    addEntry("20240301", "家計", "食費", "ケーキ🎂🍰", 500);
    addEntry("20240302", "家計", "食費", "髙橋～①", 100); // code page 932 holds these
    extractHousehold();
    output(path("絵文字"));
    const QByteArray bytes = readAll(path("絵文字.csv"));
    EXPECT_TRUE(bytes.contains(hex("8350815b834c") + "??,500,"));
    EXPECT_EQ(bytes.count('?'), 2);
    ASSERT_EQ(ui::MessageBox::history().size(), 1u);
    EXPECT_TRUE(ui::MessageBox::lastText().contains("2文字")) << ui::MessageBox::lastText().toStdString();
    EXPECT_TRUE(ui::MessageBox::lastText().contains(QDir::toNativeSeparators(path("絵文字.csv"))));
    EXPECT_TRUE(form.isNull());
    EXPECT_TRUE(host.enabled);
}

// A target in a folder that does not exist is reported with the suffixed path and a missing-folder
// reason, and the window stays open for another try.
TEST_F(CsvOutput, MissingFolderIsReportedAndWindowStays) {
    extractHousehold();
    const QString target = path("ない/家計");
    output(target);
    ASSERT_EQ(ui::MessageBox::history().size(), 1u);
    const QString text = ui::MessageBox::lastText();
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(target + ".csv"))) << text.toStdString();
    EXPECT_TRUE(text.contains("フォルダがありません")) << text.toStdString();
    ASSERT_FALSE(form.isNull());
    EXPECT_FALSE(host.enabled);
}

// Makes a file unwritable even for root (immutable), or read-only otherwise.
class Unwritable {
public:
    // Non-root users get mode 0444; root bypasses permission bits, so the immutable flag is set
    // instead. ok_ stays false if neither change takes effect, letting the test skip.
    explicit Unwritable(const QString& path) : path_(path) {
        if (geteuid() != 0) {
            ok_ = chmod(path.toLocal8Bit().constData(), 0444) == 0;
            return;
        }
        setImmutable(true);
    }
    // Undoes the change so the file can be removed afterwards; for non-root users mode 0644 is
    // set, whatever the mode was before.
    ~Unwritable() {
        if (geteuid() == 0) setImmutable(false);
        else chmod(path_.toLocal8Bit().constData(), 0644);
    }
    bool ok() const { return ok_; }

private:
    // Reads the inode flags and sets or clears only FS_IMMUTABLE_FL, keeping the others. ok_
    // records whether the set succeeded; if the file cannot be opened or its flags cannot be read,
    // nothing changes.
    void setImmutable(bool on) {
        const int fd = ::open(path_.toLocal8Bit().constData(), O_RDONLY);
        if (fd < 0) return;
        int flags = 0;
        if (ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ok_ = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
    }
    QString path_;
    bool ok_ = false;
};

TEST_F(CsvOutput, ReadOnlyFileIsReportedAndKept) {
    addEntry("20240301", "家計", "食費", "パン", 100);
    const QString target = path("古い.csv");
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old content\r\n");
    }
    Unwritable guard(target);
    if (!guard.ok()) GTEST_SKIP() << "cannot make a file read-only here";
    extractHousehold();
    ui::MessageBox::queueAnswers({ui::Answer::Yes}); // replace it
    output(path("古い"));
    // The first message is the replace question, answered by the queued Yes; the second reports
    // the failure.
    ASSERT_EQ(ui::MessageBox::history().size(), 2u);
    EXPECT_TRUE(ui::MessageBox::lastText().contains(QDir::toNativeSeparators(target)));
    // The reason is given once, without the system's words for the same.
    EXPECT_EQ(ui::MessageBox::lastText().count(QDir::toNativeSeparators(target)), 1) << ui::MessageBox::lastText().toStdString();
    EXPECT_FALSE(ui::MessageBox::lastText().contains(QStringLiteral("（"))) << ui::MessageBox::lastText().toStdString();
    EXPECT_EQ(readAll(target), QByteArray("old content\r\n"));
    ASSERT_FALSE(form.isNull());
    EXPECT_FALSE(host.enabled);
}

// A write that runs out of room (the file size limit stands in for a full disk).
class FileSizeLimit {
public:
    // SIGXFSZ is ignored so that writing past the soft limit fails with an error instead of
    // killing the test process. Only the soft limit is lowered, and the destructor restores both
    // the limit and the previous handler.
    explicit FileSizeLimit(rlim_t bytes) {
        old_ = signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit lim = saved_;
        lim.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lim);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, old_);
    }

private:
    rlimit saved_{};
    sighandler_t old_;
};

// 300 entries make a file far larger than the 4096-byte limit. The test requires that the old
// content survive the failed write and that the folder hold no extra file afterwards.
TEST_F(CsvOutput, FailedWriteKeepsTheOldFileWhole) {
    {
        db::Transaction t(db());
        for (int i = 0; i < 300; ++i) addEntry("20240301", "家計", "食費", QString("品物%1").arg(i), 100 + i);
        t.commit();
    }
    const QString target = path("大きい.csv");
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old content\r\n");
    }
    extractHousehold();
    const QStringList before = filesInFolder();
    {
        // The limit holds only inside this scope, so the test's later reads and the fixture's
        // cleanup are unaffected.
        FileSizeLimit limit(4096);
        output(path("大きい"));
    }
    ASSERT_EQ(ui::MessageBox::history().size(), 1u);
    EXPECT_TRUE(ui::MessageBox::lastText().contains(QDir::toNativeSeparators(target)));
    EXPECT_EQ(readAll(target), QByteArray("old content\r\n"));
    EXPECT_EQ(filesInFolder(), before); // no temporary file left behind
    ASSERT_FALSE(form.isNull());
    EXPECT_FALSE(host.enabled);
}

// The writer alone, against a device that refuses writes.
TEST(CsvWriter, ReportsADeviceThatRefuses) {
    // writeCsv must report failure on a device that was never opened. On success it ends each cell
    // with a comma and each row with CRLF.
    ui::GridModel grid;
    grid.resize(2, 2);
    grid.setText(0, 0, "x");
    QBuffer closed; // never opened: every write fails
    EXPECT_FALSE(listwin::writeCsv(grid, closed));

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // Starting at -1 shows that writeCsv sets the count even when it is zero.
    int replaced = -1;
    EXPECT_TRUE(listwin::writeCsv(grid, buffer, &replaced));
    EXPECT_EQ(buffer.data(), QByteArray("x,,\r\n,,\r\n"));
    EXPECT_EQ(replaced, 0);
}

// 20000 rows drive the writer through more than one block. Each row's emoji is one unmappable
// character, so the count is 20000, and the comma inside the cell is dropped.
TEST(CsvWriter, LongGridsSpanSeveralBlocks) {
    ui::GridModel grid;
    grid.resize(20000, 3);
    for (int r = 0; r < 20000; ++r) {
        grid.setText(r, 0, QString::number(r));
        grid.setText(r, 1, "１,２🎂");
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    int replaced = 0;
    ASSERT_TRUE(listwin::writeCsv(grid, buffer, &replaced));
    EXPECT_EQ(replaced, 20000);
    const QList<QByteArray> lines = buffer.data().split('\n');
    // 20000 lines plus the empty remainder after the last LF.
    ASSERT_EQ(lines.size(), 20001);
    EXPECT_EQ(lines[12345], "12345," + hex("82508251") + "?,,\r");
}

} // namespace
