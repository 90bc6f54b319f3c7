/*
 * Forwards the old global accessors to the program-wide session, so that all of them share its
 * connection and generation count.
 */
#include "store/Module1.h"
#include "store/Session.h"

namespace Module1 {

db::Connection& db() { return store::Session::current().connection(); }
bool hasDb() { return store::Session::current().isOpen(); }
void setDb(std::shared_ptr<db::Connection> c) { store::Session::current().replace(std::move(c)); }
quint64 dbGeneration() { return store::Session::current().generation(); }

} // namespace Module1
