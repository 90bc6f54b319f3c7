/*
 * Covers the ui wrappers one at a time. It checks placement in twips and array names, the combo
 * box's popup signal and text rules, and the tab strip's starting tabs. It also checks that grid
 * cells survive resizing and hiding, and how often the scroll bar reports moves. Further cases
 * cover the queued-answer gateways for message boxes and save dialogs, the settable clock, and
 * translations and font set up for the whole application. The last case covers the grid's check
 * for numeric text, which chooses right alignment.
 */
#include "platform/ui/Clock.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SaveDialog.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/VScrollBar.h"
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(Controls, TwipsGeometryAndArrayNames) {
    QWidget form;
    ui::ComboBox box(ui::ComboBox::Style::ListOnly, &form);
    // place takes left, top, width and height in twips, and the control reports them back
    // unchanged.
    ui::place(&box, 3120, 1125, 1335, 300);
    EXPECT_EQ(box.left(), 3120);
    EXPECT_EQ(box.top(), 1125);
    EXPECT_EQ(box.twipsWidth(), 1335);
    EXPECT_EQ(ui::arrayName("Combo2", 5), "Combo2(5)");
}

TEST(Controls, ComboAnnouncesDropDownBeforeItsListOpens) {
    QWidget form;
    ui::ComboBox box(ui::ComboBox::Style::ListOnly, &form);
    int seenCount = -1;
    // The handler runs before the list opens: it sees zero items, and the items it adds are in the
    // list that opens.
    QObject::connect(&box, &ui::ComboBox::aboutToShowPopup, [&] {
        seenCount = box.count();
        box.addItem("");
        box.addItem("食費");
    });
    form.show();
    box.showPopup();
    EXPECT_EQ(seenCount, 0);
    box.hidePopup();
    EXPECT_EQ(box.count(), 2);
    box.setCurrentText("食費");
    EXPECT_EQ(box.currentIndex(), 1);
    // A list-only box given text that is not in its list selects nothing (index -1) and reports
    // empty text.
    box.setCurrentText("なし");
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_EQ(box.currentText(), "");

    ui::ComboBox edit(ui::ComboBox::Style::Editable, &form);
    edit.addItem("a");
    // An editable box keeps typed text that is in no item; clearAll empties both the text and the
    // list.
    edit.setCurrentText("typed");
    EXPECT_EQ(edit.currentText(), "typed");
    edit.clearAll();
    EXPECT_EQ(edit.currentText(), "");
    EXPECT_EQ(edit.count(), 0);
}

TEST(Controls, TabStripStartsWithTwoTabs) {
    ui::TabStrip strip;
    EXPECT_EQ(strip.count(), 2);
    QSignalSpy clicks(&strip, &ui::TabStrip::currentChanged);
    strip.addTab(QString());
    strip.setTabText(2, "趣味");
    strip.setCurrentIndex(2);
    EXPECT_EQ(strip.tabText(strip.currentIndex()), "趣味");
    // Only the setCurrentIndex call is counted; adding the tab and setting its text raise no
    // currentChanged.
    EXPECT_EQ(clicks.count(), 1);
}

TEST(Controls, GridKeepsCellsAcrossResizeAndFillsWhileHidden) {
    ui::FlexGrid grid(2, 2, 1, 1);
    grid.show();
    grid.setText(1, 1, "x");
    grid.setColumnCount(5);
    // 100000 rows with five columns; the cell set before the resize keeps its text.
    grid.setRowCount(100000);
    EXPECT_EQ(grid.text(1, 1), "x");
    grid.hide();
    // Filling every row while the grid is hidden must reach the model, as the read of the last row
    // then shows.
    for (int r = 0; r < grid.rowCount(); ++r) grid.setText(r, 4, QString::number(r));
    grid.show();
    EXPECT_EQ(grid.gridModel()->data(grid.gridModel()->index(99999, 4), Qt::DisplayRole).toString(), "99999");
    grid.setCurrentRow(3);
    grid.setCurrentColumn(4);
    EXPECT_EQ(grid.currentText(), "3");
    grid.setTwipsColumnWidth(4, 1000);
    // Twips are stored through whole pixels, so a width read back may differ by about one pixel:
    // 15 twips at 96 dots per inch.
    EXPECT_NEAR(grid.twipsColumnWidth(4), 1000, 15);
    // clear empties the texts but keeps all 100000 rows.
    grid.clear();
    EXPECT_EQ(grid.text(3, 4), "");
    EXPECT_EQ(grid.rowCount(), 100000);
    grid.hide();
    grid.setRowCount(10);
    grid.show();
    EXPECT_NEAR(grid.twipsColumnWidth(4), 1000, 15) << "widths survive a refill";
    grid.setRowCount(0);
    EXPECT_EQ(grid.rowCount(), 0);
}

