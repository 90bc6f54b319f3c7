// kichoroku-genledger ENTRIES PATH: writes a new ledger with a realistic
// household's content, for the benchmarks. The same seed gives the same file
// (for the same "today").
#include "bench/BenchLedger.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "store/EntrySearch.h"
#include "store/Ledger.h"
#include "store/Summary.h"
#include "store/Schema.h"
#include "store/Sql.h"
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace {

struct Category {
    QString name;
    int start = 99, end = 99;
};

struct Tab {
    QString name;
    double share;            // of all entries
    bool monthly;            // monthly closing with the closing day below
    QString closingDay;
    bool clearMarkers;       // a clear marker at the start of each quarter
    std::vector<Category> categories;
};

std::vector<Category> ordinary(const QStringList& names) {
    std::vector<Category> out;
    for (const QString& n : names) out.push_back({n});
    return out;
}

std::vector<Tab> tabs() {
    Tab home{bench::kHomeTab, 0.6, false, QStringLiteral("1"), false,
             ordinary({"食費", "外食", "日用品", "住居費", "水道光熱費", "通信費", "交通費", "医療費", "教育費",
                       "娯楽費", "被服費", "美容費", "交際費", "保険料", "税金", "車両費", "趣味", "書籍", "雑費"})};
    home.categories.push_back({QStringLiteral("合計"), 0, 18});

    Tab work{bench::kWorkTab, 0.3, true, QStringLiteral("25"), false,
             ordinary({"仕入", "外注費", "旅費交通費", "通信費", "広告宣伝費", "接待交際費", "損害保険料",
                       "修繕費", "消耗品費", "福利厚生費", "給料賃金", "利子割引料", "地代家賃", "租税公課",
                       "水道光熱費", "荷造運賃", "減価償却費", "雑費"})};
    work.categories.push_back({QStringLiteral("経費小計"), 0, 8});
    work.categories.push_back({QStringLiteral("合計"), 0, 17});

    Tab pocket{bench::kPocketTab, 0.1, false, QStringLiteral("1"), true,
               ordinary({"昼食", "飲み物", "書籍", "ゲーム", "映画", "音楽", "衣類", "散髪", "交通", "贈答",
                         "旅行", "文具", "菓子", "趣味用品", "寄付", "会費", "雑貨", "予備"})};
    pocket.categories.push_back({QStringLiteral("クリア")});
    pocket.categories.push_back({QStringLiteral("合計"), 0, 17});
    return {home, work, pocket};
}

const QStringList kWords = {"スーパー", "コンビニ", "ドラッグストア", "百貨店", "駅前の店", "通販", "市場",
                            "商店街", "定期", "月払い", "現金", "カード", "ポイント", "まとめ買い", "特売",
                            "専門店", "自販機", "ネット", "窓口", "その他"};

QString purposeName(int k) {
    return k < kWords.size() ? kWords[k] : kWords[k % kWords.size()] + QString::number(k / kWords.size());
}

constexpr int kPoolSize = 50;

struct Pool {
    int tab, category;
    int size;
    std::vector<int> lastDay;  // index into the day list of the latest use; -1 none
};

void writeSetup(db::Connection& c, const std::vector<Tab>& ts) {
    for (const Tab& t : ts) {
        c.execute(sql::kInsertTab, {t.name});
        for (const Category& cat : t.categories)
            c.execute(sql::kInsertCategory, {t.name, cat.name, cat.start, cat.end, t.monthly ? 1 : 0});
        c.execute(sql::kInsertTool, {t.name, t.closingDay});
    }
    store::writeStartingState(c);
}

void generate(db::Connection& c, qint64 entries) {
    const std::vector<Tab> ts = tabs();
    std::mt19937_64 rng(20240501);
    std::uniform_real_distribution<double> unit(0.0, 1.0);

    // Ten years of days ending today, as the YYYYMMDD texts the program stores.
    const QDate last = QDate::currentDate();
    const QDate first = last.addYears(-10).addDays(1);
    std::vector<QByteArray> days;
    for (QDate d = first; d <= last; d = d.addDays(1)) days.push_back(d.toString("yyyyMMdd").toUtf8());

    // UTF-8 names, and a purpose pool for every ordinary category; the first
    // category of the first tab remembers 10,000 purposes.
    std::vector<QByteArray> tabNames;
    std::vector<std::vector<QByteArray>> catNames;
    std::vector<std::vector<int>> ordinaryOf;  // per tab: indexes of ordinary categories
    std::vector<std::vector<int>> poolOf;      // per tab and category: pool index or -1
    std::vector<Pool> pools;
    for (int t = 0; t < int(ts.size()); ++t) {
        tabNames.push_back(ts[t].name.toUtf8());
        catNames.emplace_back();
        ordinaryOf.emplace_back();
        poolOf.emplace_back();
        for (int k = 0; k < int(ts[t].categories.size()); ++k) {
            const Category& cat = ts[t].categories[k];
            catNames[t].push_back(cat.name.toUtf8());
            const bool entryCategory = cat.start == 99 && cat.name != QStringLiteral("クリア");
            if (entryCategory) ordinaryOf[t].push_back(k);
            poolOf[t].push_back(entryCategory ? int(pools.size()) : -1);
            if (entryCategory) {
                const int size = (t == 0 && k == 0) ? bench::kBigPool : kPoolSize;
                pools.push_back({t, k, size, std::vector<int>(size_t(size), -1)});
            }
        }
    }
    std::vector<QByteArray> purposeNames;
    for (int k = 0; k < bench::kBigPool; ++k) purposeNames.push_back(purposeName(k).toUtf8());
    const QByteArray clear = QStringLiteral("クリア").toUtf8();

    // Categories are used unevenly: the first ones of a tab most.
    auto pickCategory = [&](int t) {
        const auto& ord = ordinaryOf[t];
        const double u = unit(rng);
        return ord[size_t(double(ord.size()) * u * u)];
    };
    auto pickTab = [&] {
        const double u = unit(rng);
        double acc = 0;
        for (int t = 0; t < int(ts.size()); ++t)
            if (u < (acc += ts[t].share)) return t;
        return int(ts.size()) - 1;
    };
    // Mostly 100 to 20,000 yen in tens, and now and then a refund.
    auto pickAmount = [&]() -> qint64 {
        if (unit(rng) < 0.01) return -10 * (10 + qint64(unit(rng) * 490));
        return 10 * qint64(std::llround(std::exp(std::log(10.0) + unit(rng) * std::log(200.0))));
    };

    int markedQuarter = -1;
    for (qint64 i = 0; i < entries; ++i) {
        const int day = int(i * qint64(days.size()) / entries);
        const int t = pickTab();
        const QDate date = first.addDays(day);
        const int quarter = date.year() * 4 + (date.month() - 1) / 3;
        if (ts[t].clearMarkers && quarter != markedQuarter) {
            // The tab's first entry of a quarter is its clear marker.
            markedQuarter = quarter;
            c.execute(sql::kInsertEntry, {days[size_t(day)], tabNames[size_t(t)], clear, clear, 0});
        } else {
            const int k = pickCategory(t);
            Pool& pool = pools[size_t(poolOf[t][k])];
            const double u = unit(rng);
            const int p = int(double(pool.size) * u * u * u);
            pool.lastDay[size_t(p)] = day;
            c.execute(sql::kInsertEntry, {days[size_t(day)], tabNames[size_t(t)], catNames[size_t(t)][size_t(k)],
                                          purposeNames[size_t(p)], pickAmount()});
        }
    }

    // Remembered purposes with their last-use keys; one never used keeps a
    // key from an early day.
    for (const Pool& pool : pools) {
        for (int p = 0; p < pool.size; ++p) {
            const int day = pool.lastDay[size_t(p)] >= 0 ? pool.lastDay[size_t(p)]
                                                         : int(unit(rng) * double(days.size()) / 10);
            const int seconds = int(unit(rng) * 86400);
            const QByteArray code = days[size_t(day)] +
                                    QByteArray::number(seconds / 3600).rightJustified(2, '0') +
                                    QByteArray::number(seconds / 60 % 60).rightJustified(2, '0') +
                                    QByteArray::number(seconds % 60).rightJustified(2, '0') +
                                    QByteArray::number(p % 15).rightJustified(2, '0');
            c.execute(sql::kInsertPurpose, {tabNames[size_t(pool.tab)], catNames[size_t(pool.tab)][size_t(pool.category)],
                                            code, purposeNames[size_t(p)]});
        }
    }
    writeSetup(c, ts);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kichoroku-genledger ENTRIES PATH\n");
        return 2;
    }
    bool ok = false;
    const qint64 entries = QByteArray(argv[1]).toLongLong(&ok);
    const QString path = QString::fromLocal8Bit(argv[2]);
    if (!ok || entries < 0) {
        std::fprintf(stderr, "ENTRIES must be a whole number\n");
        return 2;
    }
    if (QFileInfo::exists(path)) {
        std::fprintf(stderr, "%s exists; not overwritten\n", argv[2]);
        return 1;
    }
    QString error;
    try {
        QElapsedTimer timer;
        timer.start();
        auto c = store::createEmptyLedger(path);
        // A larger page cache keeps the index inserts off the disk until the commit.
        c->executeScript(QStringLiteral("PRAGMA cache_size=-262144"));
        // Written without the kept summary, which is then built as on the
        // first opening of an older ledger, and timed.
        db::Transaction tx(*c);
        store::summary::drop(*c);
        store::EntrySearch::dropIndex(*c);
        generate(*c, entries);
        tx.commit();
        std::printf("%lld entries written to %s in %.1f s\n", static_cast<long long>(entries), argv[2],
                    double(timer.elapsed()) / 1000.0);
        timer.restart();
        store::summary::ensure(*c);
        std::printf("  summary built in %lld ms\n", static_cast<long long>(timer.elapsed()));
        timer.restart();
        store::EntrySearch::buildIndex(*c);
        std::printf("  search index built in %lld ms\n", static_cast<long long>(timer.elapsed()));
        return 0;
    } catch (const store::LedgerError& e) {
        error = e.reason();
    } catch (const db::DbError& e) {
        error = e.message();
    }
    // The file is ours: a half-made ledger is no use to anyone.
    QFile::remove(path);
    std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
    return 1;
}
