/*
 * Reads the tab names in their order, and one tab's category names, each as the first column of a
 * store query's rows.
 */
#include "store/Tabs.h"
#include "platform/db/Connection.h"
#include "store/Sql.h"

namespace store {

namespace {

// Walks the recordset to its end and collects column 0 as text; a query with no rows gives an
// empty list.
QStringList firstColumn(db::Recordset rs) {
    QStringList out;
    for (; !rs.eof(); rs.moveNext()) out << rs.text(0);
    return out;
}

} // namespace

QStringList tabNames(db::Connection& c) { return firstColumn(c.query(sql::kSelectTabNames)); }

QStringList categoryNames(db::Connection& c, const QString& tab) {
    return firstColumn(c.query(sql::kSelectCategoryNames, {tab}));
}

} // namespace store
