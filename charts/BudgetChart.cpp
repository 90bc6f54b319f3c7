/*
 * Builds the budget comparison tab for one accounting month. addBudgetPage reads the month that
 * contains a date through store::attempt, so a failed read yields a reason for the note instead of
 * a month. budgetChart then draws each budgeted category's available and spent amounts side by
 * side, and budgetNote writes the line beneath. When the read fails, the default-constructed month
 * is what the chart is given.
 */
#include "charts/BudgetChart.h"
#include "platform/ui/Clock.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Twips.h"
#include "store/Budgets.h"
#include "store/Result.h"
#include "store/Session.h"
#include "store/Amount.h"
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QLegend>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

namespace charts {

namespace {

// Amounts are shown as whole yen with grouped digits.
QString money(qint64 v) { return store::groupDigits(QString::number(v)); }

} // namespace

QChart* budgetChart(const store::BudgetMonth& month) {
    auto* chart = new QChart;
    chart->setBackgroundBrush(QApplication::palette().window());
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->setFont(ui::programFont());
    chart->legend()->setFont(ui::programFont());
    chart->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    chart->setLocalizeNumbers(true);
    chart->setAnimationOptions(QChart::NoAnimation);
    // With no budgeted categories the chart has no series, axes or legend, only its background.
    if (month.states.isEmpty()) {
        chart->legend()->hide();
        return chart;
    }
    auto* budget = new QBarSet(QStringLiteral("予算（繰越を含む）"));
    auto* spent = new QBarSet(QStringLiteral("使用"));
    budget->setColor(QColor(0x2c, 0xa0, 0x2c));
    spent->setColor(QColor(0x1f, 0x77, 0xb4));
    QStringList labels;
    // Both bounds start at zero, so the amount axis always includes zero. For example, available
    // 5000 and spent 7000 give 0..7000, and a negative available of -2000 pulls the low end to
    // -2000.
    qint64 low = 0, high = 0;
    // The first category on top, as on the panel.
    for (auto it = month.states.crbegin(); it != month.states.crend(); ++it) {
        // The bar is this month's budget plus carry-over. The label's remaining amount is the
        // stored left value, not recomputed from these figures.
        const qint64 available = it->budget + it->carried;
        labels << QStringLiteral("%1（残り %2）").arg(it->category, money(it->left));
        budget->append(double(available));
        spent->append(double(it->spent));
        low = std::min({low, available, it->spent});
        high = std::max({high, available, it->spent});
    }
    auto* series = new QHorizontalBarSeries;
    series->append(budget);
    series->append(spent);
    chart->addSeries(series);
    auto* categories = new QBarCategoryAxis;
    categories->append(labels);
    categories->setLabelsFont(ui::programFont());
    auto* amounts = new QValueAxis;
    amounts->setTitleText(QStringLiteral("金額"));
    amounts->setTitleFont(ui::programFont());
    amounts->setLabelsFont(ui::programFont());
    amounts->setLabelFormat(QStringLiteral("%.0f"));
    // Because low ≤ 0 ≤ high, low equals high only when every amount is zero. Widening the range
    // to 0..1000 keeps it from being empty.
    amounts->setRange(double(low), double(high == low ? low + 1000 : high));
    amounts->applyNiceNumbers();
    chart->addAxis(categories, Qt::AlignLeft);
    chart->addAxis(amounts, Qt::AlignBottom);
    series->attachAxis(categories);
    series->attachAxis(amounts);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->legend()->show();
    return chart;
}

QString budgetNote(const store::BudgetMonth& month) {
    if (month.states.isEmpty()) return QStringLiteral("このタブには予算が設定されていません（設定画面の「予算」で設定できます）。");
    qint64 left = 0;
    // The note uses the sum of every category's left. Categories with 3000 left and -5000 left
    // give -2000, so the whole month reads as 2,000円 over even though one category still has
    // money.
    for (const store::BudgetState& s : month.states) left += s.left;
    const QString period = QStringLiteral("%1年%2月分（%3～%4）")
                               .arg(month.month.year)
                               .arg(month.month.month)
                               .arg(month.month.firstDay().toString(QStringLiteral("yyyy.MM.dd")),
                                    month.month.lastDay().toString(QStringLiteral("yyyy.MM.dd")));
    // The overspent amount is negated so the message shows a positive number.
    return left >= 0 ? QStringLiteral("%1　残りの合計 %2円").arg(period, money(left))
                     : QStringLiteral("%1　予算を %2円 超えています").arg(period, money(-left));
}

void addBudgetPage(QTabWidget* pages, store::Session& ledger, const QString& tab, const QString& from) {
    // A from that is not an eight-digit yyyyMMdd date, including an empty one, falls back to
    // today's month.
    QDate date = QDate::fromString(from, QStringLiteral("yyyyMMdd"));
    if (!date.isValid()) date = ui::Clock::today();
    store::BudgetMonth month;
    QString note;
    const store::Result<store::BudgetMonth> read =
        store::attempt([&] { return store::budgetMonth(ledger.connection(), tab, date, ui::Clock::today()); });
    if (read) {
        month = *read;
        note = budgetNote(month);
    } else {
        note = ui::MessageBox::failureText(QStringLiteral("予算を読み込めませんでした。"), read.reason());
    }
    auto* page = new QWidget;
    auto* box = new QVBoxLayout(page);
    box->setContentsMargins(4, 4, 4, 4);
    // The chart view takes ownership of the chart, and the tab widget takes ownership of the page.
    // The object names let the view and note be found by name.
    auto* view = new QChartView(budgetChart(month), page);
    view->setObjectName(QLatin1String(names::kBudgetView));
    view->setRenderHint(QPainter::Antialiasing);
    view->setFrameShape(QFrame::NoFrame);
    box->addWidget(view, 1);
    auto* label = new QLabel(note, page);
    label->setObjectName(QLatin1String(names::kBudgetNote));
    label->setWordWrap(true);
    box->addWidget(label);
    pages->addTab(page, QStringLiteral("予算対比"));
}

} // namespace charts
