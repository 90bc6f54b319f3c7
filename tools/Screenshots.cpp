// kichoroku-screenshots FOLDER: renders every window from a sample ledger
// (a year of entries, one tab with totals in the billions) into PNG files in
// FOLDER. Run offscreen by scripts/screenshots.sh.
#include "charts/ChartWindow.h"
#include "importwin/FixedCostOffer.h"
#include "platform/ui/FlexGrid.h"
#include "settings/BudgetPage.h"
#include "settings/FixedCostPage.h"
#include "store/Session.h"
#include "store/SettingsStore.h"
#include "correct/CorrectionWindow.h"
#include "importwin/StatementImportWindow.h"
#include "listwin/ListWindow.h"
#include "mainwin/EntryRows.h"
#include "mainwin/MainWindow.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/ui/AppSetup.h"
#include "platform/ui/Clock.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/GridPages.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Program.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/TextBox.h"
#include "settings/CategoryPage.h"
#include "settings/PasswordPage.h"
#include "settings/SettingsWindow.h"
#include "search/SearchWindow.h"
#include "settings/TabListPage.h"
#include "signin/SignInWindow.h"
#include "store/Backups.h"
#include "store/Ledger.h"
#include "store/Session.h"
#include "store/Cp932.h"
#include "store/Sql.h"
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPdfWriter>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <memory>
#include <random>
#include "store/Session.h"

