#pragma once
#include "platform/db/Connection.h"
#include "store/Session.h"
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// A fresh ledger, made by the code that makes a new one, in a temporary
// program folder; it becomes the shared connection. Clock, message boxes
// and program state start clean.
class LedgerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    db::Connection& db();
    // The open ledger, as the windows are handed it.
    store::Session& session();
    QString folder() const { return dir_.path(); }
    QString ledgerPath() const;

    // Helpers for the few rows a case needs.
    void addTab(const QString& name);
    // start/end 99 for an ordinary category.
    void addCategory(const QString& tab, const QString& name, int start = 99, int end = 99,
                     bool collecting = false, bool monthly = false);
    void setClosingDay(const QString& tab, const QString& day);
    void addEntry(const QString& date, const QString& tab, const QString& category,
                  const QString& purpose, const QVariant& amount);
    // Leaves only the tables' schema: no tabs, categories or closing days.
    void clearBooks();
    // Only the tab 家計: 食費, 日用品 (ordinary), 小計 (aggregate over them),
    // 雑費 (ordinary, collecting), 返金 (ordinary); entries in January and
    // March 2024 (one filed under 小計, one under a category the tab lacks,
    // one negative), none in February.
    void addChartSample();
    QString param(const QString& key);
    // Makes the engine refuse a write, as a full disk or a damaged page would:
    // every `event` (INSERT, UPDATE or DELETE) on the table fails, or only
    // those where `when` holds (a condition on NEW or OLD).
    void refuseWrites(const QString& table, const QString& event, const QString& when = {});
    // Lets every refused write through again.
    void allowWrites();
    qlonglong count(const QString& table);

private:
    QTemporaryDir dir_;
    store::Session session_;
};
