#pragma once
#include <QObject>

class QWidget;
namespace store { class Session; }
namespace ui { class CommandButton; }

namespace mainwin::names {
inline constexpr char kSearchButton[] = "searchButton";
inline constexpr char kUndoButton[] = "undoButton";
inline constexpr char kRedoButton[] = "redoButton";
} // namespace mainwin::names

// The main window's way into the search and the history: "検索" (Ctrl+F)
// beside "一覧表示", and "元に戻す" (Ctrl+Z) and "やり直す" (Ctrl+Shift+Z,
// Ctrl+Y) left of it, below the totals panel where it leaves room.
class HistoryButtons : public QObject {
    Q_OBJECT
public:
    HistoryButtons(store::Session& ledger, QWidget* main);

    // Enables undo and redo as the ledger's history allows, named in their tips.
    void refresh();
    // Shows undo and redo only when the panel ends above them (panelBottom in twips).
    void fitBelow(int panelBottom);

    void undo();
    void redo();

private:
    void takeBack(bool undo);

    store::Session& ledger_;
    QWidget* main_;
    ui::CommandButton* search_;
    ui::CommandButton* undo_;
    ui::CommandButton* redo_;
};
