/*
 * Tests the sign-in window that stands in front of the ledger at start. The fixture pins the
 * clock, stores a password and a saved main-window place, and `start` opens the main window, which
 * stays hidden while the sign-in window shows. The helpers type into the password box, press OK
 * and wait for either a new message or the window closing, and move the pinned clock on until OK
 * is enabled again. The tests cover the window's look and place, empty and wrong passwords, the
 * growing wait after each miss and how it outlasts a restart, replacing an old digest, long and
 * blank passwords, a right password, and ending the program by Cancel or the close box.
 */
#include "mainwin/MainWindow.h"
#include "signin/SignInWindow.h"
#include "tests/mainwin/WindowTest.h"
#include "platform/ui/Clock.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Label.h"
#include "platform/ui/MainHost.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Program.h"
#include "platform/ui/TextBox.h"
#include "store/Session.h"
#include "store/PasswordHash.h"
#include "store/WindowParameters.h"
#include "store/Sql.h"
#include "tests/support/CheapHash.h"
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

namespace names = signin::names;

namespace {

class SignInWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Every wait below is counted from this fixed time. Only `pass` and explicit Clock::set
        // calls move it, so no wait depends on real seconds going by.
        ui::Clock::set(QDateTime(QDate(2024, 3, 10), QTime(9, 0)));
        setPassword("himitsu");
        // The saved main-window place. The tests check that the main window takes it (left() reads
        // 2250) and that cancelling writes it back unchanged.
        store::setWindowParameter(session().connection(), "帳簿位置x", "2250");
        store::setWindowParameter(session().connection(), "帳簿位置y", "1350");
    }
    // Stored as a hash with the smallest limits: checked in no time.
    void setPassword(const QString& pw) { db().execute(sql::kSetAuth, {cheapHash(pw)}); }
    // Starts the main window, which waits behind the sign-in window.
    SignInWindow* start() {
        // `main` is kept so later checks can tell it apart from the main window shown after a
        // right password, which is a different object.
        main = MainWindow::open(session());
        EXPECT_NE(main, nullptr);
        return window<SignInWindow>(names::kWindow);
    }
    void type(SignInWindow* f, const QString& text) {
        ui::TextBox* box = control<ui::TextBox>(f, names::kPasswordBox);
        // The box is cleared first so that each call replaces the text. A wrong password stays in
        // the box, and without the clear the next try would be appended to it.
        box->clear();
        QTest::keyClicks(box, text);
    }
    // Presses ＯＫ and waits for the answer: a message, or the window gone.
    void ok(SignInWindow* f) {
        // The history length before the click is the baseline. A wrong or empty password adds an
        // entry, while a right one adds none and closes the window, so the wait ends on either of
        // the two.
        const size_t told = ui::MessageBox::history().size();
        QTest::mouseClick(control<ui::CommandButton>(f, names::kOkButton), Qt::LeftButton);
        // Up to 5 s of real time, since the password check may answer after the click has
        // returned.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return ui::MessageBox::history().size() > told || window(names::kWindow) == nullptr;
        }, 5000));
    }
    // The clock moves on by `seconds`; the window takes a password again once it sees that.
    void pass(SignInWindow* f, int seconds) {
        // Only the pinned clock moves. The window notices the new time by itself and re-enables
        // OK, and the wait polls for that for up to 2 s.
        ui::Clock::set(ui::Clock::current().addSecs(seconds));
        EXPECT_TRUE(QTest::qWaitFor([&] { return control<ui::CommandButton>(f, names::kOkButton)->isEnabled(); }, 2000));
    }
    QString prompt(SignInWindow* f) { return control<ui::Label>(f, names::kPromptLabel)->text(); }
    // Reads the flag from the first row of 個人情報. It reads "000" whether sign-in succeeded, was
    // refused or was cancelled, even though a sign-in writes '999' along the way.
    QString flag() { return db().query("SELECT フラグ FROM 個人情報").text(0); }
    QString auth() { return db().query("SELECT 認証 FROM 個人情報").text(0); }

    MainWindow* main = nullptr;
};

} // namespace

