#pragma once
#include "platform/ui/PagePrint.h"
#include "platform/ui/Twips.h"
#include "charts/YearOnYear.h"
#include "store/ChartSums.h"
#include <QWidget>
#include <functional>

class QChart;
class QChartView;
class QLabel;
class QTabWidget;
namespace store { class Session; }
namespace ui { class CommandButton; }

// The chart window's controls, by the names its tests find them by.
namespace charts::names {
inline constexpr char kWindow[] = "ChartWindow";
inline constexpr char kPages[] = "ChartPages";
inline constexpr char kTotalsView[] = "TotalsChart";
inline constexpr char kTrendView[] = "TrendChart";
inline constexpr char kShareView[] = "ShareChart";
inline constexpr char kTotalsNote[] = "TotalsNote";
inline constexpr char kTrendNote[] = "TrendNote";
inline constexpr char kShareNote[] = "ShareNote";
inline constexpr char kSaveButton[] = "SaveImage";
inline constexpr char kCloseButton[] = "CloseChart";
inline constexpr char kYearOnYearView[] = "YearOnYearChart";
inline constexpr char kYearOnYearNote[] = "YearOnYearNote";
inline constexpr char kPrintButton[] = "PrintChart";
inline constexpr char kPdfButton[] = "PdfChart";
} // namespace charts::names

// Charts of one tab's sums over a period, as pages of a fixed-size window:
// each category's total, the months (or days) stacked by category, and each
// category's share. "画像保存" writes the page shown as PNG.
class ChartWindow : public ui::Twipsed<QWidget> {
    Q_OBJECT
public:
    // An empty category means all of them. The bounds are the list's.
    ChartWindow(store::Session& ledger, const QString& tab, const QString& category, const QString& from,
                const QString& to, QWidget* parent = nullptr);

    const store::ChartSums& sums() const { return sums_; }
    const charts::YearOnYear& yearOnYear() const { return yearOnYear_; }
    // "画像保存": asks for a name and writes the page shown.
    void saveImage();
    // "印刷" and "PDF出力": the chart shown on an A4 page under a heading.
    void printChart();
    void saveChartPdf();

private:
    QWidget* addPage(const QString& title, QChart* chart, const QString& note, const char* viewName,
                     const char* noteName);

    ui::PageHeading heading() const;
    // Hands the chart shown, as a page, to an output.
    void onPaper(const std::function<void(ui::PageSource&)>& output);

    store::Session& ledger_;
    store::ChartSums sums_;
    charts::YearOnYear yearOnYear_;
    QString details_;
    QTabWidget* pages_;
    ui::CommandButton* saveButton_;
    ui::CommandButton* closeButton_;
    ui::CommandButton* printButton_;
    ui::CommandButton* pdfButton_;
};
