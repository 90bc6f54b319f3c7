#pragma once
#include "platform/ui/Twips.h"
#include "store/EntryPager.h"
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <memory>

class QKeyEvent;
class QWheelEvent;
namespace store { class Session; }
namespace ui { class CheckBox; class TextBox; class Label; class VScrollBar; class CommandButton; }

// The controls' object names, shared with the tests.
namespace correct::names {
inline constexpr char kWindow[] = "Form4";
inline constexpr char kScrollBar[] = "VScroll1";
inline constexpr char kCorrectButton[] = "Command1";
inline constexpr char kCloseButton[] = "Command2";
// "日付へ移動": a date typed here, then Enter, brings that date's entries to the top.
inline constexpr char kDateJumpCaption[] = "DateJumpCaption";
inline constexpr char kDateJumpBox[] = "DateJumpBox";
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
// disabled itself; every closing gives it back. PageUp, PageDown and the
// wheel page the rows from anywhere in the window.
class CorrectionWindow : public ui::Twipsed<QWidget> {
    Q_OBJECT
public:
    static constexpr int kRows = 15;

    explicit CorrectionWindow(store::Session& ledger, QWidget* parent = nullptr);
    ~CorrectionWindow() override;

    // The window positioned on entry id of tab, as the search opens it: the
    // open one when there is one (its rows are read anew, as a scroll would),
    // else a new one. The main window is disabled meanwhile, as by "修正".
    static CorrectionWindow* openOnEntry(store::Session& ledger, const QString& tab, qint64 id);
    // Shows tab's entries from entry id on; false when the tab has no such entry.
    bool showEntry(const QString& tab, qint64 id);
    // "日付へ移動": the newest entry of the typed date, or the nearest
    // before it, goes to the top row. Told when the text is no date or no
    // entry is that old.
    void jumpToDate();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void load();
    // Fills the rows with the entries from position on; rows past the last
    // entry are emptied. Tick boxes keep their state.
    void showEntriesFrom(qint64 position);
    void scrollChanged(int value);
    void writeCorrections();
    void turnWheel(QWheelEvent* event);
    // Offers the tab's categories under a category box.
    void offerCategories(ui::TextBox* box);

    store::Session& ledger_;
    std::unique_ptr<store::EntryPager> pager_;
    QString tab_;
    // The categories an entry may take, offered as the user types.
    QStringList categories_;
    // The entries the rows show, as read: what a row's texts changed.
    std::vector<store::PagedEntry> shown_;
    std::array<ui::CheckBox*, kRows> deleteTicks_{};
    std::array<ui::TextBox*, kRows> dateBoxes_{};
    std::array<ui::TextBox*, kRows> categoryBoxes_{};
    std::array<ui::TextBox*, kRows> purposeBoxes_{};
    std::array<ui::TextBox*, kRows> amountBoxes_{};
    std::array<ui::Label*, kRows> entryIds_{};
    ui::VScrollBar* scrollBar_ = nullptr;
    ui::CommandButton* correctButton_ = nullptr;
    ui::CommandButton* closeButton_ = nullptr;
    ui::TextBox* dateJumpBox_ = nullptr;
    // A wheel turned by less than a notch, kept for the next turn.
    int wheelTurn_ = 0;
};
