#pragma once
#include <memory>

namespace db {

class Connection;

// All of a user action's writes land together or not at all: the
// transaction rolls back unless commit() was reached.
class Transaction {
public:
    explicit Transaction(Connection& c);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    Connection& c_;
    bool open_ = true;
};

} // namespace db
