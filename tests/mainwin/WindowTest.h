#pragma once
#include "tests/support/TempLedger.h"
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <sqlite3.h>

// A fresh ledger plus the windows a case opens; every window left over is
// deleted afterwards.
class WindowTest : public LedgerTest {
protected:
    void TearDown() override {
        flush();
        // Deleting a window deletes its popups, which are top-level too.
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!w->parentWidget() && w->objectName().startsWith(QLatin1String("Form"))) windows << w;
        for (const QPointer<QWidget>& w : windows) delete w.data();
        flush();
        LedgerTest::TearDown();
    }

    // Runs the deletions that closing windows left for the event loop.
    static void flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // The live top-level window of that name (a closed one is gone after flush()).
    template <class W = QWidget>
    static W* window(const QString& name) {
        flush();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == name && !w->parentWidget()) return qobject_cast<W*>(w);
        return nullptr;
    }

    template <class C>
    static C* control(QWidget* form, const QString& name) {
        return form->findChild<C*>(name);
    }
};

// Every statement the shared connection runs while it is alive, with its values.
class StatementLog {
public:
    explicit StatementLog(sqlite3* db) : db_(db) {
        sqlite3_trace_v2(db_, SQLITE_TRACE_STMT, &StatementLog::onStatement, this);
    }
    ~StatementLog() { sqlite3_trace_v2(db_, 0, nullptr, nullptr); }
    const QStringList& statements() const { return statements_; }
    int count(const QString& part) const {
        int n = 0;
        for (const QString& s : statements_) n += s.contains(part) ? 1 : 0;
        return n;
    }

private:
    static int onStatement(unsigned, void* self, void* stmt, void* text) {
        const char* sql = static_cast<const char*>(text);
        // Statements run from inside triggers come as comments; none here.
        if (sql && sql[0] == '-') return 0;
        char* expanded = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(stmt));
        static_cast<StatementLog*>(self)->statements_ << QString::fromUtf8(expanded ? expanded : sql);
        sqlite3_free(expanded);
        return 0;
    }
    sqlite3* db_;
    QStringList statements_;
};
