#pragma once
#include "platform/ui/Twips.h"
#include "store/ChartSums.h"
#include <QWidget>

class QChart;
class QChartView;
class QLabel;
class QTabWidget;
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
} // namespace charts::names

// Charts of one tab's sums over a period, as pages of a fixed-size window:
// each category's total, the months (or days) stacked by category, and each
// category's share. "画像保存" writes the page shown as PNG.
class ChartWindow : public ui::Twipsed<QWidget> {
    Q_OBJECT
public:
    // An empty category means all of them. The bounds are the list's.
    ChartWindow(const QString& tab, const QString& category, const QString& from, const QString& to,
                QWidget* parent = nullptr);

    const store::ChartSums& sums() const { return sums_; }
    // "画像保存": asks for a name and writes the page shown.
    void saveImage();

private:
    QWidget* addPage(const QString& title, QChart* chart, const QString& note, const char* viewName,
                     const char* noteName);

    store::ChartSums sums_;
    QTabWidget* pages_;
    ui::CommandButton* saveButton_;
    ui::CommandButton* closeButton_;
};
