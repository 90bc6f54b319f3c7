/*
 * Implements the SettingsTest helpers: setup and teardown of the window and FakeHost, input
 * actions sent as Qt test events, and direct ledger queries for tests to compare against. Input
 * helpers look controls up by name on the current form each time, so they need open() to have run.
 * Query helpers read tables straight from db() with bound ? parameters. They flatten each row into
 * a colon-joined string, so a test can compare a tab's whole contents with one QStringList.
 */
#include "tests/support/Controls.h"
#include "tests/settings/SettingsTest.h"
#include "platform/db/Connection.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/TextBox.h"
#include <QAbstractButton>
#include <QCoreApplication>
#include <QTest>

// The ledger base is set up first, then a new FakeHost is made for this test to act as the main
// window.
void SettingsTest::SetUp() {
    LedgerTest::SetUp();
    host = std::make_unique<FakeHost>();
}

void SettingsTest::TearDown() {
    // form is a QPointer, so data() is null once the window has deleted itself, and deleting null
    // does nothing. settle then runs pending deferred deletions before the host and the ledger are
    // torn down.
    delete form.data();
    settle();
    host.reset();
    LedgerTest::TearDown();
}

SettingsWindow* SettingsTest::open() {
    // Builds a new window on the test ledger's session. The tests that call open() repeatedly
    // close the previous window first.
    form = new SettingsWindow(session());
    form->show();
    return form;
}

ui::TextBox* SettingsTest::text(const QString& name) const { return ctl<ui::TextBox>(name); }
ui::ComboBox* SettingsTest::combo(const QString& name) const { return ctl<ui::ComboBox>(name); }
ui::FlexGrid* SettingsTest::grid() const { return ctl<ui::FlexGrid>(names::kTabGrid); }

// Clicks the centre of the strip tab's rectangle, so the switch goes through the strip's own click
// handling instead of setCurrentIndex.
void SettingsTest::page(int index) {
    auto* strip = ctl<ui::TabStrip>(names::kPageStrip);
    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(index).center());
}

void SettingsTest::click(const QString& button) {
    QTest::mouseClick(ctl<QAbstractButton>(button), Qt::LeftButton);
}

// Select-all plus Backspace empties the box first, so the new text replaces the old instead of
// being appended. If every character's code is below 0x7f, the string goes through keyClicks; one
// other character sends the whole string through commitInput.
void SettingsTest::type(const QString& box, const QString& s) {
    ui::TextBox* t = text(box);
    t->setFocus();
    t->selectAll();
    QTest::keyClick(t, Qt::Key_Backspace);
    bool ascii = true;
    for (QChar ch : s) ascii = ascii && ch.unicode() < 0x7f;
    if (ascii) {
        QTest::keyClicks(t, s);
        return;
    }
    // Japanese arrives as an input method's committed text.
    commitInput(t, s);
}

// Showing and then hiding the popup runs the combo's open path without leaving a popup up. The tab
// chooser uses that path to store the page shown.
void SettingsTest::openList(const QString& name) {
    ui::ComboBox* c = combo(name);
    c->showPopup();
    c->hidePopup();
}

// setCurrentIndex does not emit activated by itself, so activated is emitted here to reach the
// window's handlers as a user choice would.
void SettingsTest::choose(const QString& name, int index) {
    ui::ComboBox* c = combo(name);
    ASSERT_LT(index, c->count());
    c->setCurrentIndex(index);
    emit c->activated(c->currentIndex());
}

// A missing entry fails with the searched text in the message.
void SettingsTest::chooseText(const QString& name, const QString& entry) {
    const int i = combo(name)->findText(entry, Qt::MatchExactly | Qt::MatchCaseSensitive);
    ASSERT_GE(i, 0) << entry.toStdString();
    choose(name, i);
}

void SettingsTest::showTab(const QString& tab) {
    openList(names::kTabChooser);
    chooseText(names::kTabChooser, tab);
}

// Clicks 20 pixels into the viewport at the row's vertical centre, which lands on that row's first
// column.
void SettingsTest::selectRow(int row) {
    ui::FlexGrid* g = grid();
    const QRect r = g->visualRect(g->gridModel()->index(row, 0));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, QPoint(20, r.center().y()));
}

QStringList SettingsTest::gridNames() const {
    QStringList out;
    for (int r = 0; r < grid()->rowCount(); ++r) out << grid()->text(r, 0);
    return out;
}

QStringList SettingsTest::listOf(const QString& name) const {
    QStringList out;
    ui::ComboBox* c = combo(name);
    for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    return out;
}

void SettingsTest::settle() { flushDeferredDeletes(); }

// Columns are joined as name:start:end:monthly, in ID order.
QStringList SettingsTest::categories(const QString& tab) {
    QStringList out;
    for (db::Recordset rs = db().query(QStringLiteral(
             "SELECT カテゴリ名称,開始,終了,月締め FROM カテゴリ WHERE タブ名称 = ? ORDER BY ID"), {tab});
         !rs.eof(); rs.moveNext())
        out << QStringLiteral("%1:%2:%3:%4").arg(rs.text(0), rs.text(1), rs.text(2), rs.text(3));
    return out;
}

QStringList SettingsTest::tabs() {
    QStringList out;
    for (db::Recordset rs = db().query(QStringLiteral("SELECT タブ名称 FROM タブ ORDER BY ID")); !rs.eof();
         rs.moveNext())
        out << rs.text(0);
    return out;
}

QString SettingsTest::tool(const QString& tab) {
    const db::Recordset rs = db().query(QStringLiteral("SELECT パス FROM ツール WHERE ツール名 = ?"), {tab});
    return rs.eof() ? QStringLiteral("<none>") : rs.text(0);
}

// Joins columns 0 and 2 to 6 and leaves column 1 out.
QStringList SettingsTest::workRows(const QString& tab) {
    QStringList out;
    for (db::Recordset rs = db().query(QStringLiteral("SELECT * FROM 予備１ WHERE タブ名称 = ? ORDER BY ID"), {tab});
         !rs.eof(); rs.moveNext())
        out << QStringLiteral("%1:%2:%3:%4:%5:%6")
                   .arg(rs.text(0), rs.text(2), rs.text(3), rs.text(4), rs.text(5), rs.text(6));
    return out;
}

// Each reads only the first row of 個人情報.
QString SettingsTest::auth() { return db().query(QStringLiteral("SELECT 認証 FROM 個人情報")).text(0); }
QString SettingsTest::flag() { return db().query(QStringLiteral("SELECT フラグ FROM 個人情報")).text(0); }

// Ends on the category page with 生活費 shown, so that tab must exist in the ledger.
void SettingsTest::editEveryPage(const QString& password, const QString& newTab) {
    type(names::kPasswordBox, password);
    type(names::kPasswordRepeatBox, password);
    page(1);
    type(names::kTabNameBox, newTab);
    click(names::kAddButton);
    page(2);
    showTab(QStringLiteral("生活費"));
    type(names::lineName(0), QStringLiteral("外食"));
}