namespace {

// The sample ledger the drawn windows are handed.
store::Session& ledger() {
    // Built on first use. main releases its connection before returning, so the ledger is closed
    // before the temporary folder is removed.
    static store::Session s;
    return s;
}

// Every sample date falls in this year, and the clock is set to its noon, so the windows show the
// sample as current.
const QDate kToday(2026, 12, 31);
const QString kHome = QStringLiteral("生活費");
const QString kBusiness = QStringLiteral("事業");

void addEntry(db::Connection& c, const QDate& d, const QString& tab, const QString& category,
              const QString& purpose, qlonglong amount) {
    // Dates are stored as eight digits, for example 2026-12-31 as "20261231".
    c.execute(sql::kInsertEntry, {d.toString(QStringLiteral("yyyyMMdd")), tab, category, purpose, amount});
}

// The household tab of a new ledger, a year of it, and a business tab whose
// totals run into the billions.
void fillSample(db::Connection& c) {
    // All sample rows go in one transaction and appear only when it commits at the end.
    db::Transaction t(c);
    // A fixed seed makes every run draw the same entries, so the pictures stay the same from run
    // to run.
    std::mt19937 random(13);
    struct Spend {
        const char* category;
        QStringList purposes;
        // perMonth entries a month, each amount drawn between low and high.
        int perMonth, low, high;
    };
    const Spend spends[] = {
        {"食費", {"スーパー", "コンビニ", "パン屋", "八百屋"}, 12, 300, 6000},
        {"日用品", {"ドラッグストア", "ホームセンター"}, 3, 200, 3000},
        {"住居費", {"家賃"}, 1, 85000, 85000},
        {"水道光熱費", {"電気", "ガス", "水道"}, 3, 2500, 12000},
        {"通信費", {"携帯電話", "インターネット"}, 2, 3000, 5500},
        {"交通費", {"定期券", "バス", "タクシー"}, 3, 200, 15000},
        {"医療費", {"内科", "歯科", "薬局"}, 1, 800, 6000},
        {"娯楽費", {"映画", "書籍", "旅行"}, 2, 1000, 30000},
        {"被服費", {"シャツ", "靴"}, 1, 2000, 12000},
    };
    // Runs from January 1 to December 1 of kToday's year, since December 1 is still no later than
    // kToday. That gives 28 household entries a month, 336 in the year.
    for (QDate month(kToday.year(), 1, 1); month <= kToday; month = month.addMonths(1))
        for (const Spend& s : spends)
            for (int n = 0; n < s.perMonth; ++n) {
                // The day is drawn within the month, for example 1 to 28 for February 2026.
                const QDate d(month.year(), month.month(),
                              std::uniform_int_distribution<int>(1, month.daysInMonth())(random));
                // Amounts are rounded down to tens, for example 5987 becomes 5980. The bounds are
                // already tens, so they stay reachable.
                const int amount = std::uniform_int_distribution<int>(s.low, s.high)(random) / 10 * 10;
                const QString purpose = s.purposes[std::uniform_int_distribution<int>(0, int(s.purposes.size()) - 1)(random)];
                addEntry(c, d, kHome, QString::fromUtf8(s.category), purpose, amount);
            }

    c.execute(sql::kInsertTab, {kBusiness});
    const QStringList categories = {"売上", "仕入", "外注費", "設備"};
    // 99 for start and end makes an ordinary category.
    for (const QString& n : categories) c.execute(sql::kInsertCategory, {kBusiness, n, 99, 99, 0});
    // 合計 runs from 0 to 3, over the four categories just added.
    c.execute(sql::kInsertCategory, {kBusiness, QStringLiteral("合計"), 0, qlonglong(categories.size() - 1), 0});
    // The tool row of the tab holds its closing day, here the 1st.
    c.execute(sql::kInsertTool, {kBusiness, QStringLiteral("1")});
    for (int m = 1; m <= 12; ++m) {
        const QDate d(kToday.year(), m, 25);
        // Integer division truncates, so each month holds -42,405,292 and the year holds
        // -508,863,504.
        addEntry(c, d, kBusiness, QStringLiteral("売上"), QStringLiteral("受注分"), -508863510 / 12 * 1);
        // The amount runs from -150,001,000 in January to -150,012,000 in December, -1,800,078,000
        // over the year: the totals in the billions.
        addEntry(c, d, kBusiness, QStringLiteral("仕入"), QStringLiteral("部材"), -150000000 - 1000 * m);
        // The amount runs from 3,260,000 in January to 3,370,000 in December.
        addEntry(c, d, kBusiness, QStringLiteral("外注費"), QStringLiteral("設計"), 3250000 + 10000 * m);
    }
    addEntry(c, QDate(kToday.year(), 12, 28), kBusiness, QStringLiteral("設備"), QStringLiteral("工場"), 98765430);
    t.commit();
}

bool save(QWidget* w, const QString& folder, const QString& name) {
    // Pending layout and paint events run first, so the grab shows the window as it has just been
    // changed.
    QApplication::processEvents();
    const QString path = QDir(folder).filePath(name);
    if (!w->grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    // Each written path goes to standard output, and a failure to write goes to standard error.
    std::printf("%s\n", qPrintable(path));
    return true;
}

// The window with a question box standing over its middle, as the user sees it.
bool saveWithQuestion(QWidget* w, const QString& question, const QString& folder, const QString& name) {
    // The box is owned here and deleted when the function returns, whatever the outcome.
    const std::unique_ptr<QMessageBox> box =
        ui::MessageBox::make(w, question, ui::Buttons::YesNoCancel, QStringLiteral("メッセージ"));
    box->show();
    QApplication::processEvents();
    QPixmap shot = w->grab();
    const QPixmap boxShot = box->grab();
    {
        // Drawn offscreen the box has no frame: give it a title bar as a desktop would.
        QPainter p(&shot);
        // The title bar is one line of the window's font plus 8 pixels.
        const int titleHeight = QFontMetrics(w->font()).height() + 8;
        // The box sits below the title bar, and the two are centred together. For example, a
        // 600-pixel-high shot with a 200-pixel box and a 24-pixel title gives at.y 212, so the
        // title starts at 188 and the pair ends at 412, with 188 pixels above and below.
        const QPoint at((shot.width() - boxShot.width()) / 2, (shot.height() - boxShot.height() + titleHeight) / 2);
        const QRect title(at.x(), at.y() - titleHeight, boxShot.width(), titleHeight);
        p.fillRect(title, QApplication::palette().color(QPalette::Highlight));
        p.setPen(QApplication::palette().color(QPalette::HighlightedText));
        p.setFont(w->font());
        // The title text is inset 8 pixels from the left edge of the bar.
        p.drawText(title.adjusted(8, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, box->windowTitle());
        p.drawPixmap(at, boxShot);
        p.setPen(QApplication::palette().color(QPalette::Shadow));
        // The frame takes in both the title bar and the box, one pixel further out on the left and
        // the top.
        p.drawRect(QRect(title.topLeft(), QSize(boxShot.width(), boxShot.height() + titleHeight)).adjusted(-1, -1, 0, 0));
    }
    // The box is hidden before the picture is written, so it never stays shown over the window.
    box->hide();
    const QString path = QDir(folder).filePath(name);
    if (!shot.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

template <class T = QWidget>
T* child(QWidget* w, const QString& name) {
    // Gives null when no child has that name, and nothing here checks it.
    return w->findChild<T*>(name);
}

// Presses the named button with the left mouse button, as a user would.
void click(QWidget* w, const char* name) { QTest::mouseClick(child<QAbstractButton>(w, QLatin1String(name)), Qt::LeftButton); }

// Budgets with carry-over since January and a few fixed costs: the main
// window with its "残り" column, the two settings pages, the offer and the
// chart page.
bool planShots(MainWindow* main, const QString& out) {
    bool ok = true;
    store::prepareWorkTable(ledger().connection());
    store::SettingsRegistration r;
    r.tabs = QStringList{kHome, kBusiness};
    // The settings are registered as of January 1, so budgets carry over from January to the month
    // shown.
    r.today = QDate(kToday.year(), 1, 1);
    r.budgets = {{kHome,
                  {{QStringLiteral("食費"), QStringLiteral("40000"), true},
                   {QStringLiteral("日用品"), QStringLiteral("5000"), false},
                   {QStringLiteral("水道光熱費"), QStringLiteral("15000"), false},
                   {QStringLiteral("通信費"), QStringLiteral("8000"), true},
                   {QStringLiteral("娯楽費"), QStringLiteral("20000"), true}}}};
    // The fixed costs start in November. The last one ends in December.
    const QString first = QStringLiteral("%1/11").arg(kToday.year());
    r.fixedCosts = {{kHome,
                     {{0, QStringLiteral("住居費"), QStringLiteral("家賃"), QStringLiteral("85000"), QStringLiteral("27"),
                       QStringLiteral("1"), first, QString()},
                      {0, QStringLiteral("通信費"), QStringLiteral("携帯電話"), QStringLiteral("5500"),
                       store::monthEndText(), QStringLiteral("1"), first, QString()},
                      {0, QStringLiteral("通信費"), QStringLiteral("インターネット"), QStringLiteral("4400"),
                       QStringLiteral("10"), QStringLiteral("1"), first, QString()},
                      {0, QStringLiteral("娯楽費"), QStringLiteral("動画配信"), QStringLiteral("990"), QStringLiteral("15"),
                       QStringLiteral("1"), first, QStringLiteral("%1/12").arg(kToday.year())}}}};
    // A failed registration ends the plan shots with a failure, before any of them is taken.
    if (!store::registerSettings(ledger().connection(), r)) return false;
    // The main window's totals are rebuilt so they show the new budget column.
    main->rebuildTotals();
    ok &= save(main, out, QStringLiteral("main-budgets.png"));
    // No offer due counts as a failure, because its picture is expected.
    if (FixedCostOffer* offer = FixedCostOffer::offerDue(ledger(), main)) {
        ok &= save(offer, out, QStringLiteral("fixed-cost-offer.png"));
        delete offer;
    } else {
        ok = false;
    }
    main->setEnabled(true);
    {
        auto* settings = new SettingsWindow(ledger());
        settings->show();
        auto* strip = child<ui::TabStrip>(settings, QLatin1String(settings::names::kPageStrip));
        // Page 4 of the strip is the budget page, and page 5 below is the fixed-cost page.
        strip->setCurrentIndex(4);
        auto* tabs = child<ui::ComboBox>(settings, QLatin1String(settings::names::kBudgetTabChooser));
        // The popup signal is emitted first, as opening the drop-down would. activated is then
        // emitted by hand, because setting the index in code does not send it as a user's choice
        // does.
        emit tabs->aboutToShowPopup();
        tabs->setCurrentIndex(0);
        emit tabs->activated(tabs->currentIndex());
        ok &= save(settings, out, QStringLiteral("settings-budgets.png"));
        strip->setCurrentIndex(5);
        auto* fixedTabs = child<ui::ComboBox>(settings, QLatin1String(settings::names::kFixedTabChooser));
        emit fixedTabs->aboutToShowPopup();
        fixedTabs->setCurrentIndex(0);
        emit fixedTabs->activated(fixedTabs->currentIndex());
        auto* list = child<ui::FlexGrid>(settings, QLatin1String(settings::names::kFixedList));
        // The second fixed cost is selected, so the picture shows a chosen row.
        list->setCurrentIndex(list->model()->index(1, 0));
        ok &= save(settings, out, QStringLiteral("settings-fixed-costs.png"));
        delete settings;
    }
    {
        const QString month = kToday.toString(QStringLiteral("yyyyMM"));
        // The chart covers December of kToday's year, "20261201" to "20261231".
        auto* chart = new ChartWindow(ledger(), kHome, QString(), month + QStringLiteral("01"), month + QStringLiteral("31"));
        chart->show();
        auto* pages = child<QTabWidget>(chart, QLatin1String(charts::names::kPages));
        // The last chart page is shown.
        pages->setCurrentIndex(pages->count() - 1);
        ok &= save(chart, out, QStringLiteral("chart-budgets.png"));
        delete chart;
    }
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    // Drawn offscreen unless a platform is already set.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::setUpApplication(app);
    // The count is checked after QApplication has taken its own options out of argc and argv.
    if (argc != 2) {
        std::fprintf(stderr, "usage: kichoroku-screenshots FOLDER\n");
        // Exit code 2 for wrong use, and 1 for a folder that cannot be made or any failed shot.
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(out)) return 1;
    // No box may wait for a click while drawing.
    ui::MessageBox::setUnattended(true);
    ui::Clock::set(QDateTime(kToday, QTime(12, 0)));

    QTemporaryDir dir;
    ui::Program::setFolder(dir.path());
    // The sample ledger is created where the program would look for it, inside the temporary
    // folder.
    ledger().replace(store::createLedger(ui::Program::ledgerPath()));
    fillSample(ledger().connection());

    bool ok = true;
    MainWindow* main = MainWindow::open(ledger());
    // Row 0 is filled in as if typed and is not registered, so main.png shows the entry row in
    // use.
    main->entries()->category(0)->setCurrentText(QStringLiteral("食費"));
    main->entries()->purpose(0)->setCurrentText(QStringLiteral("スーパー"));
    main->entries()->amount(0)->setText(QStringLiteral("3,280"));
    ok &= save(main, out, QStringLiteral("main.png"));
    // Tab 1 is the business tab with the large totals, and tab 0 is then chosen again for the
    // following shots.
    child<ui::TabStrip>(main, QLatin1String(mainwin::names::kTabStrip))->setCurrentIndex(1);
    ok &= save(main, out, QStringLiteral("main-business.png"));
    child<ui::TabStrip>(main, QLatin1String(mainwin::names::kTabStrip))->setCurrentIndex(0);

    // Two days of copies for the backup page.
    for (const QDateTime& when : {QDateTime(kToday.addDays(-1), QTime(21, 5, 12)), QDateTime(kToday, QTime(8, 30, 4))})
        ok &= bool(store::takeBackup(ui::Program::ledgerPath(), when));
    {
        auto* settings = new SettingsWindow(ledger());
        settings->show();
        auto* strip = child<ui::TabStrip>(settings, QLatin1String(settings::names::kPageStrip));
        // Both password boxes hold the same text, as a user confirming a new password would leave
        // them.
        for (const char* box : {settings::names::kPasswordBox, settings::names::kPasswordRepeatBox})
            child<ui::TextBox>(settings, QLatin1String(box))->setText(QStringLiteral("kakeibo"));
        ok &= save(settings, out, QStringLiteral("settings-password.png"));
        // Pages 1, 2 and 3 of the strip are the tab list, the categories and the backups.
        strip->setCurrentIndex(1);
        ok &= save(settings, out, QStringLiteral("settings-tabs.png"));
        strip->setCurrentIndex(2);
        auto* tabs = child<ui::ComboBox>(settings, QLatin1String(settings::names::kTabChooser));
        emit tabs->aboutToShowPopup();
        tabs->setCurrentIndex(0);
        emit tabs->activated(0);
        ok &= save(settings, out, QStringLiteral("settings-categories.png"));
        strip->setCurrentIndex(3);
        ok &= save(settings, out, QStringLiteral("settings-backup.png"));
        // Closing with a tab added and not registered: the question over the window.
        strip->setCurrentIndex(1);
        child<ui::TextBox>(settings, QLatin1String(settings::names::kTabNameBox))->setText(QStringLiteral("旅行"));
        // The new tab is added but not registered, which is what raises the closing question drawn
        // next.
        click(settings, settings::names::kAddButton);
        ok &= saveWithQuestion(settings, QStringLiteral("変更を登録しますか。"), out,
                               QStringLiteral("settings-close-question.png"));
        delete settings;
    }
    {
        auto* list = new ListWindow(ledger());
        list->show();
        child<ui::ComboBox>(list, QLatin1String(listwin::names::kTabChooser))->setCurrentText(kHome);
        // The home tab is chosen before extracting, so the list and the chart opened from it show
        // household entries.
        click(list, listwin::names::kExtractButton);
        ok &= save(list, out, QStringLiteral("list.png"));
        click(list, listwin::names::kChartButton);
        // The chart opens as a child of the list, and a missing one counts as a failed shot.
        if (auto* chart = list->findChild<ChartWindow*>()) {
            auto* pages = child<QTabWidget>(chart, QLatin1String(charts::names::kPages));
            ok &= save(chart, out, QStringLiteral("chart-totals.png"));
            // Pages 1 and 2 of the chart are the months and the shares.
            pages->setCurrentIndex(1);
            ok &= save(chart, out, QStringLiteral("chart-months.png"));
            pages->setCurrentIndex(2);
            ok &= save(chart, out, QStringLiteral("chart-shares.png"));
            delete chart;
        } else {
            ok = false;
        }
        click(list, listwin::names::kTableFormat);
        click(list, listwin::names::kExtractButton);
        ok &= save(list, out, QStringLiteral("list-table.png"));

        click(list, listwin::names::kMonthSummaryFormat);
        click(list, listwin::names::kGivenPeriod);
        const QString year = QString::number(kToday.year());
        child<ui::TextBox>(list, QLatin1String(listwin::names::kFromDate))->setText(year + QStringLiteral("0101"));
        child<ui::TextBox>(list, QLatin1String(listwin::names::kToDate))->setText(year + QStringLiteral("1231"));
        // The window is widened by 240 pixels for the month-summary layout before extracting.
        list->resize(list->width() + 240, list->height());
        click(list, listwin::names::kExtractButton);
        ok &= save(list, out, QStringLiteral("list-month-summary.png"));

        // The year's list on paper: the script renders the PDF's first page.
        click(list, listwin::names::kListFormat);
        click(list, listwin::names::kExtractButton);
        list->completeList();
        // The PDF goes into the output folder next to the PNG files.
        QPdfWriter pdf(QDir(out).filePath(QStringLiteral("print-page.pdf")));
        ui::GridPages pages(*child<ui::FlexGrid>(list, QLatin1String(listwin::names::kGrid)));
        // The page layout comes from the grid pages, and the two header lines name the tab and the
        // year's period.
        pdf.setPageLayout(ui::pageLayoutFor(pages));
        ok &= ui::paintPages(pdf, pages,
                             {QStringLiteral("一覧表示　リスト形式"),
                              QStringLiteral("タブ：%1　カテゴリ：すべて　期間：%2.01.01～%2.12.31").arg(kHome, year)}) ==
              ui::PrintResult::Done;
        delete list;
    }
    {
        auto* correction = new CorrectionWindow(ledger());
        correction->show();
        ok &= save(correction, out, QStringLiteral("correction.png"));
        delete correction;
    }
    {
        // Typed in hiragana, found in katakana.
        SearchWindow* search = SearchWindow::open(ledger());
        // The text is typed in hiragana while the entries hold スーパー in katakana.
        child<QLineEdit>(search, QLatin1String(search::names::kText))->setText(QStringLiteral("すーぱー"));
        search->search();
        ok &= save(search, out, QStringLiteral("search.png"));
        delete search;
    }
    {
        auto* signIn = new SignInWindow(ledger());
        signIn->show();
        ok &= save(signIn, out, QStringLiteral("signin.png"));
        delete signIn;
    }
    {
        // A card statement in code page 932, as card companies hand them out.
        const QString path = QDir(dir.path()).filePath(QStringLiteral("meisai.csv"));
        QFile f(path);
        // Counts as failed if the file cannot be opened or nothing is written. The text holds
        // half-width katakana and full-width letters, both written in code page 932, plus two
        // identical lines and a closing total line.
        ok &= f.open(QIODevice::WriteOnly) &&
              f.write(store::toCp932(QStringLiteral(
                  "ご利用者,山田 太郎 様,カード番号,****-****-****-1234\r\n"
                  "ご利用日,ご利用店名,ご利用金額,支払区分,今回ご請求額\r\n"
                  "2026/12/01,ｽｰﾊﾟｰ ﾏﾙｴﾂ,\"3,280\",１回,\"3,280\"\r\n"
                  "2026/12/03,ドラッグストア,\"1,120\",１回,\"1,120\"\r\n"
                  "2026/12/05,ＥＮＥＯＳ 新宿ＳＳ,\"5,400\",１回,\"5,400\"\r\n"
                  "2026/12/07,ｱﾏｿﾞﾝ ﾏｰｹｯﾄﾌﾟﾚｲｽ,\"2,980\",１回,\"2,980\"\r\n"
                  "2026/12/09,アマゾン返品,-980,１回,-980\r\n"
                  "2026/12/12,コンビニ,540,１回,540\r\n"
                  "2026/12/12,コンビニ,540,１回,540\r\n"
                  "2026/12/15,東京ガス,\"6,210\",１回,\"6,210\"\r\n"
                  "2026/12/20,書店 紀伊國屋,\"1,870\",１回,\"1,870\"\r\n"
                  "ご利用合計,,,,\"20,980\"\r\n"))) > 0;
        f.close();
        // These purposes are registered under their categories of the home tab before the
        // statement is read.
        for (const auto& [category, purpose] : {std::pair{"食費", "スーパー"}, std::pair{"日用品", "ドラッグストア"},
                                                std::pair{"交通費", "ENEOS"}, std::pair{"娯楽費", "書店"},
                                                std::pair{"食費", "コンビニ"}})
            ledger().connection().execute(sql::kInsertPurpose, {kHome, QString::fromUtf8(category), QStringLiteral("2026120112000000"),
                                                        QString::fromUtf8(purpose)});
        // A gas entry of the same amount as the statement's 12/15 gas line, dated a day earlier.
        addEntry(ledger().connection(), QDate(2026, 12, 14), kHome, QStringLiteral("水道光熱費"), QStringLiteral("ガス"), 6210);
        main->setMainEnabled(true);
        auto* import = new StatementImportWindow(ledger());
        import->show();
        import->readFile(path);
        ok &= save(import, out, QStringLiteral("statement-import.png"));
        delete import;
    }
    // Budgets and fixed costs are registered only here, so every earlier picture is drawn without
    // them.
    ok &= planShots(main, out);
    {
        // An evening's five expenses registered on a tab that closes on
        // payday, the 26th: the panel says which month it sums.
        db::Connection& c = ledger().connection();
        // Every home category closes monthly, and the tab's tool row is replaced with the 26th.
        c.execute(QStringLiteral("UPDATE カテゴリ SET 月締め = 1 WHERE タブ名称 = ?"), {kHome});
        c.execute(sql::kDeleteToolOfTab, {kHome});
        c.execute(sql::kInsertTool, {kHome, QStringLiteral("26")});
        main->rebuildTotals();
        const struct { const char* category; const char* purpose; const char* amount; } rows[] = {
            {"食費", "スーパー", "3,280"}, {"日用品", "ドラッグストア", "1,460"}, {"交通費", "バス", "220"},
            {"娯楽費", "書籍", "5,800"}, {"食費", "パン屋", "1,580"}};
        for (int i = 0; i < 5; ++i) {
            EntryRows* e = main->entries();
            // Each row's category list is filled before its text is set.
            e->fillCategories(i);
            e->category(i)->setCurrentText(QString::fromUtf8(rows[i].category));
            e->purpose(i)->setCurrentText(QString::fromUtf8(rows[i].purpose));
            e->amount(i)->setText(QString::fromUtf8(rows[i].amount));
        }
        // All five rows are registered with one press.
        click(main, mainwin::names::kRegisterButton);
        ok &= save(main, out, QStringLiteral("main-registered.png"));
    }
    delete main;
    // The connection is released while the temporary folder still exists, since dir is removed
    // only on return.
    ledger().replace(nullptr);
    return ok ? 0 : 1;
}
