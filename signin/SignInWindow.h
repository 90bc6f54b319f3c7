#pragma once
#include "platform/ui/Twips.h"
#include "store/SignIn.h"
#include <QDateTime>
#include <QTimer>
#include <QWidget>
#include <memory>

class QCloseEvent;
class QThread;
namespace store { class Session; }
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
// "キャンセル" or the close box ends the program. The password is checked on
// a thread of its own (the check is slow on purpose), and after a wrong one
// the prompt counts down the wait before the next is taken; the window
// answers the whole time.
class SignInWindow : public ui::Twipsed<QWidget> {
    Q_OBJECT
public:
    explicit SignInWindow(store::Session& ledger);
    ~SignInWindow() override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void ok();
    void checked();
    // Reads the wait left from the ledger and shows it.
    void startWait();
    // Shows the seconds left, or the prompt again once the wait is over.
    void showWait();
    bool waiting() const;

    store::Session& ledger_;
    ui::Label* promptLabel_ = nullptr;
    ui::TextBox* passwordBox_ = nullptr;
    ui::CommandButton* okButton_ = nullptr;
    ui::CommandButton* cancelButton_ = nullptr;
    bool signedIn_ = false;
    bool closed_ = false;
    QDateTime waitEnd_;
    QTimer waitTick_;
    // The check under way, and what it was asked and found.
    std::unique_ptr<QThread> checker_;
    store::SignInTry try_;
    store::SignInCheck check_;
};
