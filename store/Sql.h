#pragma once
#include <QString>

// The store's statements, in one place. Only store/ (and the tests and
// benchmarks that check its statements) includes this file: the windows reach
// the ledger through the store's functions.
// Each value is a "?" bound at run time; where the stored form quotes a
// number ('3', '99') the caller binds the number's text and the column's
// affinity converts it, and TRUE is bound as 1. Identifiers are never taken
// from input.
//
// A few files keep their SQL beside the code it belongs to:
// - store/Schema.cpp: the tables and indexes of a new ledger, and its first
//   parameters and sign-in row;
// - store/Ledger.cpp: the check that an opened file has the ledger's tables
//   and columns;
// - store/EntryPager.cpp: the correction window's paging statements, which
//   name the paging index it creates and only they may use;
// - jetimport/Importer.cpp: the copy of an old ledger's tables (its insert
//   is built from the program's own table list) and the checks across them;
// - platform/db: transactions and the connection's settings.
namespace sql {

// Main window
inline const QString kSelectAuthFlag = QStringLiteral("SELECT 認証,フラグ FROM 個人情報 ;");
inline const QString kSelectTabNames = QStringLiteral("SELECT タブ名称 FROM タブ ORDER BY ID ;");
// The sign-in flag: "000" asks for the password at the next start; "999"
// lets the main window, reloaded after a right password or a change of
// settings, open once without asking.
inline const QString kAskPasswordAtNextStart = QStringLiteral("UPDATE 個人情報 SET フラグ = '000' ;");

// Sign-in: wrong passwords in a row, one row. %1 is the schema, "main" or
// (for a ledger that cannot be written) "temp"; never taken from input.
inline const QString kFailuresTableExists =
    QStringLiteral("SELECT count(*) FROM %1.sqlite_master WHERE type = 'table' AND name = '認証失敗' ;");
inline const QString kCreateFailures =
    QStringLiteral("CREATE TABLE IF NOT EXISTS %1.認証失敗 (回数 INTEGER, 時刻 INTEGER) ;");
inline const QString kSelectFailures = QStringLiteral("SELECT 回数, 時刻 FROM %1.認証失敗 ;");
inline const QString kCountFailure = QStringLiteral("UPDATE %1.認証失敗 SET 回数 = 回数 + 1, 時刻 = ? ;");
inline const QString kInsertFailure = QStringLiteral("INSERT INTO %1.認証失敗 (回数, 時刻) VALUES(1, ?) ;");
inline const QString kClearFailures = QStringLiteral("DELETE FROM %1.認証失敗 ;");

// Parameters: the key is bound with a trailing blank, which text equality ignores.
inline const QString kSelectParameter = QStringLiteral("SELECT * From パラメータ WHERE パラメータ = ? ;");
inline const QString kUpdateParameter = QStringLiteral("UPDATE パラメータ SET 値 = ? WHERE パラメータ = ? ;");

// Totals panel
inline const QString kSelectPanelCategories =
    QStringLiteral("SELECT カテゴリ名称,開始,終了,集約,月締め FROM カテゴリ WHERE タブ名称 = ? ORDER BY ID ;");
inline const QString kSelectClosingDay = QStringLiteral("SELECT パス FROM ツール WHERE ツール名 = ? ;");
// Whether the tab closes monthly: its first category says so.
inline const QString kSelectFirstMonthlyFlag =
    QStringLiteral("SELECT 月締め FROM カテゴリ WHERE タブ名称 = ? ORDER BY ID LIMIT 1 ;");
inline const QString kSelectLatestClear =
    QStringLiteral("SELECT 日付 FROM データ WHERE タブ = ? AND カテゴリ = 'クリア' ORDER BY 日付 DESC LIMIT 1 ;");
// The sum of each of the tab's categories over the period. Only the tab's
// categories have a row on the panel, so each one's entries are summed by a
// seek in the (タブ, カテゴリ, 日付) index, without a grouping pass over the
// whole tab; a category without entries sums to NULL.
inline const QString kSumAll = QStringLiteral(
    "SELECT c.カテゴリ名称, (SELECT Sum(金額) From データ WHERE タブ = ?1 AND カテゴリ = c.カテゴリ名称) "
    "FROM (SELECT DISTINCT カテゴリ名称 FROM カテゴリ WHERE タブ名称 = ?1) c ;");
inline const QString kSumMonth = QStringLiteral(
    "SELECT c.カテゴリ名称, (SELECT Sum(金額) From データ WHERE タブ = ?1 AND カテゴリ = c.カテゴリ名称 "
    "AND 日付 >= ?2 and 日付 < ?3) FROM (SELECT DISTINCT カテゴリ名称 FROM カテゴリ WHERE タブ名称 = ?1) c ;");
inline const QString kSumSince = QStringLiteral(
    "SELECT c.カテゴリ名称, (SELECT Sum(金額) From データ WHERE タブ = ?1 AND カテゴリ = c.カテゴリ名称 "
    "AND 日付 >= ?2) FROM (SELECT DISTINCT カテゴリ名称 FROM カテゴリ WHERE タブ名称 = ?1) c ;");

// Entry rows and registration
inline const QString kSelectPurposes = QStringLiteral(
    "SELECT 用途名称 FROM 用途 WHERE タブ名称 = ? AND カテゴリ名称 = ? ORDER BY コード DESC LIMIT 20;");
inline const QString kSelectAllPurposes =
    QStringLiteral("SELECT 用途名称 FROM 用途 WHERE タブ名称 = ? AND カテゴリ名称 = ? ORDER BY コード DESC ;");
inline const QString kInsertEntry =
    QStringLiteral("INSERT INTO データ (日付,タブ,カテゴリ,用途,金額) VALUES(?,?,?,?,?) ;");
inline const QString kSelectPurpose = QStringLiteral(
    "SELECT 用途名称 FROM 用途 WHERE タブ名称 = ? AND カテゴリ名称 = ? AND 用途名称 = ? ;");
inline const QString kInsertPurpose =
    QStringLiteral("INSERT INTO 用途 (タブ名称,カテゴリ名称,コード,用途名称) VALUES(?,?,?,?) ;");
inline const QString kUpdatePurpose = QStringLiteral(
    "UPDATE 用途 SET コード = ? WHERE タブ名称 = ? AND カテゴリ名称 = ? AND 用途名称 = ? ;");

// Settings window
inline const QString kCreateWorkTable = QStringLiteral(
    "CREATE TABLE 予備１ (ID Integer,タブ名称 Char,カテゴリ名称 Char,開始 Integer,終了 Integer,クリア YesNo,日 Char)");
inline const QString kSelectWorkTable =
    QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = '予備１' ;");
inline const QString kEmptyWorkTable = QStringLiteral("DELETE FROM 予備１ ;");
inline const QString kSelectTabs = QStringLiteral("SELECT * FROM タブ ORDER BY ID ;");
inline const QString kSelectAuth = QStringLiteral("SELECT 認証 FROM 個人情報 ;");
inline const QString kLetNextOpeningPass = QStringLiteral("UPDATE 個人情報 SET フラグ = '999' ;");
inline const QString kDeleteWorkRows = QStringLiteral("DELETE FROM 予備１ WHERE タブ名称 = ? ;");
inline const QString kInsertWorkRow = QStringLiteral(
    "INSERT INTO 予備１ (ID,タブ名称,カテゴリ名称,開始,終了,クリア,日) VALUES(?,?,?,?,?,?,?) ;");
inline const QString kSelectWorkRowsOrdered = QStringLiteral("SELECT * FROM 予備１ WHERE タブ名称 = ? ORDER BY ID ;");
inline const QString kSelectCategoriesOfTab = QStringLiteral("SELECT * FROM カテゴリ WHERE タブ名称 = ? ORDER BY ID ;");
inline const QString kSelectToolOfTab = QStringLiteral("SELECT * FROM ツール WHERE ツール名 = ? ;");
inline const QString kSetAuth = QStringLiteral("UPDATE 個人情報 SET 認証 = ? ;");
inline const QString kClearAuth = QStringLiteral("UPDATE 個人情報 SET 認証 = 'A' ;");
inline const QString kDeleteTabs = QStringLiteral("DELETE FROM タブ ;");
inline const QString kInsertTab = QStringLiteral("INSERT INTO タブ (タブ名称) VALUES(?) ;");
// Rows come in the order they were stored.
inline const QString kSelectWorkRows = QStringLiteral("SELECT * FROM 予備１ WHERE タブ名称 = ? ORDER BY rowid ;");
inline const QString kDeleteCategoriesOfTab = QStringLiteral("DELETE FROM カテゴリ WHERE タブ名称 = ? ;");
inline const QString kDeleteToolOfTab = QStringLiteral("DELETE FROM ツール WHERE ツール名 = ? ;");
inline const QString kInsertCategory =
    QStringLiteral("INSERT INTO カテゴリ (タブ名称,カテゴリ名称,開始,終了,月締め) VALUES(?,?,?,?,?) ;");
inline const QString kInsertTool = QStringLiteral("INSERT INTO ツール (ツール名,パス) VALUES(?,?) ;");
inline const QString kSelectAllCategories = QStringLiteral("SELECT * FROM カテゴリ ORDER BY ID ;");
inline const QString kSelectAllTools = QStringLiteral("SELECT * FROM ツール ORDER BY ID ;");

// List window
inline const QString kSelectCategoryNames =
    QStringLiteral("SELECT カテゴリ名称 FROM カテゴリ WHERE タブ名称 = ? ORDER BY ID ;");
inline const QString kSelectListOfCategory = QStringLiteral(
    "SELECT 日付,カテゴリ,用途,金額,ID From データ WHERE タブ = ? AND カテゴリ = ? AND 日付 >=? And 日付 <=? "
    "ORDER BY 日付,ID ;");
inline const QString kSelectList = QStringLiteral(
    "SELECT 日付,カテゴリ,用途,金額,ID From データ WHERE タブ = ? AND 日付 >=? And 日付 <=? ORDER BY 日付,ID ;");
// The same from one entry's place on (?4 its date, ?5 its ID), that entry
// included: a page of the list read again. The engine seeks a row value
// (日付,ID) by its date alone and would walk the day's entries up to the ID;
// the place's own day and the days after it, merged, seek both.
inline const QString kSelectListFrom = QStringLiteral(
    "SELECT 日付,カテゴリ,用途,金額,ID From データ WHERE タブ = ?1 AND 日付 = ?4 AND ID >= ?5 AND 日付 <= ?3 "
    "UNION ALL SELECT 日付,カテゴリ,用途,金額,ID From データ WHERE タブ = ?1 AND 日付 > ?4 AND 日付 <= ?3 "
    "ORDER BY 1, 5 ;");
inline const QString kSelectListOfCategoryFrom = QStringLiteral(
    "SELECT 日付,カテゴリ,用途,金額,ID From データ WHERE タブ = ?1 AND カテゴリ = ?2 AND 日付 = ?4 AND ID >= ?5 "
    "AND 日付 <= ?3 UNION ALL SELECT 日付,カテゴリ,用途,金額,ID From データ WHERE タブ = ?1 AND カテゴリ = ?2 "
    "AND 日付 > ?4 AND 日付 <= ?3 ORDER BY 1, 5 ;");
// The lowest ID first when several categories are collecting ones.
inline const QString kSelectCollecting =
    QStringLiteral("SELECT カテゴリ名称 FROM カテゴリ WHERE タブ名称 = ? AND 集約 = 1 ORDER BY ID ;");
inline const QString kSelectOrdinaryCategories =
    QStringLiteral("SELECT カテゴリ名称 FROM カテゴリ WHERE タブ名称 = ? AND 開始 = 99 ORDER BY ID ;");
// Charts: the period's sums by category and by month (?4 = 6) or day (?4 = 8),
// in one pass over the (タブ, 日付, ...) index. Categories group by their exact
// text, as the table format matches them to its columns.
inline const QString kSelectChartSums = QStringLiteral(
    "SELECT カテゴリ, substr(日付,1,?4) AS k, Sum(金額) From データ WHERE タブ = ?1 AND 日付 >= ?2 And 日付 <= ?3 "
    "GROUP BY カテゴリ COLLATE BINARY, k ;");
inline const QString kSelectChartSumsOfCategory = QStringLiteral(
    "SELECT カテゴリ, substr(日付,1,?4) AS k, Sum(金額) From データ WHERE タブ = ?1 AND 日付 >= ?2 And 日付 <= ?3 "
    "AND カテゴリ = ?5 GROUP BY k ;");

// Correction window (its paging is store/EntryPager.cpp)
inline const QString kDeleteEntry = QStringLiteral("DELETE FROM データ WHERE ID = ? ;");
inline const QString kUpdateEntry = QStringLiteral(
    "UPDATE データ SET 日付 = ?,タブ = ?,カテゴリ = ?,用途 = ?,金額 = ? WHERE ID = ? ;");

// Backups: a copy's number of entries.
inline const QString kCountEntries = QStringLiteral("SELECT Count(*) FROM データ ;");

} // namespace sql