TEST_F(SignInWindowTest, SetPasswordAsksAtStartAndHidesMain) {
    SignInWindow* f = start();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(f->windowTitle(), "本人認証");
    // Equal minimum and maximum sizes mean the window cannot be resized.
    EXPECT_EQ(f->minimumSize(), f->maximumSize());
    // Sizes are compared in twips, the pixel size times ui::kTwipsPerPixel.
    EXPECT_EQ(f->width() * ui::kTwipsPerPixel, 2535);
    EXPECT_EQ(f->height() * ui::kTwipsPerPixel, 1710);
    EXPECT_EQ(control<ui::Label>(f, names::kPromptLabel)->text(), "パスワードを入力してください。");
    EXPECT_EQ(control<ui::Label>(f, names::kPromptLabel)->palette().color(QPalette::WindowText), QColor(Qt::red));
    ui::TextBox* box = control<ui::TextBox>(f, names::kPasswordBox);
    EXPECT_EQ(box->echoMode(), QLineEdit::Password);
    EXPECT_EQ(box->geometry(), QRect(ui::toPx(120), ui::toPx(720), ui::toPx(2295), ui::toPx(330)));
    EXPECT_EQ(control<ui::CommandButton>(f, names::kOkButton)->text(), "ＯＫ");
    EXPECT_EQ(control<ui::CommandButton>(f, names::kCancelButton)->text(), "キャンセル");
    // It takes the main window's first place, before the saved one is applied.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The sign-in window's top-left is computed from the main window's size centred on the primary
    // screen, not from its own size.
    EXPECT_EQ(f->pos(), screen.center() - QPoint(main->width() / 2, main->height() / 2));
    // Meanwhile the hidden main window has already taken its saved left of 2250 from SetUp.
    EXPECT_EQ(main->left(), 2250);
    EXPECT_EQ(flag(), "000");
}

TEST_F(SignInWindowTest, EmptyAndWrongPasswordsAreTold) {
    SignInWindow* f = start();
    // With nothing typed, the empty-box message is shown, with an empty title.
    ok(f);
    EXPECT_EQ(ui::MessageBox::lastText(), "パスワードが入力されていません。");
    EXPECT_TRUE(ui::MessageBox::history().back().title.isEmpty());

    // Blanks are a password like any other: checked, and wrong.
    type(f, "   ");
    ok(f);
    EXPECT_EQ(ui::MessageBox::lastText(), "パスワードが誤っています。");
    EXPECT_TRUE(ui::MessageBox::history().back().title.isEmpty());
    // A wrong try starts a 1 s wait, so the clock must move before the next try is taken.
    pass(f, 1);

    type(f, "himitsx");
    ok(f);
    EXPECT_EQ(ui::MessageBox::lastText(), "パスワードが誤っています。");
    // The wrong text stays in the box after the message.
    EXPECT_EQ(control<ui::TextBox>(f, names::kPasswordBox)->text(), "himitsx");
    EXPECT_EQ(window<SignInWindow>(names::kWindow), f);
    EXPECT_FALSE(main->isVisible());
    // MainHost still points at the first main window, which is still hidden.
    EXPECT_EQ(ui::MainHost::current(), main);
    EXPECT_EQ(flag(), "000");
}

