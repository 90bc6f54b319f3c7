#pragma once
#include "tests/support/Controls.h"
#include "settings/CategoryPage.h"
#include "settings/PasswordPage.h"
#include "settings/SettingsWindow.h"
#include "settings/TabListPage.h"
#include "tests/support/FakeHost.h"
#include "tests/support/TempLedger.h"
#include <QPointer>
#include <QStringList>
#include <memory>

namespace ui { class ComboBox; class FlexGrid; class TextBox; }

namespace names = settings::names;

// Drives a real settings window over a fresh ledger, with FakeHost as the
// main window. Controls are found by name and used as a person would:
// buttons and strip tabs are clicked, texts typed, a drop-down opened with
// showPopup()/hidePopup() and an entry chosen by selecting it and emitting activated.
class SettingsTest : public LedgerTest {
protected:
    void SetUp() override;
    void TearDown() override;

    SettingsWindow* open();
    template <class T> T* ctl(const QString& name) const { return findControl<T>(form, name); }
    ui::TextBox* text(const QString& name) const;
    ui::ComboBox* combo(const QString& name) const;
    ui::FlexGrid* grid() const;

    void page(int index);
    void click(const QString& button);
    // Replaces the box's text by typing.
    void type(const QString& box, const QString& s);
    void openList(const QString& combo);
    void choose(const QString& combo, int index);
    void chooseText(const QString& combo, const QString& entry);
    // Opens the tab chooser (storing the page shown) and picks a tab.
    void showTab(const QString& tab);
    void selectRow(int row);
    // An edit on every page: the password typed, a tab added, and line 0 of
    // 生活費 renamed to 外食; nothing registered yet.
    void editEveryPage(const QString& password, const QString& newTab);
    QStringList gridNames() const;
    QStringList listOf(const QString& combo) const;
    // Pending deletions run, so a closed window is gone.
    void settle();
    bool isOpen() const { return !form.isNull(); }

    // What the ledger holds, in ID order: "name:start:end:monthly".
    QStringList categories(const QString& tab);
    QStringList tabs();
    // ツール.パス of a tab, or "<none>".
    QString tool(const QString& tab);
    // 予備１ rows of a tab in ID order: "id:name:start:end:clear:day".
    QStringList workRows(const QString& tab);
    QString auth();
    QString flag();

    std::unique_ptr<FakeHost> host;
    QPointer<SettingsWindow> form;
};
