#pragma once
#include "platform/ui/Twips.h"
#include <QWidget>

class QCloseEvent;
namespace ui { class CommandButton; class Label; class TextBox; }

// The sign-in window: asks for the ledger's password while the main window
// waits hidden. A right password brings the main window back afresh;
// "キャンセル" or the close box ends the program.
class Form6 : public ui::Twipsed<QWidget> {
    Q_OBJECT
public:
    Form6();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void ok();

    ui::Label* label1_ = nullptr;
    ui::TextBox* text1_ = nullptr;
    ui::CommandButton* command1_ = nullptr;
    ui::CommandButton* command2_ = nullptr;
    bool signedIn_ = false;
};