// After each wrong password the prompt counts down a growing wait, during
// which no password is taken; the box still takes typing, and a restart
// waits on where the last run left off.
TEST_F(SignInWindowTest, TheWaitIsShownAndOutlastsARestart) {
    SignInWindow* f = start();
    auto* okButton = control<ui::CommandButton>(f, names::kOkButton);
    ui::TextBox* box = control<ui::TextBox>(f, names::kPasswordBox);
    // The waits double after each wrong try: 1, 2 and 4 s in this loop, then 8 s after the fourth
    // miss.
    for (const int seconds : {1, 2, 4}) {
        type(f, "wrong");
        ok(f);
        EXPECT_EQ(ui::MessageBox::lastText(), "パスワードが誤っています。");
        // The prompt shows the whole wait at once, for example "あと2秒" right after the second miss.
        EXPECT_EQ(prompt(f), QStringLiteral("あと%1秒\nお待ちください。").arg(seconds));
        EXPECT_FALSE(okButton->isEnabled());
        // Enter is not a try now, not even with the right password.
        const size_t told = ui::MessageBox::history().size();
        type(f, "himitsu");
        QTest::keyClick(box, Qt::Key_Return);
        // A short real wait gives an Enter that was wrongly taken the time to show up as a
        // message.
        QTest::qWait(50);
        EXPECT_EQ(ui::MessageBox::history().size(), told);
        EXPECT_EQ(window<SignInWindow>(names::kWindow), f);
        // For waits over 1 s, one step of the clock shows the countdown: after the 2 s miss, the
        // prompt reads 1 s before OK comes back.
        if (seconds > 1) {
            ui::Clock::set(ui::Clock::current().addSecs(1));
            EXPECT_TRUE(QTest::qWaitFor([&] { return prompt(f) == QStringLiteral("あと%1秒\nお待ちください。").arg(seconds - 1); }, 2000));
        }
        // Moving on the full wait from the already-advanced clock goes past the end, which is
        // enough to re-enable OK.
        pass(f, seconds);
        EXPECT_EQ(prompt(f), "パスワードを入力してください。");
    }
    type(f, "wrong");
    ok(f);
    EXPECT_EQ(prompt(f), "あと8秒\nお待ちください。");

    // Ended and started again 3 s later: 5 s are left.
    f->close();
    // Closing the sign-in window ends the program. The flag is reset so the next start can be
    // checked in the same way.
    ASSERT_TRUE(ui::Program::ended());
    ui::Program::resetEnded();
    ui::Clock::set(ui::Clock::current().addSecs(3));
    f = start();
    ASSERT_NE(f, nullptr);
    // 8 s of wait minus the 3 s that passed while the program was stopped. The wait is read from
    // the ledger again at start, so a restart does not reset it.
    EXPECT_EQ(prompt(f), "あと5秒\nお待ちください。");
    EXPECT_FALSE(control<ui::CommandButton>(f, names::kOkButton)->isEnabled());
    pass(f, 5);
    type(f, "himitsu");
    ok(f);
    EXPECT_EQ(window(names::kWindow), nullptr);
    EXPECT_TRUE(window<MainWindow>(mainwin::names::kWindow)->isVisible());
    // A right password clears the stored wait: signInWait reports 0 at the current time.
    EXPECT_EQ(store::signInWait(db(), ui::Clock::current()), 0);
}

// A ledger written before holds the old digest: its password still opens
// it, and the digest is replaced by a hash. The check runs off the window's
// thread: the click returns before the answer.
TEST_F(SignInWindowTest, AnOldDigestSignsInAndIsReplaced) {
    // The old digest replaces the cheap hash stored by SetUp.
    db().execute(sql::kSetAuth, {*store::password::oldDigest("himitsu")});
    SignInWindow* f = start();
    type(f, "himitsu");
    QTest::mouseClick(control<ui::CommandButton>(f, names::kOkButton), Qt::LeftButton);
    // OK is disabled right after the click, before the check has answered.
    EXPECT_FALSE(control<ui::CommandButton>(f, names::kOkButton)->isEnabled());
    // The old digest is still stored at this point; it is only replaced once the check succeeds.
    EXPECT_EQ(auth(), *store::password::oldDigest("himitsu"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window(names::kWindow) == nullptr; }, 5000));
    EXPECT_TRUE(ui::MessageBox::history().empty());
    EXPECT_TRUE(window<MainWindow>(mainwin::names::kWindow)->isVisible());
    // After the sign-in, the stored value is an Argon2id hash string.
    EXPECT_TRUE(auth().startsWith("$argon2id$")) << auth().toStdString();
}

