#include "tests/listwin/ListWindowTest.h"
#include "platform/ui/Clock.h"
#include <QAbstractButton>
#include <QApplication>
#include <QTest>

void ListWindowTest::SetUp() {
    LedgerTest::SetUp();
    ui::MainHost::setCurrent(&host);
    ui::Clock::set(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
}

void ListWindowTest::TearDown() {
    delete form.data();
    LedgerTest::TearDown();
}

Form5* ListWindowTest::open() {
    delete form.data();
    form = new Form5();
    form->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
    return form;
}

void ListWindowTest::chooseTab(const QString& tab) {
    auto* combo = control<ui::ComboBox>(QStringLiteral("Combo1"));
    combo->setTextValue(tab);
    ASSERT_EQ(combo->Text(), tab);
}

void ListWindowTest::chooseCategory(const QString& name) {
    auto* combo = control<ui::ComboBox>(QStringLiteral("Combo2"));
    combo->showPopup();
    if (!name.isNull()) {
        const int i = combo->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
        ASSERT_GE(i, 0) << name.toStdString();
        combo->setCurrentIndex(i);
    }
    combo->hidePopup();
}

void ListWindowTest::click(const QString& button) {
    QTest::mouseClick(control<QAbstractButton>(button), Qt::LeftButton);
}

QStringList ListWindowTest::gridRow(int r) const {
    QStringList row;
    ui::FlexGrid* g = grid();
    for (int c = 0; c < g->Cols(); ++c) row << g->TextMatrix(r, c);
    return row;
}
