#pragma once
#include "listwin/Period.h"
#include "platform/ui/Twips.h"
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

class QTimer;
namespace listwin {
class EntryPages;
class RowFeeder;
} // namespace listwin
namespace store { class Session; }

namespace ui {
class ComboBox;
class CommandButton;
class FlexGrid;
class Frame;
class Label;
class OptionButton;
class TextBox;
} // namespace ui

// The list window's controls keep their historical object names, which the
// tests find them by.
namespace listwin::names {
inline constexpr char kWindow[] = "Form5";
inline constexpr char kGrid[] = "MSFlexGrid1";
inline constexpr char kTabCaption[] = "Label1(0)";
inline constexpr char kTabChooser[] = "Combo1";
inline constexpr char kCategoryCaption[] = "Label1(1)";
inline constexpr char kCategoryChooser[] = "Combo2";
inline constexpr char kFormatFrame[] = "Frame1";
inline constexpr char kListFormat[] = "Option1";
inline constexpr char kTableFormat[] = "Option2";
inline constexpr char kPeriodFrame[] = "Frame2";
inline constexpr char kThisMonth[] = "Option3";
inline constexpr char kLastMonth[] = "Option4";
inline constexpr char kGivenPeriod[] = "Option5";
inline constexpr char kFromCaption[] = "Text3(0)";
inline constexpr char kFromDate[] = "Text1";
inline constexpr char kToCaption[] = "Text3(1)";
inline constexpr char kToDate[] = "Text2";
inline constexpr char kExtractButton[] = "Command1";
inline constexpr char kOutputButton[] = "Command2";
inline constexpr char kCloseButton[] = "Command3";
inline constexpr char kChartButton[] = "Command4";
inline constexpr char kMonthSummaryFormat[] = "MonthSummaryFormat";
inline constexpr char kPrintButton[] = "PrintButton";
inline constexpr char kPdfButton[] = "PdfButton";
// The dates that "今月分" and "前月分" cover for the chosen tab.
inline constexpr char kThisMonthDates[] = "thisMonthDates";
inline constexpr char kLastMonthDates[] = "lastMonthDates";
} // namespace listwin::names

// The list window: the entries of one tab over a period, as a list or as a
// table of categories, and their CSV output. Opens at the main window's
// top-left corner with its saved size; closing saves its place and size and
// enables the main window again.
class ListWindow : public ui::Twipsed<QWidget> {
    Q_OBJECT
public:
    static constexpr int kMinWidth = 9870;
    // Tall enough for the six buttons under the period frame.
    static constexpr int kMinHeight = 8700;

    explicit ListWindow(store::Session& ledger, QWidget* parent = nullptr);
    ~ListWindow() override;

    // The extraction of "データ抽出": the list format when a category is
    // chosen or "リスト形式" is, otherwise the table format. The first
    // screen of rows is there on return; the rest follows while the program
    // is idle, and at once as the user scrolls towards the end.
    void extract();
    // Reads the rest of the extraction into the grid now; false (the user
    // told why) when the engine failed.
    bool completeList();
    // True when every row of the extraction is in the grid.
    bool listComplete() const { return !feeder_; }
    void showList(const listwin::Period& period);
    void showTable(const listwin::Period& period);
    // "ファイル出力": asks for a name and writes the grid; closes on success.
    void saveCsvFile();
    // "印刷" and "PDF出力": the grid's rows on paper or in a PDF file, under
    // a heading of what the last extraction showed.
    void printGrid();
    void saveGridPdf();
    // "グラフ": the chart window for the chosen tab, category and period.
    void showCharts();
    // The chosen period; nothing, the user told why, when the typed dates
    // of "期間指定" are not dates.
    std::optional<listwin::Period> chosenPeriod();

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void prepareToShow();
    void layout();
    void arrange(int w, int h);
    void lockDates(bool locked);
    void fillCategories();
    // Reads the chosen tab's months (calendar or between closing days) and
    // shows the dates of "今月分" and "前月分".
    void showMonths();
    // False, the user told what is missing, when no tab is chosen.
    bool tabChosen();
    // Reads up to n more rows; a failure ends the extraction and is told.
    bool feed(int n);
    void stopFeeding();
    int firstScreenRows() const;
    // The heading of printed pages: format, tab, category and period extracted.
    void noteShown(const QString& format, const listwin::Period& period);

    store::Session& ledger_;
    ui::FlexGrid* grid_;
    ui::Label* tabLabel_;
    ui::ComboBox* tabChooser_;
    ui::Label* categoryLabel_;
    ui::ComboBox* categoryChooser_;
    ui::Frame* formatFrame_;
    ui::OptionButton* listFormat_;
    ui::OptionButton* tableFormat_;
    ui::OptionButton* monthSummaryFormat_;
    ui::Frame* periodFrame_;
    ui::OptionButton* thisMonth_;
    ui::OptionButton* lastMonth_;
    ui::OptionButton* givenPeriod_;
    ui::Label* thisMonthDates_;
    ui::Label* lastMonthDates_;
    // The chosen tab's closing day when it closes monthly.
    std::optional<int> closingDay_;
    ui::TextBox* fromCaption_;
    ui::TextBox* fromDate_;
    ui::TextBox* toCaption_;
    ui::TextBox* toDate_;
    ui::CommandButton* extractButton_;
    ui::CommandButton* outputButton_;
    ui::CommandButton* closeButton_;
    ui::CommandButton* chartButton_;
    ui::CommandButton* printButton_;
    ui::CommandButton* pdfButton_;
    // What the grid shows, for printed pages.
    QString shownTitle_;
    QString shownDetails_;
    // The outer size read at opening; the frame is known only once shown.
    double openHeight_ = 0;
    double openWidth_ = 0;
    bool shown_ = false;
    // The period of the rows in the grid, once an extraction has run.
    std::optional<listwin::Period> shownPeriod_;
    // The extraction being read into the grid, until its last row.
    std::unique_ptr<listwin::RowFeeder> feeder_;
    // The pages the grid's rows are read from again, while it shows them.
    std::shared_ptr<listwin::EntryPages> shownPages_;
    // Tells the user when rows could not be read again for paper; false then.
    bool pagesRead();
    QTimer* feedTimer_;
};
