#pragma once
#include "tests/support/Controls.h"
#include "listwin/ListWindow.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/FlexGrid.h"
#include "tests/support/FakeHost.h"
#include "tests/support/TempLedger.h"
#include <QPointer>
#include <QStringList>

namespace names = listwin::names;

// Twips become whole pixels: equal within one pixel.
inline void expectTwips(int actual, int expected, const QString& what) {
    EXPECT_LE(std::abs(actual - expected), ui::kTwipsPerPixel - 1)
        << what.toStdString() << ": " << actual << " vs " << expected;
}

// A ledger with the list window open over a stand-in main window, today
// being 5 March 2024.
class ListWindowTest : public LedgerTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the list window (closing one left open) and shows it.
    ListWindow* open();

    template <class T = QWidget>
    T* control(const QString& name) const { return findControl<T>(form, name); }
    ui::FlexGrid* grid() const { return control<ui::FlexGrid>(names::kGrid); }

    void chooseTab(const QString& tab);
    // Opens the category list and picks the item; nothing when name is null.
    void chooseCategory(const QString& name);
    void click(const QString& button);
    void extract() { click(names::kExtractButton); }

    QStringList gridRow(int r) const;
    QStringList header() const { return gridRow(0); }

    FakeHost host;
    QPointer<ListWindow> form;
};
