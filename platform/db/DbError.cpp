#include "platform/db/DbError.h"

namespace db {

DbError::DbError(int code, const QString& message, const QString& sql)
    : std::runtime_error(message.toStdString()), code_(code), message_(message), sql_(sql) {}

bool DbError::isAlreadyExists() const {
    return message_.contains(QLatin1String("already exists"));
}

} // namespace db
