#pragma once
#include "platform/ui/Twips.h"
#include "store/FixedCosts.h"
#include <QWidget>

class QLabel;
class QTableView;
namespace ui { class CommandButton; }
namespace importwin { class FixedCostModel; }
namespace store { class Session; }

// The offer window's controls, by the names its tests find them by.
namespace importwin::names {
inline constexpr char kOfferWindow[] = "FixedCostOffer";
inline constexpr char kOfferLead[] = "FixedCostLead";
inline constexpr char kOfferRows[] = "FixedCostRows";
inline constexpr char kOfferRegister[] = "FixedCostRegister";
inline constexpr char kOfferPassOver[] = "FixedCostPassOver";
} // namespace importwin::names

// "固定費の記帳": the fixed costs that fell due, one row per due date, each
// with a check (checked), date, tab, category, purpose and amount, the
// last four editable. "登録" registers the checked rows and records every
// row as dealt with; "今回は記帳しない" records them without entries.
// Closing it otherwise answers nothing: they are offered again next time.
// The main window is disabled while it is open and rebuilt when it closes.
class FixedCostOffer : public ui::Twipsed<QWidget> {
    Q_OBJECT
public:
    FixedCostOffer(store::Session& ledger, const QList<store::DueFixedCost>& due, QWidget* parent = nullptr);
    ~FixedCostOffer() override;

    // Shows the offer when fixed costs are due and the ledger can be
    // written; returns it, or nothing when nothing is offered. Throws nothing:
    // a ledger that cannot be read is said so.
    static FixedCostOffer* offerDue(store::Session& ledger, QWidget* main);

    QTableView* rows() const { return view_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void registerChecked();
    void passOver();

    store::Session& ledger_;
    importwin::FixedCostModel* model_;
    QLabel* lead_;
    QTableView* view_;
    ui::CommandButton* registerButton_;
    ui::CommandButton* passOverButton_;
    bool wrote_ = false;
};
