#pragma once
#include <QtGlobal>
#include <memory>

namespace db { class Connection; }

namespace Module1 {

// The old way in: the program-wide session (store/Session.h). Code that is
// handed a session uses that instead.
db::Connection& db();
bool hasDb();
void setDb(std::shared_ptr<db::Connection> c);
// Counts the ledgers set: a result about the ledger of an earlier count (a
// check that ran while a restore replaced it) is about a file gone.
quint64 dbGeneration();

} // namespace Module1
