#include "settings/PasswordPage.h"
#include "platform/db/Connection.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextBox.h"
#include "store/Module1.h"
#include "store/Sql.h"

namespace settings {

const QString PasswordPage::kPlaceholder = QStringLiteral("********");

PasswordPage::PasswordPage(QWidget* form) : QObject(form) {
    label_ = new ui::Label(form);
    label_->setObjectName(ui::arrayName(QStringLiteral("Label8"), 0));
    label_->setCaption(QStringLiteral("パスワード"));
    label_->setFont(ui::programFont(11.25, true));
    ui::place(label_, 240, 885, 1215, 255);

    text4_ = new ui::TextBox(form);
    text4_->setObjectName(QStringLiteral("Text4"));
    text4_->setPasswordChar();
    ui::place(text4_, 1440, 840, 2415, 270);
}

void PasswordPage::load(db::Connection& c) {
    const db::Recordset rs = c.query(sql::kSelectAuth);
    if (!rs.eof() && rs.text(0) != QLatin1String("A")) text4_->setTextValue(kPlaceholder);
}

void PasswordPage::setShown(bool shown) {
    label_->setVisible(shown);
    text4_->setVisible(shown);
}

PasswordPage::Plan PasswordPage::plan() const {
    const QString text = text4_->Text();
    if (text == kPlaceholder) return {Plan::Keep, {}};
    if (text.isEmpty()) return {Plan::Clear, {}};
    const std::optional<QString> digest = Module1::passcode(text);
    if (!digest) return {Plan::TooLong, {}};
    return {Plan::Set, *digest};
}

void PasswordPage::write(db::Connection& c, const Plan& plan) {
    switch (plan.kind) {
    case Plan::Clear:
        c.execute(sql::kClearAuth);
        break;
    case Plan::Set:
        c.execute(sql::kSetAuth, {plan.digest});
        break;
    case Plan::Keep:
    case Plan::TooLong:
        break;
    }
}

} // namespace settings
