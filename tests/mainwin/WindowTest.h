#pragma once
#include "tests/support/Controls.h"
#include "platform/db/Connection.h"
#include "tests/support/TempLedger.h"
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QStringList>
#include <QWidget>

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
    static void flush() { flushDeferredDeletes(); }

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
        return findControl<C>(form, name);
    }
};

// Every statement the connection runs while this is alive, with its values.
class StatementLog {
public:
    explicit StatementLog(db::Connection& c) : c_(c) {
        c_.setStatementObserver([this](const QString& sql) { statements_ << sql; });
    }
    ~StatementLog() { c_.setStatementObserver({}); }
    StatementLog(const StatementLog&) = delete;
    StatementLog& operator=(const StatementLog&) = delete;
    const QStringList& statements() const { return statements_; }
    int count(const QString& part) const {
        int n = 0;
        for (const QString& s : statements_) n += s.contains(part) ? 1 : 0;
        return n;
    }

private:
    db::Connection& c_;
    QStringList statements_;
};
