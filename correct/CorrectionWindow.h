#pragma once
#include "platform/ui/Twips.h"
#include <QString>
#include <QWidget>
#include <array>
#include <memory>

namespace store { class EntryPager; }
namespace ui { class CheckBox; class TextBox; class Label; class VScrollBar; class CommandButton; }

// The controls' object names, shared with the tests.
namespace correct::names {
inline constexpr char kWindow[] = "Form4";
inline constexpr char kScrollBar[] = "VScroll1";
inline constexpr char kCorrectButton[] = "Command1";
inline constexpr char kCloseButton[] = "Command2";
// Row i's tick for deletion, its texts and its hidden entry ID.
inline QString deleteTick(int row) { return ui::arrayName(QStringLiteral("Check1"), row); }
inline QString dateBox(int row) { return ui::arrayName(QStringLiteral("Text1"), row); }
inline QString categoryBox(int row) { return ui::arrayName(QStringLiteral("Text2"), row); }
inline QString purposeBox(int row) { return ui::arrayName(QStringLiteral("Text3"), row); }
inline QString amountBox(int row) { return ui::arrayName(QStringLiteral("Text4"), row); }
inline QString entryId(int row) { return ui::arrayName(QStringLiteral("Label1"), row); }
// The column headers 日付, カテゴリ, 用途, 金額, 削.
inline QString header(int column) { return ui::arrayName(QStringLiteral("Label2"), column); }
} // namespace correct::names

// The correction window: the current tab's entries, newest first, fifteen
// at a time, to be edited or deleted. Opened by the main window, which has
// disabled itself; every closing gives it back.
class CorrectionWindow : public ui::Twipsed<QWidget> {
    Q_OBJECT
public:
    static constexpr int kRows = 15;

    explicit CorrectionWindow(QWidget* parent = nullptr);
    ~CorrectionWindow() override;

    // The window positioned on entry id of tab, as the search opens it: the
    // open one when there is one (its rows are read anew, as a scroll would),
    // else a new one. The main window is disabled meanwhile, as by "修正".
    static CorrectionWindow* openOnEntry(const QString& tab, qint64 id);
    // Shows tab's entries from entry id on; false when the tab has no such entry.
    bool showEntry(const QString& tab, qint64 id);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void load();
    // Fills the rows with the entries from position on; rows past the last
    // entry are emptied. Tick boxes keep their state.
    void showEntriesFrom(qint64 position);
    void scrollChanged(int value);
    void writeCorrections();

    std::unique_ptr<store::EntryPager> pager_;
    QString tab_;
    std::array<ui::CheckBox*, kRows> deleteTicks_{};
    std::array<ui::TextBox*, kRows> dateBoxes_{};
    std::array<ui::TextBox*, kRows> categoryBoxes_{};
    std::array<ui::TextBox*, kRows> purposeBoxes_{};
    std::array<ui::TextBox*, kRows> amountBoxes_{};
    std::array<ui::Label*, kRows> entryIds_{};
    ui::VScrollBar* scrollBar_ = nullptr;
    ui::CommandButton* correctButton_ = nullptr;
    ui::CommandButton* closeButton_ = nullptr;
};
