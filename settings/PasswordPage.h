#pragma once
#include <QObject>
#include <QString>

class QWidget;
namespace db { class Connection; }
namespace ui { class Label; class TextBox; }

namespace settings {

// The "パスワード設定" page: Label8(0) and Text4.
class PasswordPage : public QObject {
public:
    // Shown in Text4 while a password is set and is to stay as it is.
    static const QString kPlaceholder;

    // What registration will do with 認証.
    struct Plan {
        enum Kind { Keep, Clear, Set, TooLong } kind = Keep;
        QString digest;
    };

    explicit PasswordPage(QWidget* form);

    void load(db::Connection& c);
    void setShown(bool shown);
    // Decided before anything is written, so a refused password stops
    // registration with nothing changed.
    Plan plan() const;
    static void write(db::Connection& c, const Plan& plan);

private:
    ui::Label* label_;
    ui::TextBox* text4_;
};

} // namespace settings
