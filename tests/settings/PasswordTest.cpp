#include "tests/settings/SettingsTest.h"
#include "platform/db/Connection.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/TextBox.h"
#include "store/PasswordHash.h"

namespace {

class PasswordTest : public SettingsTest {
protected:
    // An old digest, as ledgers written before hold.
    void setPassword(const QString& pw) { db().execute("UPDATE 個人情報 SET 認証 = ?", {*store::password::oldDigest(pw)}); }
    void typeTwice(const QString& first, const QString& second) {
        type(names::kPasswordBox, first);
        type(names::kPasswordRepeatBox, second);
    }
};

TEST_F(PasswordTest, TheRegisteredTextDecidesWhatIsStored) {
    struct Case {
        const char* stored; // nullptr: no password
        const char* typed;  // into both boxes; nullptr: left as opened
        const char* newPassword; // nullptr: the stored value stays as below
        QString expected;
    };
    const QString keep = *store::password::oldDigest("oldpass");
    const Case cases[] = {
        {"oldpass", nullptr, nullptr, keep},     // the placeholder keeps it
        {"oldpass", "", nullptr, "A"},           // emptied: no password
        {nullptr, nullptr, nullptr, "A"},        // none set, left empty
        {"oldpass", "********", nullptr, keep},  // placeholder typed anew
        {nullptr, "********", nullptr, "A"},     // ... even with none set
        {"oldpass", "neu", "neu", {}},           // a new one
        {nullptr, "  ", "  ", {}},               // blanks are a password
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored ? c.stored : "-") + "/" + (c.typed ? c.typed : "-"));
        db().execute("UPDATE 個人情報 SET 認証 = 'A'");
        if (c.stored) setPassword(c.stored);
        open();
        for (const char* box : {names::kPasswordBox, names::kPasswordRepeatBox})
            EXPECT_EQ(text(box)->text(), c.stored ? "********" : "");
        if (c.typed) typeTwice(c.typed, c.typed);
        click(names::kRegisterButton);
        settle();
        EXPECT_FALSE(isOpen());
        if (c.newPassword) {
            EXPECT_TRUE(store::password::matches(auth(), c.newPassword));
            EXPECT_FALSE(store::password::matches(auth(), "oldpass"));
        } else {
            EXPECT_EQ(auth(), c.expected);
        }
    }
}

TEST_F(PasswordTest, ANewPasswordMatchesItselfOnlyAtTheNextStart) {
    // Far beyond what the old digest could take: any length is a password.
    const QString longPassword = QStringLiteral("家計簿") + QString(1000, QLatin1Char('k'));
    open();
    typeTwice(longPassword, longPassword);
    click(names::kRegisterButton);
    EXPECT_TRUE(store::password::matches(auth(), longPassword));
    EXPECT_EQ(flag(), "999"); // the reloaded main window does not ask now
}

// The two boxes must agree, or nothing is written and the cursor waits in the second.
TEST_F(PasswordTest, TwoBoxesThatDisagreeAreRefusedAndNothingIsWritten) {
    struct Case {
        bool passwordSet;
        const char *first, *second; // nullptr: left as opened
    };
    const Case cases[] = {
        {false, "kakeibo2026", "kakeibo2025"},
        {false, "kakeibo2026", nullptr},
        {true, nullptr, "kakeibo2026"},  // the placeholder above, a new text below
        {true, "", nullptr},             // removing it needs both boxes empty
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first ? c.first : "-") + "/" + (c.second ? c.second : "-"));
        db().execute("UPDATE 個人情報 SET 認証 = 'A'");
        if (c.passwordSet) setPassword("oldpass");
        const QString before = auth();
        open();
        editEveryPage("x", "旅行"); // an edit on every page, both boxes alike ...
        page(0);
        const QString first = c.first ? c.first : (c.passwordSet ? "********" : "");
        const QString second = c.second ? c.second : (c.passwordSet ? "********" : "");
        typeTwice(first, second); // ... then made to disagree
        page(2);
        const qlonglong work = count("予備１");
        const int reloads = host->reloads;
        ui::MessageBox::clearHistory();
        click(names::kRegisterButton);
        settle();
        ASSERT_TRUE(isOpen());
        EXPECT_EQ(host->reloads, reloads);
        ASSERT_EQ(ui::MessageBox::history().size(), 1u);
        EXPECT_EQ(ui::MessageBox::lastText(),
                  "パスワードと確認用のパスワードが一致しません。\n同じパスワードを2回入力してください。");
        EXPECT_EQ(ui::MessageBox::history().back().title, "メッセージ");
        EXPECT_EQ(auth(), before);
        EXPECT_EQ(tabs(), QStringList{"生活費"});
        EXPECT_EQ(categories("生活費").first(), "食費:99:99:0");
        EXPECT_EQ(count("予備１"), work);
        // The password page comes back with the cursor in the second box.
        EXPECT_EQ(ctl<ui::TabStrip>(names::kPageStrip)->currentIndex(), 0);
        EXPECT_TRUE(text(names::kPasswordRepeatBox)->isVisible());
        EXPECT_EQ(form->focusWidget(), text(names::kPasswordRepeatBox));
        EXPECT_EQ(text(names::kPasswordBox)->text(), first);
        EXPECT_EQ(text(names::lineName(0))->text(), "外食");
        form->close();
        settle();
    }
}

TEST_F(PasswordTest, ClosingWithoutRegistrationLeavesThePasswordAlone) {
    setPassword("oldpass");
    const QString before = auth();
    open();
    typeTwice("other", "other");
    click(names::kCloseButton);
    EXPECT_EQ(auth(), before);
}

} // namespace
