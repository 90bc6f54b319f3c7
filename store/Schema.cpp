#include "store/Schema.h"
#include "platform/db/Connection.h"
#include "store/EntryPager.h"
#include "store/Sql.h"

namespace store {

const QList<TableDef>& ledgerTables() {
    static const QList<TableDef> tables = {
        {QStringLiteral("データ"), {"ID", "日付", "タブ", "カテゴリ", "用途", "金額"}},
        {QStringLiteral("用途"), {"タブ名称", "カテゴリ名称", "コード", "用途名称"}},
        {QStringLiteral("タブ"), {"ID", "タブ名称"}},
        {QStringLiteral("カテゴリ"), {"ID", "タブ名称", "カテゴリ名称", "開始", "終了", "集約", "月締め"}},
        {QStringLiteral("ツール"), {"ID", "ツール名", "パス"}},
        {QStringLiteral("パラメータ"), {"パラメータ", "値"}},
        {QStringLiteral("個人情報"), {"認証", "フラグ"}},
    };
    return tables;
}

void createTables(db::Connection& c) {
    // RTRIM: text equality ignores trailing blanks, as the stored keys expect.
    // 金額 is NUMERIC so that the amount text the user typed is stored as a number.
    // 用途's ID is the key by which the history records its rows; nothing reads it.
    c.executeScript(QStringLiteral(R"(
CREATE TABLE データ (ID INTEGER PRIMARY KEY AUTOINCREMENT, 日付 TEXT COLLATE RTRIM,
  タブ TEXT COLLATE RTRIM, カテゴリ TEXT COLLATE RTRIM, 用途 TEXT COLLATE RTRIM, 金額 NUMERIC);
CREATE TABLE 用途 (ID INTEGER PRIMARY KEY AUTOINCREMENT, タブ名称 TEXT COLLATE RTRIM, カテゴリ名称 TEXT COLLATE RTRIM,
  コード TEXT COLLATE RTRIM, 用途名称 TEXT COLLATE RTRIM);
CREATE TABLE タブ (ID INTEGER PRIMARY KEY AUTOINCREMENT, タブ名称 TEXT COLLATE RTRIM);
CREATE TABLE カテゴリ (ID INTEGER PRIMARY KEY AUTOINCREMENT, タブ名称 TEXT COLLATE RTRIM,
  カテゴリ名称 TEXT COLLATE RTRIM, 開始 INTEGER, 終了 INTEGER, 集約 INTEGER DEFAULT 0, 月締め INTEGER DEFAULT 0);
CREATE TABLE ツール (ID INTEGER PRIMARY KEY AUTOINCREMENT, ツール名 TEXT COLLATE RTRIM, パス TEXT COLLATE RTRIM);
CREATE TABLE パラメータ (パラメータ TEXT COLLATE RTRIM, 値 TEXT COLLATE RTRIM);
CREATE TABLE 個人情報 (認証 TEXT COLLATE RTRIM, フラグ TEXT COLLATE RTRIM);
)"));
    createPlanTables(c);
}

void createPlanTables(db::Connection& c) {
    // 予算: a tab's monthly budget per category; 起点 is the accounting month
    // ("YYYYMM") from which what is left carries over.
    // 固定費: 日 1 to 31, or 0 for the month's last day; 間隔 in months;
    // 開始 and 終了 (NULL: no end) are months "YYYYMM".
    // 固定費記帳: each due month of a fixed cost that was dealt with, and
    // whether an entry was registered for it (記帳 1) or it was passed over.
    c.executeScript(QStringLiteral(R"(
CREATE TABLE IF NOT EXISTS 予算 (ID INTEGER PRIMARY KEY AUTOINCREMENT, タブ TEXT COLLATE RTRIM,
  カテゴリ TEXT COLLATE RTRIM, 金額 INTEGER, 繰越 INTEGER DEFAULT 0, 起点 TEXT);
CREATE INDEX IF NOT EXISTS 予算_タブ ON 予算 (タブ);
CREATE TABLE IF NOT EXISTS 固定費 (ID INTEGER PRIMARY KEY AUTOINCREMENT, タブ TEXT COLLATE RTRIM,
  カテゴリ TEXT COLLATE RTRIM, 用途 TEXT COLLATE RTRIM, 金額 INTEGER, 日 INTEGER, 間隔 INTEGER, 開始 TEXT, 終了 TEXT);
CREATE TABLE IF NOT EXISTS 固定費記帳 (固定費ID INTEGER, 月 TEXT, 記帳 INTEGER, PRIMARY KEY (固定費ID, 月));
)"));
}

void createIndexes(db::Connection& c) {
    c.executeScript(QStringLiteral(R"(
-- A period's entries in the order the list shows them (日付, ID), with every
-- column the list, the table and the charts read: no row is looked up.
CREATE INDEX IF NOT EXISTS データ_タブ_日付順 ON データ (タブ, 日付, ID, カテゴリ, 用途, 金額);
-- The narrower index it replaces, in ledgers written before it.
DROP INDEX IF EXISTS データ_タブ_日付;
CREATE INDEX IF NOT EXISTS データ_タブ_カテゴリ ON データ (タブ, カテゴリ, 日付, 金額);
CREATE INDEX IF NOT EXISTS 用途_コード ON 用途 (タブ名称, カテゴリ名称, コード);
CREATE INDEX IF NOT EXISTS 用途_名称 ON 用途 (タブ名称, カテゴリ名称, 用途名称);
CREATE INDEX IF NOT EXISTS カテゴリ_タブ ON カテゴリ (タブ名称);
CREATE INDEX IF NOT EXISTS ツール_名 ON ツール (ツール名);
)"));
    EntryPager::ensureIndex(c);
}

void writeStartingState(db::Connection& c) {
    const QList<QPair<QString, QString>> params = {
        {"帳簿位置x", "1500"}, {"帳簿位置y", "1200"}, {"設定位置x", "1500"}, {"設定位置y", "1200"},
        {"一覧位置x", "1500"}, {"一覧位置y", "1200"}, {"一覧位置h", "6660"}, {"一覧位置w", "9870"},
        {"認証位置x", "1500"}, {"認証位置y", "1200"}};
    for (const auto& [key, value] : params)
        c.execute(QStringLiteral("INSERT INTO パラメータ (パラメータ,値) VALUES(?,?)"), {key, value});
    c.execute(QStringLiteral("INSERT INTO 個人情報 (認証,フラグ) VALUES('A','000')"));
}

void writeFirstContent(db::Connection& c) {
    const QString tab = QStringLiteral("生活費");
    c.execute(sql::kInsertTab, {tab});
    const QStringList names = {"食費", "日用品", "住居費", "水道光熱費", "通信費",
                               "交通費", "医療費", "教育費", "娯楽費", "被服費"};
    for (const QString& n : names) c.execute(sql::kInsertCategory, {tab, n, 99, 99, 0});
    c.execute(sql::kInsertCategory, {tab, QStringLiteral("合計"), 0, qlonglong(names.size() - 1), 0});
    c.execute(sql::kInsertTool, {tab, QStringLiteral("1")});
    writeStartingState(c);
}

} // namespace store
