#include "store/Session.h"
#include "platform/db/Connection.h"
#include <atomic>

namespace store {

Session::Session(std::shared_ptr<db::Connection> c) { replace(std::move(c)); }

Session::~Session() = default;

QString Session::path() const { return connection_ ? connection_->path() : QString(); }

bool Session::readOnly() const { return connection_ && connection_->readOnly(); }

void Session::replace(std::shared_ptr<db::Connection> c) {
    // Counted over every session of the process, so that a number remembered
    // from one ledger never names another's.
    static std::atomic<quint64> placed{0};
    connection_ = std::move(c);
    generation_ = ++placed;
}

} // namespace store
