/*
 * Shows the due fixed costs in an editable table and settles them by the user's answer. offerDue
 * reads what is due today, builds the window at the main window's position, disables the main
 * window and shows the offer. 登録 passes the edited answers to store::settleFixedCosts, and
 * 今回は記帳しない passes the original due records to store::passOverFixedCosts. Each closes the window on
 * success and leaves it open on failure. closeEvent enables the main window again and rebuilds its
 * totals only after a successful registration.
 */
#include "importwin/FixedCostOffer.h"
#include "importwin/FixedCostModel.h"
#include "platform/ui/Clock.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/MainHost.h"
#include "platform/ui/MessageBox.h"
#include "store/Result.h"
#include "store/Session.h"
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableView>

namespace names = importwin::names;

FixedCostOffer::FixedCostOffer(store::Session& ledger, const QList<store::DueFixedCost>& due, QWidget* parent)
    : ui::Twipsed<QWidget>(parent), ledger_(ledger) {
    setObjectName(QLatin1String(names::kOfferWindow));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("固定費の記帳"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFont(ui::programFont(9));
    setFixedSize(ui::toPx(9135), ui::toPx(6255));

    // The lead text states how many rows are offered.
    lead_ = new QLabel(QStringLiteral("期日が来た固定費が%1件あります。記帳するものにチェックを付け、"
                                      "今回の金額などを直して「登録」を押してください。")
                           .arg(due.size()),
                       this);
    lead_->setObjectName(QLatin1String(names::kOfferLead));
    lead_->setWordWrap(true);
    ui::place(lead_, 120, 60, 8895, 495);

    model_ = new importwin::FixedCostModel(due, this);
    view_ = new QTableView(this);
    view_->setObjectName(QLatin1String(names::kOfferRows));
    view_->setModel(model_);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    // Tab leaves the table for the buttons instead of moving between cells.
    view_->setTabKeyNavigation(false);
    // Rows of one height: a thousand rows are laid out without measuring each.
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // One fixed row height, the font's height plus six pixels.
    view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 6);
    view_->horizontalHeader()->setStretchLastSection(false);
    const int widths[] = {585, 1275, 1335, 1455, 2595, 1200};
    for (int c = 0; c < importwin::FixedCostModel::Columns; ++c) view_->setColumnWidth(c, ui::toPx(widths[c]));
    ui::place(view_, 120, 600, 8895, 4980);
    // The first row's check cell starts as the current cell; this is skipped when no rows were
    // given.
    if (model_->rowCount() > 0) view_->setCurrentIndex(model_->index(0, importwin::FixedCostModel::Check));

    registerButton_ = new ui::CommandButton(QStringLiteral("登録"), this);
    registerButton_->setObjectName(QLatin1String(names::kOfferRegister));
    ui::place(registerButton_, 5100, 5700, 1455, 375);
    passOverButton_ = new ui::CommandButton(QStringLiteral("今回は記帳しない"), this);
    passOverButton_->setObjectName(QLatin1String(names::kOfferPassOver));
    ui::place(passOverButton_, 6675, 5700, 2340, 375);
    connect(registerButton_, &QPushButton::clicked, this, &FixedCostOffer::registerChecked);
    connect(passOverButton_, &QPushButton::clicked, this, &FixedCostOffer::passOver);
    // Focus moves from the table to 登録, then to 今回は記帳しない.
    QWidget::setTabOrder(view_, registerButton_);
    QWidget::setTabOrder(registerButton_, passOverButton_);
}

FixedCostOffer::~FixedCostOffer() = default;

FixedCostOffer* FixedCostOffer::offerDue(store::Session& ledger, QWidget* main) {
    // The read runs inside store::attempt, so a ledger failure becomes a message and nullptr
    // instead of escaping.
    const store::Result<QList<store::DueFixedCost>> due =
        store::attempt([&] { return store::fixedCostsToOffer(ledger.connection(), ui::Clock::today()); });
    if (!due) {
        ui::MessageBox::failure(main, QStringLiteral("固定費を読み込めませんでした。"), due.reason());
        return nullptr;
    }
    // When nothing is due there is no window and no message.
    if (due->isEmpty()) return nullptr;
    // Created without a parent, the offer is its own top-level window; the main window is disabled
    // only when a host exists.
    auto* offer = new FixedCostOffer(ledger, *due);
    if (ui::MainHost* host = ui::MainHost::current()) {
        offer->setLeft(host->left());
        offer->setTop(host->top());
        host->setMainEnabled(false);
    }
    offer->show();
    return offer;
}

void FixedCostOffer::registerChecked() {
    // Settled at the current time. On any failure the window stays open with the rows as edited.
    const store::Result<void> settled = store::settleFixedCosts(ledger_.connection(), model_->answers(), ui::Clock::now());
    if (!settled) {
        // A refusal shows only its own reason; other failures also get the fixed message that
        // nothing was registered.
        if (settled.failure().cause == store::Failure::Cause::Refused)
            ui::MessageBox::notice(this, settled.reason());
        else
            ui::MessageBox::failure(this, QStringLiteral("固定費を記帳できませんでした。何も登録されていません。"), settled.reason());
        return;
    }
    // Marks the ledger as written, so closeEvent rebuilds the totals.
    wrote_ = true;
    close();
}

void FixedCostOffer::passOver() {
    // Every offered row is recorded, with checks and edits ignored.
    const store::Result<void> passed = store::passOverFixedCosts(ledger_.connection(), model_->offered());
    if (!passed) {
        ui::MessageBox::failure(this, QStringLiteral("固定費の記録ができませんでした。何も記録されていません。"), passed.reason());
        return;
    }
    close();
}

void FixedCostOffer::keyPressEvent(QKeyEvent* e) {
    // An open cell editor takes its own Escape before it comes here.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

void FixedCostOffer::closeEvent(QCloseEvent* e) {
    // Every close, whether by button, Escape or close box, enables the main window again; totals
    // are rebuilt only after registerChecked has succeeded.
    if (ui::MainHost* host = ui::MainHost::current()) {
        host->setMainEnabled(true);
        if (wrote_) host->rebuildTotals();
    }
    e->accept();
}
