#include "correct/CorrectionWindow.h"
#include "platform/db/DbError.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Label.h"
#include "platform/ui/MainHost.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/VScrollBar.h"
#include "store/EntryPager.h"
#include "store/Corrections.h"
#include "store/Module1.h"
#include <QApplication>
#include <QCloseEvent>
#include <QSignalBlocker>
#include <QShortcut>
#include <QList>
#include <climits>
#include <vector>

namespace {

namespace names = correct::names;

constexpr int kRowTops[CorrectionWindow::kRows] = {360,  675,  975,  1290, 1605, 1905, 2220, 2535,
                                                   2835, 3150, 3465, 3765, 4080, 4395, 4695};
constexpr int kRowHeight = 300;

} // namespace

CorrectionWindow::CorrectionWindow(QWidget* parent) : ui::Twipsed<QWidget>(parent, Qt::Window) {
    setObjectName(QLatin1String(names::kWindow));
    setAttribute(Qt::WA_DeleteOnClose);
    // Fixed border, close box only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral("修正"));
    setFont(ui::programFont(9));
    setFixedSize(ui::toPx(5655), ui::toPx(5655));
    buildControls();
    load();
}

CorrectionWindow::~CorrectionWindow() = default;

void CorrectionWindow::buildControls() {
    const QStringList headers = {QStringLiteral("日付"), QStringLiteral("カテゴリ"), QStringLiteral("用途"),
                                 QStringLiteral("金額"), QStringLiteral("削")};
    const int headerLeft[] = {360, 1320, 2280, 4320, 120};
    const int headerWidth[] = {975, 975, 2055, 855, 255};
    for (int h = 0; h < 5; ++h) {
        auto* l = new ui::Label(this);
        l->setObjectName(names::header(h));
        l->setCaption(headers[h]);
        l->setFont(ui::programFont(9, true));
        l->setAlignment(Qt::AlignCenter);
        ui::place(l, headerLeft[h], 120, headerWidth[h], 240);
    }

    auto makeText = [this](const QString& name, int i, int left, int width, Qt::Alignment align) {
        auto* t = new ui::TextBox(this);
        t->setObjectName(name);
        t->setAlignment(align | Qt::AlignVCenter);
        ui::place(t, left, kRowTops[i], width, kRowHeight);
        return t;
    };
    for (int i = 0; i < kRows; ++i) {
        auto* c = new ui::CheckBox(this);
        c->setObjectName(names::deleteTick(i));
        ui::place(c, 120, kRowTops[i], 255, kRowHeight);
        deleteTicks_[size_t(i)] = c;
        dateBoxes_[size_t(i)] = makeText(names::dateBox(i), i, 360, 975, Qt::AlignRight);
        categoryBoxes_[size_t(i)] = makeText(names::categoryBox(i), i, 1320, 975, Qt::AlignLeft);
        purposeBoxes_[size_t(i)] = makeText(names::purposeBox(i), i, 2280, 2055, Qt::AlignLeft);
        amountBoxes_[size_t(i)] = makeText(names::amountBox(i), i, 4320, 855, Qt::AlignRight);
        // The row's entry ID: data only, never shown.
        auto* id = new ui::Label(this);
        id->setObjectName(names::entryId(i));
        id->setVisible(false);
        entryIds_[size_t(i)] = id;
    }

    scrollBar_ = new ui::VScrollBar(this);
    scrollBar_->setObjectName(QLatin1String(names::kScrollBar));
    ui::place(scrollBar_, 5280, 360, 255, 4575);

    correctButton_ = new ui::CommandButton(QStringLiteral("修正"), this);
    correctButton_->setObjectName(QLatin1String(names::kCorrectButton));
    ui::place(correctButton_, 3240, 5160, 1095, 375);
    closeButton_ = new ui::CommandButton(QStringLiteral("閉じる"), this);
    closeButton_->setObjectName(QLatin1String(names::kCloseButton));
    ui::place(closeButton_, 4440, 5160, 1095, 375);

    connect(scrollBar_, &QScrollBar::valueChanged, this, &CorrectionWindow::scrollChanged);
    connect(correctButton_, &QPushButton::clicked, this, &CorrectionWindow::writeCorrections);
    connect(closeButton_, &QPushButton::clicked, this, &QWidget::close);
    // Escape does what "閉じる" does: nothing is written.
    connect(new QShortcut(Qt::Key_Escape, this), &QShortcut::activated, closeButton_, &QAbstractButton::click);
    connect(new QShortcut(QKeySequence::Find, this), &QShortcut::activated, this, [] {
        if (ui::MainHost* host = ui::MainHost::current()) host->openSearch();
    });
}

