#pragma once
#include "mainwin/TotalsRow.h"
#include <QObject>
#include <QString>
#include <array>

class QWidget;
namespace ui { class ComboBox; class TextBox; }

// The fifteen entry rows of the main window (category, purpose, amount)
// and their registration.
class EntryRows : public QObject {
    Q_OBJECT
public:
    static constexpr int kRows = 15;

    // Creates the rows' controls on the main window. The panel is read when
    // a category list opens.
    EntryRows(QWidget* form, const TotalsPanel& panel);

    ui::ComboBox* category(int i) const { return category_[size_t(i)]; }
    ui::ComboBox* purpose(int i) const { return purpose_[size_t(i)]; }
    ui::TextBox* amount(int i) const { return amount_[size_t(i)]; }
    // The last control of the rows, after which the tab order goes on to "登録".
    QWidget* lastControl() const;

    // A rebuild of the panel: lists and texts emptied.
    void reset();
    // "クリア": texts emptied, lists kept.
    void clearTexts();
    // "登録": validates, then stores every complete row in one transaction.
    // Returns true when something was stored (the caller rebuilds the panel).
    bool registerRows(const QString& date, const QString& tab);

    // The lists as the drop-downs fill them: the category list once per
    // rebuild of the panel, the purpose list anew each time.
    void fillCategories(int i);
    void fillPurposes(int i);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The caption of the main window's current-tab label.
    QString currentTab() const;

    QWidget* form_;
    const TotalsPanel& panel_;
    std::array<ui::ComboBox*, kRows> category_{};
    std::array<ui::ComboBox*, kRows> purpose_{};
    std::array<ui::TextBox*, kRows> amount_{};
};
