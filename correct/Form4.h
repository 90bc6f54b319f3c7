#pragma once
#include "platform/ui/Twips.h"
#include <QString>
#include <QWidget>
#include <array>
#include <memory>

namespace store { class EntryPager; }
namespace ui { class CheckBox; class TextBox; class Label; class VScrollBar; class CommandButton; }

// The correction window: the current tab's entries, newest first, fifteen
// at a time, to be edited or deleted. Opened by the main window, which has
// disabled itself; every closing gives it back.
class Form4 : public ui::Twipsed<QWidget> {
    Q_OBJECT
public:
    static constexpr int kRows = 15;

    explicit Form4(QWidget* parent = nullptr);
    ~Form4() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void load();
    // Fills the rows with the entries from position on; rows past the last
    // entry are emptied. Tick boxes keep their state.
    void listups(qint64 position);
    void scrollChanged(int value);
    void writeRows();

    std::unique_ptr<store::EntryPager> pager_;
    QString tab_;
    std::array<ui::CheckBox*, kRows> check1_{};
    std::array<ui::TextBox*, kRows> text1_{};
    std::array<ui::TextBox*, kRows> text2_{};
    std::array<ui::TextBox*, kRows> text3_{};
    std::array<ui::TextBox*, kRows> text4_{};
    std::array<ui::Label*, kRows> label1_{};
    ui::VScrollBar* vscroll1_ = nullptr;
    ui::CommandButton* command1_ = nullptr;
    ui::CommandButton* command2_ = nullptr;
};
