#pragma once
#include "mainwin/EntryRows.h"
#include "mainwin/MainWindow.h"
#include "platform/ui/Clock.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextBox.h"
#include "tests/mainwin/WindowTest.h"
#include "tests/support/Controls.h"
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

// A registration from end to end on the main window of a new ledger (tab
// 生活費: ten categories and 合計 over them, totals over all time).
class RegistrationOnMainWindow : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ui::Clock::set(QDateTime(QDate(2024, 3, 10), QTime(9, 5, 7)));
        form = MainWindow::open();
        ASSERT_NE(form, nullptr);
    }

    void TearDown() override {
        // Deleting the main window deletes its combo boxes' popups, which are
        // top-level widgets too: collect first, then delete what is left.
        flush();
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!w->parentWidget()) windows << w;
        for (const QPointer<QWidget>& w : windows) delete w.data();
        WindowTest::TearDown();
    }
    template <class C = ui::ComboBox>
    C* ctl(const QString& name) const { return control<C>(form, name); }
    QString total(int row) const { return ctl<ui::Label>(mainwin::names::panelTotal(row))->text(); }

    void fill(int i, const QString& category, const QString& purpose, const QString& amount) {
        ui::ComboBox* c = ctl(mainwin::names::entryCategory(i));
        c->showPopup();
        c->hidePopup();
        c->setCurrentIndex(c->findText(category));
        ASSERT_EQ(c->currentText(), category);
        commitInput(ctl(mainwin::names::entryPurpose(i))->lineEdit(), purpose);
        commitInput(ctl<ui::TextBox>(mainwin::names::entryAmount(i)), amount);
    }
    void pressRegister() {
        QTest::mouseClick(control<ui::CommandButton>(form, mainwin::names::kRegisterButton), Qt::LeftButton);
    }

    MainWindow* form = nullptr;
};
