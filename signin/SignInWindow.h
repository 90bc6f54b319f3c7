#pragma once
#include "platform/ui/Twips.h"
#include <QWidget>

class QCloseEvent;
namespace ui { class CommandButton; class Label; class TextBox; }

// The object names of the sign-in window and its controls, shared with the tests.
namespace signin::names {
inline constexpr char kWindow[] = "Form6";
inline constexpr char kPromptLabel[] = "Label1";
inline constexpr char kPasswordBox[] = "Text1";
inline constexpr char kOkButton[] = "Command1";
inline constexpr char kCancelButton[] = "Command2";
} // namespace signin::names

// The sign-in window: asks for the ledger's password while the main window
// waits hidden. A right password brings the main window back afresh;
// "キャンセル" or the close box ends the program.
class SignInWindow : public ui::Twipsed<QWidget> {
    Q_OBJECT
public:
    SignInWindow();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void ok();

    ui::Label* promptLabel_ = nullptr;
    ui::TextBox* passwordBox_ = nullptr;
    ui::CommandButton* okButton_ = nullptr;
    ui::CommandButton* cancelButton_ = nullptr;
    bool signedIn_ = false;
};
