/*
 * Builds two masked password boxes with their captions, then reads them back for registration.
 * load() puts the placeholder in both boxes when a password exists. choice() reads the first box:
 * the placeholder means Keep, empty means Clear, and anything else means Set with that text. Each
 * result also says whether the two boxes match; the page does not refuse a mismatch itself, it
 * leaves that to its caller.
 */
#include "settings/PasswordPage.h"
#include "platform/ui/Label.h"
#include "platform/ui/SpokenName.h"
#include "platform/ui/TextBox.h"
#include <limits>

namespace settings {

// Text typed that is exactly equal to the placeholder reads as Keep, not as a new password.
const QString PasswordPage::kPlaceholder = QStringLiteral("********");

namespace {
ui::TextBox* passwordBox(QWidget* form, const char* name, int top) {
    auto* box = new ui::TextBox(form);
    box->setObjectName(QLatin1String(name));
    box->setEchoMode(QLineEdit::Password);
    // A password may be as long as the user likes; nothing is cut off.
    box->setMaxLength(std::numeric_limits<int>::max());
    ui::place(box, 1440, top, 2415, 270);
    return box;
}

ui::Label* caption(QWidget* form, const char* name, const QString& text, int top) {
    auto* label = new ui::Label(form);
    label->setObjectName(QLatin1String(name));
    label->setText(text);
    label->setFont(ui::programFont(11.25, true));
    ui::place(label, 240, top, 1215, 255);
    return label;
}
} // namespace

PasswordPage::PasswordPage(QWidget* form) : QObject(form) {
    passwordLabel_ = caption(form, names::kPasswordLabel, QStringLiteral("パスワード"), 885);
    passwordBox_ = passwordBox(form, names::kPasswordBox, 840);
    repeatLabel_ = caption(form, names::kPasswordRepeatLabel, QStringLiteral("確認用"), 1245);
    repeatBox_ = passwordBox(form, names::kPasswordRepeatBox, 1200);
    passwordLabel_->setBuddy(passwordBox_);
    repeatLabel_->setBuddy(repeatBox_);
    ui::setSpokenName(passwordBox_, QStringLiteral("パスワード"));
    ui::setSpokenName(repeatBox_, QStringLiteral("パスワード（確認用）"));
}

void PasswordPage::load(bool passwordSet) {
    // With no password set both boxes stay empty, which choice() reads as Clear.
    if (!passwordSet) return;
    passwordBox_->setText(kPlaceholder);
    repeatBox_->setText(kPlaceholder);
}

void PasswordPage::setShown(bool shown) {
    for (QWidget* w : {static_cast<QWidget*>(passwordLabel_), static_cast<QWidget*>(passwordBox_),
                       static_cast<QWidget*>(repeatLabel_), static_cast<QWidget*>(repeatBox_)})
        w->setVisible(shown);
}

store::PasswordChoice PasswordPage::choice() const {
    const QString text = passwordBox_->text();
    // The two boxes must agree whatever they hold: a new password, the
    // placeholder, or nothing when the password is removed.
    const bool alike = text == repeatBox_->text();
    // For example, the placeholder in the first box and nothing in the second gives Keep with
    // alike false.
    if (text == kPlaceholder) return {store::PasswordChoice::Keep, {}, alike};
    if (text.isEmpty()) return {store::PasswordChoice::Clear, {}, alike};
    return {store::PasswordChoice::Set, text, alike};
}

void PasswordPage::focusRepeat() {
    // SettingsWindow calls this after a refused registration whose two boxes did not match.
    repeatBox_->setFocus();
    repeatBox_->selectAll();
}

} // namespace settings
