#pragma once
#include <QString>
#include <stdexcept>

namespace db {

// The one way the engine layer reports a failure. Handlers catch it, roll back
// and tell the user; nothing below the windows shows a message.
class DbError : public std::runtime_error {
public:
    DbError(int code, const QString& message, const QString& sql = {});

    int code() const { return code_; }
    const QString& message() const { return message_; }
    const QString& sql() const { return sql_; }

    // Why it failed, in Japanese, from the engine's error code; the engine's
    // own text follows in （） for whoever has to look further.
    QString reason() const;

    // True when the file or its folder cannot be written.
    bool isReadOnly() const;

    // True when a read-only connection met the journal of a write cut short,
    // which only a writing connection can roll back.
    bool isUnfinishedWrite() const;

    // True when the engine found the file damaged or not a database at all.
    bool isDamage() const;

private:
    int code_;
    QString message_;
    QString sql_;
};

} // namespace db
