#pragma once
#include "platform/ui/Twips.h"
#include "store/SettingsStore.h"
#include <QObject>
#include <QStringList>
#include <array>
#include <functional>

class QWidget;
namespace store { class Session; }
namespace ui { class CheckBox; class ComboBox; class Label; class TextBox; }

namespace settings::names {
inline constexpr char kTabCaption[] = "Label7(0)";
inline constexpr char kEveryMonthCaption[] = "Label7(1)";
inline constexpr char kDayCaption[] = "Label7(2)";
inline constexpr char kMonthlyCaption[] = "Label7(3)";
inline constexpr char kTabChooser[] = "Combo1";
inline constexpr char kMonthlyClosingCheck[] = "Check2";
inline constexpr char kClosingDayChooser[] = "Combo4";
inline constexpr char kCategoryHeading[] = "Label2";
inline constexpr char kRangeHeading[] = "Label3";
// Line i: its category name, the range's start, "～" and the range's end.
inline QString lineName(int line) { return ui::arrayName(QStringLiteral("Text1"), line); }
inline QString rangeStart(int line) { return ui::arrayName(QStringLiteral("Combo2"), line); }
inline QString rangeTilde(int line) { return ui::arrayName(QStringLiteral("Label9"), line); }
inline QString rangeEnd(int line) { return ui::arrayName(QStringLiteral("Combo3"), line); }
} // namespace settings::names

namespace settings {

// The "カテゴリ設定" page: one tab's twenty category lines with their
// aggregate ranges, monthly clearing and closing day. Edits are kept per tab
// in the work table: opening the tab chooser stores the page shown,
// choosing a tab loads it from the work table or else as stored.
class CategoryPage : public QObject {
public:
    static constexpr int kLines = store::kCategoryLines;

    // tabNames gives the tab list as it stands on the tab page.
    CategoryPage(store::Session& ledger, QWidget* form, std::function<QStringList()> tabNames);

    // The closing-day chooser: an empty entry, then "1" to "31"; none selected.
    void fillDays();
    void setShown(bool shown);

    // The page as the user left it, under the tab shown (empty when none is).
    store::CategoryPageEdit shownEdit() const;
    // Refills the tab chooser from the tab list; its text is then empty.
    void rebuildChooser();

private:
    struct Line {
        ui::TextBox* name;
        ui::ComboBox* start;
        ui::Label* tilde;
        ui::ComboBox* end;
    };

    void chooserOpening();
    void showTab(const QString& tab);
    // The range chooser of line i: the empty entry, then the name of every
    // non-empty line above, keeping the position chosen before if it is still there.
    void rebuildRange(ui::ComboBox* chooser, int line);
    // Selects the name of line `bound`; a bound naming no non-empty line above shows the empty entry.
    void selectBound(ui::ComboBox* chooser, int line, qlonglong bound);
    static qlonglong boundOf(const ui::ComboBox* chooser);

    store::Session& ledger_;
    QWidget* form_;
    std::function<QStringList()> tabNames_;
    ui::Label* tabCaption_;
    ui::ComboBox* tabChooser_;
    ui::Label* monthlyCaption_;
    ui::CheckBox* monthlyClosingCheck_;
    ui::Label* everyMonthCaption_;
    ui::ComboBox* closingDayChooser_;
    ui::Label* dayCaption_;
    ui::Label* categoryHeading_;
    ui::Label* rangeHeading_;
    std::array<Line, kLines> lines_{};
};

} // namespace settings
