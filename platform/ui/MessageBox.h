#pragma once
#include <QString>
#include <QStringList>
#include <deque>
#include <memory>

class QMessageBox;
class QWidget;

namespace ui {

// The button the user pressed.
enum class Answer { Ok, Yes, No, Cancel };

// YesNoCancel: はい, いいえ and キャンセル, which Escape presses.
enum class Buttons { Ok, YesNo, YesNoCancel };

// Every message box of the program goes through here, so that a caller can
// decide the next answers in advance instead of a person clicking.
class MessageBox {
public:
    struct Shown {
        QString text;
        QString title;
        Buttons buttons;
    };

    // Shows the box (or takes the next queued answer) and returns the button pressed.
    static Answer show(QWidget* parent, const QString& text, Buttons buttons, const QString& title);
    // The box show() would show, not yet shown (for pictures of it).
    static std::unique_ptr<QMessageBox> make(QWidget* parent, const QString& text, Buttons buttons,
                                             const QString& title);
    // Title "メッセージ" with an OK button: the windows' usual notice.
    static void notice(QWidget* parent, const QString& text);
    // What failed, then on its own line why (db::DbError::reason(): Japanese,
    // the engine's own words after it in （）).
    static QString failureText(const QString& what, const QString& reason);
    // A notice of a failed action.
    static void failure(QWidget* parent, const QString& what, const QString& reason);

    // The next boxes are answered with these, in order, without being shown.
    static void queueAnswers(std::initializer_list<Answer> answers);
    // When on, a box without a queued answer is not shown either: OK boxes
    // answer OK, questions answer No.
    static void setUnattended(bool on);
    static const std::deque<Shown>& history();
    static void clearHistory();
    static QString lastText();
};

} // namespace ui