void CorrectionWindow::load() {
    if (ui::MainHost* host = ui::MainHost::current()) {
        move(ui::toPx(host->left()), ui::toPx(host->top()));
        tab_ = host->currentTab();
    }
    scrollBar_->setSmallChange(1);
    scrollBar_->setLargeChange(14);
    // Until there is something to page through, the bar cannot move.
    scrollBar_->setMax(0);
    try {
        pager_ = std::make_unique<store::EntryPager>(Module1::db(), tab_);
    } catch (const db::DbError& e) {
        ui::MessageBox::failure(this, QStringLiteral("データを読み込めませんでした。"), e.reason());
        return;
    }
    if (pager_->count() == 0) return;
    showEntriesFrom(0);
    scrollBar_->setMax(int(qMin<qint64>(pager_->count() - 1, INT_MAX)));
}

CorrectionWindow* CorrectionWindow::openOnEntry(const QString& tab, qint64 id) {
    CorrectionWindow* w = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* open = qobject_cast<CorrectionWindow*>(top); open && open->isVisible()) w = open;
    if (ui::MainHost* host = ui::MainHost::current()) host->setMainEnabled(false);
    if (!w) w = new CorrectionWindow;
    w->showEntry(tab, id);
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

bool CorrectionWindow::showEntry(const QString& tab, qint64 id) {
    std::optional<qint64> position;
    try {
        auto pager = std::make_unique<store::EntryPager>(Module1::db(), tab);
        position = pager->positionOf(id);
        if (!position) return false;
        pager_ = std::move(pager);
    } catch (const db::DbError& e) {
        ui::MessageBox::failure(this, QStringLiteral("データを読み込めませんでした。"), e.reason());
        return false;
    }
    tab_ = tab;
    // Another tab's rows, or the same tab's read anew: no tick carries over.
    for (ui::CheckBox* tick : deleteTicks_) tick->setChecked(false);
    const QSignalBlocker quiet(scrollBar_);
    scrollBar_->setMax(int(qMin<qint64>(pager_->count() - 1, INT_MAX)));
    scrollBar_->setValue(int(qMin<qint64>(*position, INT_MAX)));
    showEntriesFrom(scrollBar_->value());
    return true;
}

void CorrectionWindow::showEntriesFrom(qint64 position) {
    std::vector<store::PagedEntry> rows;
    try {
        rows = pager_->page(position);
    } catch (const db::DbError& e) {
        ui::MessageBox::failure(this, QStringLiteral("データを読み込めませんでした。"), e.reason());
        return;
    }
    for (int i = 0; i < kRows; ++i) {
        const size_t r = size_t(i);
        const bool filled = r < rows.size();
        entryIds_[r]->setCaption(filled ? QString::number(rows[r].id) : QString());
        dateBoxes_[r]->setTextValue(filled ? rows[r].date : QString());
        categoryBoxes_[r]->setTextValue(filled ? rows[r].category : QString());
        purposeBoxes_[r]->setTextValue(filled ? rows[r].purpose : QString());
        amountBoxes_[r]->setTextValue(filled ? rows[r].amount : QString());
    }
}

void CorrectionWindow::scrollChanged(int value) {
    if (!pager_ || pager_->count() == 0) return;
    showEntriesFrom(value);
}

void CorrectionWindow::writeCorrections() {
    QList<store::CorrectionRow> rows;
    for (int i = 0; i < kRows; ++i) {
        const size_t r = size_t(i);
        const QString id = entryIds_[r]->Caption();
        rows.append({id.isEmpty() ? std::nullopt : std::optional<qlonglong>(id.toLongLong()),
                     deleteTicks_[r]->Value() == 1, dateBoxes_[r]->Text(), categoryBoxes_[r]->Text(),
                     purposeBoxes_[r]->Text(), amountBoxes_[r]->Text()});
    }
    try {
        if (const std::optional<QString> fault = store::writeCorrections(Module1::db(), tab_, rows)) {
            ui::MessageBox::notice(this, *fault);
            return;
        }
    } catch (const db::DbError& e) {
        ui::MessageBox::failure(this, QStringLiteral("修正を書き込めませんでした。台帳は変更されていません。"), e.reason());
        return;
    }
    if (ui::MainHost* host = ui::MainHost::current()) host->rebuildTotals();
    close();
}

void CorrectionWindow::closeEvent(QCloseEvent* event) {
    // Unload: whatever closes the window gives the main window back.
    if (ui::MainHost* host = ui::MainHost::current()) host->setMainEnabled(true);
    event->accept();
}
