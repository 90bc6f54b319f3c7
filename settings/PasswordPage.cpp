#include "settings/PasswordPage.h"
#include "platform/ui/Label.h"
#include "platform/ui/SpokenName.h"
#include "platform/ui/TextBox.h"

namespace settings {

const QString PasswordPage::kPlaceholder = QStringLiteral("********");

PasswordPage::PasswordPage(QWidget* form) : QObject(form) {
    passwordLabel_ = new ui::Label(form);
    passwordLabel_->setObjectName(QLatin1String(names::kPasswordLabel));
    passwordLabel_->setCaption(QStringLiteral("パスワード"));
    passwordLabel_->setFont(ui::programFont(11.25, true));
    ui::place(passwordLabel_, 240, 885, 1215, 255);

    passwordBox_ = new ui::TextBox(form);
    passwordBox_->setObjectName(QLatin1String(names::kPasswordBox));
    passwordBox_->setPasswordChar();
    ui::place(passwordBox_, 1440, 840, 2415, 270);
    passwordLabel_->setBuddy(passwordBox_);
    ui::setSpokenName(passwordBox_, QStringLiteral("パスワード"));
}

void PasswordPage::load(bool passwordSet) {
    if (passwordSet) passwordBox_->setTextValue(kPlaceholder);
}

void PasswordPage::setShown(bool shown) {
    passwordLabel_->setVisible(shown);
    passwordBox_->setVisible(shown);
}

store::PasswordChoice PasswordPage::choice() const {
    const QString text = passwordBox_->Text();
    if (text == kPlaceholder) return {store::PasswordChoice::Keep, {}};
    if (text.isEmpty()) return {store::PasswordChoice::Clear, {}};
    return {store::PasswordChoice::Set, text};
}

} // namespace settings
