#pragma once
#include "listwin/Period.h"
#include "platform/ui/Twips.h"
#include <QWidget>
#include <vector>

namespace ui {
class ComboBox;
class CommandButton;
class FlexGrid;
class Frame;
class Label;
class OptionButton;
class TextBox;
} // namespace ui

// The list window: the entries of one tab over a period, as a list or as a
// table of categories, and their CSV output. Opens at the main window's
// top-left corner with its saved size; closing saves its place and size and
// enables the main window again.
class Form5 : public ui::Twipsed<QWidget> {
    Q_OBJECT
public:
    static constexpr int kMinWidth = 9870;
    static constexpr int kMinHeight = 6660;

    explicit Form5(QWidget* parent = nullptr);

    // The extraction of "データ抽出": the list format when a category is
    // chosen or "リスト形式" is, otherwise the table format.
    void extract();
    void listdisp();
    void categdisp();
    // "ファイル出力": asks for a name and writes the grid; closes on success.
    void output();
    listwin::Period period() const;

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void load();
    void layout();
    void arrange(int w, int h);
    void lockDates(bool locked);
    void fillCategories();

    ui::FlexGrid* grid_;
    ui::Label* tabLabel_;
    ui::ComboBox* tabs_;
    ui::Label* categoryLabel_;
    ui::ComboBox* categories_;
    ui::Frame* formatFrame_;
    ui::OptionButton* listFormat_;
    ui::OptionButton* tableFormat_;
    ui::Frame* periodFrame_;
    ui::OptionButton* thisMonth_;
    ui::OptionButton* lastMonth_;
    ui::OptionButton* given_;
    ui::TextBox* fromCaption_;
    ui::TextBox* from_;
    ui::TextBox* toCaption_;
    ui::TextBox* to_;
    ui::CommandButton* extractButton_;
    ui::CommandButton* outputButton_;
    ui::CommandButton* closeButton_;
    // The outer size read at opening; the frame is known only once shown.
    double openHeight_ = 0;
    double openWidth_ = 0;
    bool shown_ = false;
};
