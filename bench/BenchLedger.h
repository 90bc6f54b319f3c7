#pragma once
#include <QString>

// What the generator puts in a benchmark ledger, for the benchmarks to find.
namespace bench {

// 60 % of the entries, no monthly closing and no clear marker: all-time totals.
inline const QString kHomeTab = QStringLiteral("家計");
// 30 %, monthly closing on the 25th.
inline const QString kWorkTab = QStringLiteral("事業");
// 10 %, a clear marker at the start of each quarter.
inline const QString kPocketTab = QStringLiteral("小遣い");

// The first category of the home tab remembers this many purposes.
inline const QString kBigPoolCategory = QStringLiteral("食費");
constexpr int kBigPool = 10000;

} // namespace bench
