#pragma once
#include <QString>
#include <QStringList>

namespace db { class Connection; }

namespace store {

// The tabs' names in their order. Throws db::DbError.
QStringList tabNames(db::Connection& c);

// A tab's categories in their order, aggregate ones included. Throws db::DbError.
QStringList categoryNames(db::Connection& c, const QString& tab);

} // namespace store
