#include "store/Session.h"
#include "platform/db/Connection.h"

namespace store {

Session::Session(std::shared_ptr<db::Connection> c) { replace(std::move(c)); }

Session::~Session() = default;

QString Session::path() const { return connection_ ? connection_->path() : QString(); }

bool Session::readOnly() const { return connection_ && connection_->readOnly(); }

void Session::replace(std::shared_ptr<db::Connection> c) {
    connection_ = std::move(c);
    ++generation_;
}

} // namespace store