TEST_F(SignInWindowTest, ALongPasswordIsAPasswordLikeAnyOther) {
    // 8 characters plus 300, which makes 308 in all.
    const QString longPassword = QStringLiteral("Kakeibo ") + QString(300, QLatin1Char('z'));
    setPassword(longPassword);
    SignInWindow* f = start();
    // Every character but the last: a 307-character prefix is refused, so the whole password is
    // compared.
    type(f, longPassword.chopped(1));
    ok(f);
    EXPECT_EQ(ui::MessageBox::lastText(), "パスワードが誤っています。");
    pass(f, 1);
    type(f, longPassword);
    ok(f);
    EXPECT_EQ(window(names::kWindow), nullptr);
}

TEST_F(SignInWindowTest, BlanksOnlyPasswordIsAccepted) {
    // The stored password is two blanks. Unlike the three blanks tried against "himitsu" earlier,
    // these match.
    setPassword("  ");
    SignInWindow* f = start();
    type(f, "  ");
    ok(f);
    EXPECT_EQ(window(names::kWindow), nullptr);
    MainWindow* fresh = window<MainWindow>(mainwin::names::kWindow);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->isVisible());
}

TEST_F(SignInWindowTest, RightPasswordShowsFreshMainAtSavedPlace) {
    SignInWindow* f = start();
    // The sign-in window's place before OK, compared later with the saved 認証位置 parameters.
    const QPoint signInAt(f->left(), f->top());
    type(f, "himitsu");
    // Logs the statements run from here on, so that the sign-in's writes can be counted.
    StatementLog log(db());
    ok(f);
    // Exactly one statement sets the flag to 999 during sign-in, yet the flag reads 000
    // afterwards.
    EXPECT_EQ(log.count("フラグ = '999'"), 1);
    EXPECT_EQ(window(names::kWindow), nullptr);
    MainWindow* fresh = window<MainWindow>(mainwin::names::kWindow);
    ASSERT_NE(fresh, nullptr);
    // A new main window replaces the one that waited behind sign-in.
    EXPECT_NE(fresh, main);
    EXPECT_TRUE(fresh->isVisible());
    EXPECT_EQ(ui::MainHost::current(), fresh);
    EXPECT_EQ(fresh->left(), 2250);
    EXPECT_EQ(fresh->top(), 1350);
    EXPECT_EQ(flag(), "000");
    EXPECT_EQ(param("認証位置x"), QString::number(signInAt.x()));
    EXPECT_EQ(param("認証位置y"), QString::number(signInAt.y()));
    EXPECT_FALSE(ui::Program::ended());
}

TEST_F(SignInWindowTest, CancelOrCloseBoxEndsTheProgram) {
    for (bool viaButton : {true, false}) {
        // The ended state is not cleared between loop turns by anything else, so each turn starts
        // by resetting it.
        ui::Program::resetEnded();
        SignInWindow* f = start();
        StatementLog log(db());
        if (viaButton)
            QTest::mouseClick(control<ui::CommandButton>(f, names::kCancelButton), Qt::LeftButton);
        else
            f->close();
        EXPECT_TRUE(ui::Program::ended()) << viaButton;
        EXPECT_EQ(window(names::kWindow), nullptr);
        EXPECT_EQ(window(mainwin::names::kWindow), nullptr);
        EXPECT_EQ(ui::MainHost::current(), nullptr);
        EXPECT_EQ(flag(), "000");
        // Each of the four place parameters is written exactly once on the way out.
        for (const char* key : {"認証位置x", "認証位置y", "帳簿位置x", "帳簿位置y"})
            EXPECT_EQ(log.count(QStringLiteral("WHERE パラメータ = '%1'").arg(QString::fromUtf8(key))), 1) << key;
        // The main window's saved place is written back with the value it already had, 2250.
        EXPECT_EQ(param("帳簿位置x"), "2250");
    }
}
