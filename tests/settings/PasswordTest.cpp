#include "tests/settings/SettingsTest.h"
#include "platform/db/Connection.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TextBox.h"
#include "store/Module1.h"

namespace {

class PasswordTest : public SettingsTest {
protected:
    void setPassword(const QString& pw) { db().execute("UPDATE 個人情報 SET 認証 = ?", {*Module1::passcode(pw)}); }
};

TEST_F(PasswordTest, TheRegisteredTextDecidesTheStoredDigest) {
    struct Case {
        const char* stored; // nullptr: no password
        const char* typed;  // nullptr: left as opened
        QString expected;
    };
    const QString keep = *Module1::passcode("oldpass");
    const Case cases[] = {
        {"oldpass", nullptr, keep},                                // the placeholder keeps it
        {"oldpass", "", "A"},                                      // emptied: no password
        {nullptr, nullptr, "A"},                                   // none set, left empty
        {"oldpass", "********", keep},                             // placeholder typed anew
        {nullptr, "********", "A"},                                // ... even with none set
        {"oldpass", "neu", *Module1::passcode("neu")},             // a new one
        {nullptr, "  ", *Module1::passcode("  ")},                 // blanks are a password
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored ? c.stored : "-") + "/" + (c.typed ? c.typed : "-"));
        db().execute("UPDATE 個人情報 SET 認証 = 'A'");
        if (c.stored) setPassword(c.stored);
        open();
        EXPECT_EQ(text(names::kPasswordBox)->Text(), c.stored ? "********" : "");
        if (c.typed) type(names::kPasswordBox, c.typed);
        click(names::kRegisterButton);
        settle();
        EXPECT_FALSE(isOpen());
        EXPECT_EQ(auth(), c.expected);
    }
}

TEST_F(PasswordTest, ANewPasswordMatchesItselfOnlyAtTheNextStart) {
    open();
    type(names::kPasswordBox, "kakeibo2024");
    click(names::kRegisterButton);
    // What the sign-in window compares: the digest of what is typed with 認証.
    EXPECT_EQ(auth(), *Module1::passcode("kakeibo2024"));
    EXPECT_NE(auth(), *Module1::passcode("kakeibo2025"));
    EXPECT_EQ(flag(), "999"); // the reloaded main window does not ask now
}

// Change: a password whose digest would overflow is refused before anything is written.
TEST_F(PasswordTest, APasswordTooLongToDigestIsRefusedAndNothingIsWritten) {
    const QString tooLong(40, QChar('a'));
    ASSERT_FALSE(Module1::passcode(tooLong).has_value());
    open();
    editEveryPage(tooLong, "旅行");
    const qlonglong work = count("予備１");
    ui::MessageBox::clearHistory();
    click(names::kRegisterButton);
    settle();
    ASSERT_TRUE(isOpen());
    EXPECT_EQ(host->reloads, 0);
    ASSERT_EQ(ui::MessageBox::history().size(), 1u);
    EXPECT_TRUE(ui::MessageBox::lastText().startsWith("パスワードが長すぎるため設定できません。"));
    EXPECT_EQ(auth(), "A");
    EXPECT_EQ(tabs(), QStringList{"生活費"});
    EXPECT_EQ(categories("生活費").first(), "食費:99:99:0");
    EXPECT_EQ(count("予備１"), work);
    EXPECT_EQ(text(names::kPasswordBox)->Text(), tooLong);
    EXPECT_EQ(text(names::lineName(0))->Text(), "外食");
}

TEST_F(PasswordTest, ClosingWithoutRegistrationLeavesThePasswordAlone) {
    setPassword("oldpass");
    const QString before = auth();
    open();
    type(names::kPasswordBox, "other");
    click(names::kCloseButton);
    EXPECT_EQ(auth(), before);
}

} // namespace
