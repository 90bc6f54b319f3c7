#pragma once
#include <QString>
#include <QtGlobal>
#include <memory>

namespace db { class Connection; }

namespace store {

// The open ledger of one run of the program (or of one test): the file and
// the connection that every read and write of it goes through. Each window
// is handed the session when it is made; a restore replaces the file under
// it, and windows holding the session then read the new one.
class Session {
public:
    Session() = default;
    explicit Session(std::shared_ptr<db::Connection> c);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool isOpen() const { return connection_ != nullptr; }
    // The connection, for the store's functions. Only while open.
    db::Connection& connection() const { return *connection_; }
    QString path() const;
    bool readOnly() const;

    // Puts another ledger (or none) in place of the open one.
    void replace(std::shared_ptr<db::Connection> c);
    // Tells the ledgers put in place apart, in every session of the process:
    // a result about the ledger of another number (a check that ran while a
    // restore replaced it) is about a file gone.
    quint64 generation() const { return generation_; }


private:
    std::shared_ptr<db::Connection> connection_;
    quint64 generation_ = 0;
};

} // namespace store
