// A long extraction shows its first screen at once and reads the rest while
// the program is idle or as the user scrolls: these tests hold it to the
// same grid and the same CSV file as a list read whole.
#include "tests/support/Controls.h"
#include "listwin/CsvOutput.h"
#include "listwin/RowFeeder.h"
#include "platform/db/Transaction.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SaveDialog.h"
#include "tests/listwin/ListWindowTest.h"
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QScrollBar>

namespace {

// More entries than the first screen and one part after it together.
constexpr int kEntries = 2 * listwin::RowFeeder::kPart + 500;

struct LazyCase {
    const char* name;
    bool table;
    int totalCol;
};

void PrintTo(const LazyCase& c, std::ostream* os) { *os << c.name; }

class LazyFill : public ListWindowTest, public ::testing::WithParamInterface<LazyCase> {
protected:
    void SetUp() override {
        ListWindowTest::SetUp();
        clearBooks();
        addTab("家計");
        addTab("旅行");
        addCategory("家計", "食費");
        addCategory("家計", "日用品");
        addCategory("旅行", "食費");
        db::Transaction t(db());
        // In date order, so the list's order is this one. Every tenth entry
        // has a category without a column: the table leaves it out.
        for (int i = 0; i < kEntries; ++i) {
            const qlonglong amount = (i % 7 == 3 ? -1 : 1) * (1000 + i);
            const QString category = i % 10 == 9 ? "謎" : i % 2 ? "日用品" : "食費";
            addEntry(QString("202403%1").arg(1 + i * 31 / kEntries, 2, 10, QChar('0')), "家計", category,
                     QString("品%1").arg(i), amount);
            const bool shown = !GetParam().table || i % 10 != 9;
            if (shown) {
                total += amount;
                totals << groupedTotal(total);
                (category == "食費" ? food : daily) += amount;
            }
        }
        addEntry("20240302", "旅行", "食費", "駅弁", 1200);
        t.commit();
    }
    static QString groupedTotal(qlonglong v) { return QLocale(QLocale::English).toString(v); }
    // The rows once all is read: the list ends with a blank row, the table
    // with its 合計 row (entries left out take none).
    int allRows() const { return int(totals.size()) + 2; }
    QStringList lastRow() const {
        if (!GetParam().table) return QStringList(5, QString());
        return {"合計", "", groupedTotal(food), groupedTotal(daily), groupedTotal(total)};
    }

    void extractHousehold() {
        open();
        chooseTab("家計");
        click(GetParam().table ? names::kTableFormat : names::kListFormat);
        extract();
    }
    void idleUntilComplete() {
        for (int i = 0; i < 1000 && !form->listComplete(); ++i) QCoreApplication::processEvents();
        ASSERT_TRUE(form->listComplete());
    }
    // Running totals are exact in every row read so far.
    void expectTotalsUpTo(int rows) {
        const int col = GetParam().totalCol;
        for (int r = 1; r <= rows; ++r)
            if (grid()->text(r, col) != totals[r - 1]) {
                ADD_FAILURE() << "row " << r << ": " << grid()->text(r, col).toStdString() << " vs "
                              << totals[r - 1].toStdString();
                return;
            }
    }
    QByteArray csvOfGrid() {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(listwin::writeCsv(*grid()->gridModel(), buffer));
        return buffer.data();
    }

    qlonglong total = 0;
    qlonglong food = 0, daily = 0;
    QStringList totals;
};

TEST_P(LazyFill, FirstScreenAtOnceTheRestWhileIdleAndScrolling) {
    extractHousehold();
    const int first = grid()->rowCount();
    EXPECT_GT(first, 20);
    EXPECT_LT(first, listwin::RowFeeder::kPart);
    EXPECT_FALSE(form->listComplete());
    expectTotalsUpTo(first - 1);

    // Scrolling to the end reads the next part at once.
    QScrollBar* bar = grid()->verticalScrollBar();
    bar->setValue(bar->maximum());
    const int scrolled = grid()->rowCount();
    EXPECT_GE(scrolled, first + listwin::RowFeeder::kPart);
    EXPECT_LT(scrolled, allRows());

    idleUntilComplete();
    ASSERT_EQ(grid()->rowCount(), allRows());
    expectTotalsUpTo(int(totals.size()));
    EXPECT_EQ(gridRow(allRows() - 1), lastRow());
    EXPECT_EQ(grid()->text(int(totals.size()), GetParam().totalCol), groupedTotal(total));
}

TEST_P(LazyFill, CsvOfAPartlyReadListHoldsEveryRow) {
    extractHousehold();
    ASSERT_FALSE(form->listComplete());
    const QString path = QDir(folder()).filePath("一部.csv");
    ui::SaveDialog::queueAnswer(QDir(folder()).filePath("一部"));
    click(names::kOutputButton);
    flushDeferredDeletes();
    ASSERT_TRUE(form.isNull()) << "the window closes once the file is written";
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));

    // The same list read whole before writing.
    extractHousehold();
    ASSERT_TRUE(form->completeList());
    EXPECT_EQ(grid()->rowCount(), allRows());
    EXPECT_EQ(written.readAll(), csvOfGrid());
    EXPECT_EQ(ui::MessageBox::history().size(), 1u) << "the file written is named";
}

TEST_P(LazyFill, RowsThatCannotBeReadAgainWriteNoFile) {
    extractHousehold();
    ASSERT_TRUE(form->completeList());
    // Rows off the screen are read again from the ledger for the file.
    db().executeScript("DROP TABLE データ");
    const QString path = QDir(folder()).filePath("読めない.csv");
    ui::SaveDialog::queueAnswer(path);
    click(names::kOutputButton);
    flushDeferredDeletes();
    ASSERT_FALSE(form.isNull()) << "the window stays open";
    EXPECT_FALSE(QFile::exists(path));
    ASSERT_EQ(ui::MessageBox::history().size(), 1u);
    EXPECT_TRUE(ui::MessageBox::lastText().contains("一覧の行を台帳から読み直せませんでした。"))
        << ui::MessageBox::lastText().toStdString();
}

TEST_P(LazyFill, ANewExtractionOrClosingStopsTheReading) {
    extractHousehold();
    ASSERT_FALSE(form->listComplete());
    chooseTab("旅行");
    extract();
    EXPECT_TRUE(form->listComplete());
    idleUntilComplete();
    ASSERT_EQ(grid()->rowCount(), 3);
    EXPECT_EQ(grid()->text(1, 1), GetParam().table ? "駅弁" : "食費");

    // Closed halfway, the window still writes its place: the read has ended.
    chooseTab("家計");
    extract();
    ASSERT_FALSE(form->listComplete());
    click(names::kCloseButton);
    flushDeferredDeletes();
    EXPECT_TRUE(form.isNull());
    EXPECT_TRUE(ui::MessageBox::history().empty());
    EXPECT_FALSE(param("一覧位置h").isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Formats, LazyFill,
                         ::testing::Values(LazyCase{"List", false, 4}, LazyCase{"Table", true, 4}),
                         [](const ::testing::TestParamInfo<LazyCase>& info) { return std::string(info.param.name); });

} // namespace
