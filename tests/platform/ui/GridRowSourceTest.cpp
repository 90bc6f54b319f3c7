// A grid whose middle rows come from a source, a page at a time.
#include "platform/ui/GridModel.h"
#include <gtest/gtest.h>

namespace {

// Rows of four; cell texts name their row and column. Counts its reads.
class NumberedRows : public ui::GridRowSource {
public:
    // Pages of four rows, so source rows 0..3 form the first page, 4..7 the second, and so on.
    int pageRows() const override { return 4; }
    // Every call is recorded, including failing ones. cells holds count rows of columns values
    // each, filled row by row.
    bool readRows(int first, int count, int columns, std::vector<QString>& cells) override {
        reads.push_back({first, count});
        if (failing) return false;
        for (int r = 0; r < count; ++r)
            for (int c = 0; c < columns; ++c) cells[size_t(r * columns + c)] = QString("r%1c%2").arg(first + r).arg(c);
        return true;
    }
    std::vector<std::pair<int, int>> reads;
    bool failing = false;
};

class GridRowSource : public ::testing::Test {
protected:
    // A heading row, ten rows of the source, a closing row of the model's own.
    void SetUp() override {
        // One row of two columns: the heading row.
        model.resize(1, 2);
        model.setText(0, 0, "見出し");
        model.setRowSource(source);
        // Two appends join into one run of ten sourced rows, model rows 1..10, which are source
        // rows 0..9.
        model.appendSourcedRows(6);
        model.appendSourcedRows(4);
        // Model row 11 is the model's own; the callback fills it through put.
        model.appendRows(1, [](ui::GridModel& m) { m.put(11, 1, "合計"); });
    }
    std::shared_ptr<NumberedRows> source = std::make_shared<NumberedRows>();
    ui::GridModel model;
};

TEST_F(GridRowSource, RowsAroundTheSourceKeepTheirTextsAndSourcedRowsAreReadByPage) {
    ASSERT_EQ(model.rowCount(), 12);
    EXPECT_EQ(model.text(0, 0), "見出し");
    EXPECT_EQ(model.text(11, 1), "合計");
    EXPECT_TRUE(source->reads.empty()) << "nothing is read before it is asked for";
    // Model row 6 is source row 5, served by the page 4..7. Model row 5 (source 4) is in that same
    // page, so only one read happens.
    EXPECT_EQ(model.text(6, 1), "r5c1");
    EXPECT_EQ(model.text(5, 0), "r4c0");
    EXPECT_EQ(source->reads, (std::vector<std::pair<int, int>>{{4, 4}}));
    EXPECT_EQ(model.text(10, 0), "r9c0");
    // Source rows 8..9 are all that exist of the third page, so it is read with count 2.
    EXPECT_EQ(source->reads.back(), std::make_pair(8, 2)) << "the last page is short";
    // Writes to sourced rows go nowhere; the model's own rows take them.
    model.setText(3, 0, "x");
    // Model row 3 is sourced, so the write is dropped and the source's text still shows.
    EXPECT_EQ(model.text(3, 0), "r2c0");
    model.setText(11, 0, "y");
    EXPECT_EQ(model.text(11, 0), "y");
}

TEST_F(GridRowSource, AShortPageReadBeforeTheRowsGrewIsReadAgain) {
    ui::GridModel grown;
    grown.resize(0, 1);
    auto rows = std::make_shared<NumberedRows>();
    grown.setRowSource(rows);
    // Only two rows exist, so the first page is read as {0, 2}.
    grown.appendSourcedRows(2);
    EXPECT_EQ(grown.text(1, 0), "r1c0");
    // Row 2 lies past the end and reads as empty.
    EXPECT_EQ(grown.text(2, 0), "");
    // After growth the short first page is read again as {0, 4}; row 4 needs a new page {4, 1}.
    grown.appendSourcedRows(3);
    EXPECT_EQ(grown.text(2, 0), "r2c0");
    EXPECT_EQ(grown.text(4, 0), "r4c0");
    EXPECT_EQ(rows->reads, (std::vector<std::pair<int, int>>{{0, 2}, {0, 4}, {4, 1}}));
}

TEST_F(GridRowSource, FewPagesAreKeptAndAFailedReadShowsEmptyRows) {
    ui::GridModel big;
    big.resize(0, 1);
    auto rows = std::make_shared<NumberedRows>();
    big.setRowSource(rows);
    // 400 rows make 100 pages.
    big.appendSourcedRows(400);
    for (int pass = 0; pass < 2; ++pass)
        for (int r = 0; r < 400; ++r) ASSERT_EQ(big.text(r, 0), QString("r%1c0").arg(r));
    // 200 reads over two passes means the second pass read every page again, so fewer than 100
    // pages are held at once.
    EXPECT_EQ(rows->reads.size(), 200u) << "each page read once a pass";
    rows->failing = true;
    // A failed read shows empty text but leaves the row count alone.
    EXPECT_EQ(big.text(0, 0), "");
    EXPECT_EQ(big.rowCount(), 400);
}

TEST_F(GridRowSource, DroppingTheRowsOrTheirTextsLetsTheSourceGo) {
    // clearTexts keeps all 12 rows but empties every text, the heading included.
    model.clearTexts();
    EXPECT_EQ(model.rowCount(), 12);
    EXPECT_EQ(model.text(3, 0), "");
    EXPECT_EQ(model.text(0, 0), "");
    // Only the fixture still holds the source, so the model has let it go.
    EXPECT_EQ(source.use_count(), 1);

    // SetUp rebuilds the heading, the sourced rows and the closing row on the same model.
    SetUp();
    // Shrinking back to the heading row drops every sourced row along with the source.
    model.resize(1, 2);
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.text(0, 0), "見出し");
    EXPECT_EQ(source.use_count(), 1);
    model.resize(3, 2);
    EXPECT_EQ(model.text(2, 0), "");
    // Rows added after that are plain empty rows and read nothing.
    EXPECT_TRUE(source->reads.empty());
}

} // namespace