TEST(Controls, ScrollBarReportsEveryMove) {
    ui::VScrollBar bar;
    bar.setSingleStep(1);
    bar.setPageStep(14);
    // With range 0..19 and page 14, one page add goes to 14 and the next is clamped at 19. A
    // single-step subtract gives 18, so there are three value changes.
    bar.setRange(0, 19);
    QSignalSpy changes(&bar, &QScrollBar::valueChanged);
    bar.triggerAction(QAbstractSlider::SliderPageStepAdd);
    bar.triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(bar.value(), 19);
    bar.triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(bar.value(), 18);
    EXPECT_EQ(changes.count(), 3);
}

TEST(Gateways, QueuedAnswersAndClock) {
    ui::MessageBox::clearHistory();
    ui::MessageBox::queueAnswers({ui::Answer::Yes});
    // The queued Yes is used up by this question, so the next one falls back to No.
    EXPECT_EQ(ui::MessageBox::show(nullptr, "q", ui::Buttons::YesNo, "メッセージ"), ui::Answer::Yes);
    // Unattended (as in every test): a question without a queued answer is No.
    EXPECT_EQ(ui::MessageBox::show(nullptr, "q2", ui::Buttons::YesNo, "メッセージ"), ui::Answer::No);
    ui::MessageBox::notice(nullptr, "n");
    // Two questions and one notice make three entries; the last, the notice, has the title shown.
    ASSERT_EQ(ui::MessageBox::history().size(), 3u);
    EXPECT_EQ(ui::MessageBox::history().back().title, "メッセージ");
    EXPECT_EQ(ui::MessageBox::lastText(), "n");

    // A queued nullopt answers the dialog as cancelled; the filter passed in is recorded as given.
    ui::SaveDialog::queueAnswer(std::nullopt);
    EXPECT_FALSE(ui::SaveDialog::ask(nullptr, "ＣＳＶファイル(*.CSV)|csv").has_value());
    EXPECT_EQ(ui::SaveDialog::lastFilter(), "ＣＳＶファイル(*.CSV)|csv");

    ui::Clock::set(QDateTime(QDate(2024, 3, 1), QTime(9, 5, 7)));
    EXPECT_EQ(ui::Clock::today(), QDate(2024, 3, 1));
    EXPECT_EQ(ui::Clock::now(), QTime(9, 5, 7));
    // After reset, today comes from the system date again.
    ui::Clock::reset();
    EXPECT_EQ(ui::Clock::today(), QDate::currentDate());
}

} // namespace

namespace {

TEST(AppSetup, StandardButtonsReadJapanese) {
    // The standard button texts are looked up in the QPlatformTheme context, so a translation for
    // it must be installed.
    EXPECT_TRUE(QCoreApplication::translate("QPlatformTheme", "&Yes").contains(QString::fromUtf8("はい")));
    EXPECT_TRUE(QCoreApplication::translate("QPlatformTheme", "&No").contains(QString::fromUtf8("いいえ")));
    const QFont f = ui::programFont(11.25, true);
    // QFontInfo reports the family actually resolved, so this passes only where that font is
    // installed.
    EXPECT_EQ(QFontInfo(f).family(), "IPAPGothic");
}

} // namespace

namespace {

TEST(Controls, GridRightAlignsTextThatReadsAsANumber) {
    // Accepted: digit groups with commas, a sign, a decimal point and surrounding blanks.
    // Rejected: dotted dates, trailing letters, a lone sign, a leading comma and empty text.
    const struct { const char* text; bool number; } cases[] = {
        {"1,234", true}, {"-2,209,732,740", true}, {"12.5", true}, {" 7 ", true}, {"+3", true},
        {"2026.12.31", false}, {"12a", false}, {"-", false}, {",1", false}, {"", false}, {"パン", false},
    };
    for (const auto& c : cases) EXPECT_EQ(ui::GridModel::readsAsNumber(c.text), c.number) << c.text;

    ui::FlexGrid grid(3, 3, 1, 1);
    auto align = [&](int r, int c) {
        // Only the horizontal bits of the alignment role are compared.
        return Qt::Alignment(grid.model()->index(r, c).data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask;
    };
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) grid.setText(r, c, "100");
    grid.setColumnAlignment(2, ui::CellAlignment::Left);
    // Headings and fixed columns as they are, a left column left, the rest general.
    EXPECT_EQ(align(0, 1), Qt::AlignLeft);
    EXPECT_EQ(align(1, 0), Qt::AlignLeft);
    EXPECT_EQ(align(1, 2), Qt::AlignLeft);
    // A body cell in an ordinary column holding "100" reads as a number, so it is right-aligned.
    EXPECT_EQ(align(1, 1), Qt::AlignRight);
    grid.setColumnAlignment(2, ui::CellAlignment::ByContent);
    // Switching the column to ByContent lets the same number right-align there too.
    EXPECT_EQ(align(1, 2), Qt::AlignRight);
}

} // namespace
