#pragma once
#include <QString>
#include <initializer_list>
#include <utility>

namespace db { class Connection; }

// Where each window was last left, kept in the パラメータ table by key
// ("帳簿位置x", "一覧位置w" ...), in twips.
namespace store {

// The stored value of a window parameter, or "0" when it has no row, is not
// a number, or is negative or beyond the int range.
QString windowParameter(db::Connection& c, const QString& key);
void setWindowParameter(db::Connection& c, const QString& key, const QString& value);
// Several parameters (key, value) in one transaction: a window's position
// is saved whole or not at all; on a read-only ledger, not at all, silently.
void setWindowParameters(db::Connection& c, std::initializer_list<std::pair<QString, QString>> keyValues);

} // namespace store
