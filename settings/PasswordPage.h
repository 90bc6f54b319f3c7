#pragma once
#include "store/SettingsStore.h"
#include <QObject>
#include <QString>

class QWidget;
namespace ui { class Label; class TextBox; }

namespace settings::names {
inline constexpr char kPasswordLabel[] = "Label8(0)";
inline constexpr char kPasswordBox[] = "Text4";
inline constexpr char kPasswordRepeatLabel[] = "PasswordRepeatLabel";
inline constexpr char kPasswordRepeatBox[] = "PasswordRepeat";
} // namespace settings::names

namespace settings {

// The "パスワード設定" page: the password box, and a second box where a new
// password is typed again.
class PasswordPage : public QObject {
public:
    // Shown in the box while a password is set and is to stay as it is.
    static const QString kPlaceholder;

    explicit PasswordPage(QWidget* form);

    void load(bool passwordSet);
    void setShown(bool shown);
    // What registration is to do with the password, as the boxes read now.
    store::PasswordChoice choice() const;
    // Puts the cursor on the second box, its text selected.
    void focusRepeat();

private:
    ui::Label* passwordLabel_;
    ui::TextBox* passwordBox_;
    ui::Label* repeatLabel_;
    ui::TextBox* repeatBox_;
};

} // namespace settings
