#pragma once
#include "store/SettingsStore.h"
#include <QObject>
#include <QString>

class QWidget;
namespace ui { class Label; class TextBox; }

namespace settings::names {
inline constexpr char kPasswordLabel[] = "Label8(0)";
inline constexpr char kPasswordBox[] = "Text4";
} // namespace settings::names

namespace settings {

// The "パスワード設定" page: the password box.
class PasswordPage : public QObject {
public:
    // Shown in the box while a password is set and is to stay as it is.
    static const QString kPlaceholder;

    explicit PasswordPage(QWidget* form);

    void load(bool passwordSet);
    void setShown(bool shown);
    // What registration is to do with the password, as the box reads now.
    store::PasswordChoice choice() const;

private:
    ui::Label* passwordLabel_;
    ui::TextBox* passwordBox_;
};

} // namespace settings
