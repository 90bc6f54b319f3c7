/*
 * Copies a Jet ledger table by table into a new ledger of this program, written under a temporary
 * name and renamed into place only after its transaction commits. importLedger checks that the
 * target is free and the source is a Jet file, checks that every expected table and column exists,
 * copies the tables in kCopyOrder while checking each データ row, and then runs whole-ledger checks
 * in SQL on the copy. Rows the user should look at go to a Collector, which counts them all but
 * keeps at most kListed, and are sorted before returning. Reader, database and ledger-creation
 * errors come back as ImportError, and each failure after the temporary name is chosen removes the
 * partial file.
 */
#include "jetimport/Importer.h"
#include "jetimport/reader/JetReader.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "store/Ledger.h"
#include "store/Schema.h"
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <cmath>

namespace jetimport {

// The English text also becomes what(), so code catching std::runtime_error still gets a message.
ImportError::ImportError(const QString& japanese, const QString& plain)
    : std::runtime_error(plain.toStdString()), japanese_(japanese), plain_(plain) {}

namespace {

const QString kEntries = QStringLiteral("データ");
const QString kPurposes = QStringLiteral("用途");
const QString kTabs = QStringLiteral("タブ");
const QString kCategories = QStringLiteral("カテゴリ");
const QString kTools = QStringLiteral("ツール");
const QString kPersonal = QStringLiteral("個人情報");

// Tabs before entries, so that entries can be checked against them.
const QStringList kCopyOrder = {kTabs, kCategories, kTools, kPurposes, QStringLiteral("パラメータ"), kPersonal, kEntries};

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

// ツール's first column is never named by the program: its ID may be missing.
bool optionalColumn(const QString& table, const QString& column) {
    // Only ツール's ID may be missing; every other column of every table is required.
    return table == kTools && column == QLatin1String("ID");
}

const store::TableDef& tableDef(const QString& name) {
    for (const store::TableDef& t : store::ledgerTables())
        if (t.name == name) return t;
    // The name must be one of the ledger's tables; otherwise control reaches this point and
    // behaviour is undefined.
    Q_UNREACHABLE();
}

void checkLedger(const jet::Reader& file, const QString& path) {
    QStringList missing;
    for (const store::TableDef& t : store::ledgerTables())
        if (!file.hasTable(t.name)) missing << t.name;
    // A file lacking every table is reported as not being a ledger at all, apart from one lacking
    // only some.
    if (missing.size() == store::ledgerTables().size())
        throw ImportError(QStringLiteral("「%1」は記帳録の台帳ではありません（テーブル「データ」などがありません）。").arg(shown(path)),
                          QStringLiteral("%1 is not a ledger: it has none of the ledger's tables (データ, 用途, タブ ...)").arg(shown(path)));
    if (!missing.isEmpty())
        throw ImportError(QStringLiteral("台帳「%1」にはテーブル「%2」がありません。").arg(shown(path), missing.join(QStringLiteral("」「"))),
                          QStringLiteral("the ledger %1 lacks the table(s) %2").arg(shown(path), missing.join(QStringLiteral(", "))));
    // Runs only once all tables are known to exist, so file.table() is given a table the file has.
    for (const store::TableDef& t : store::ledgerTables()) {
        const jet::TableInfo& table = file.table(t.name);
        for (const QString& col : t.columns)
            if (table.columnIndex(col) < 0 && !optionalColumn(t.name, col))
                throw ImportError(QStringLiteral("台帳「%1」のテーブル「%2」には列「%3」がありません。").arg(shown(path), t.name, col),
                                  QStringLiteral("table %2 of the ledger %1 lacks the column %3").arg(shown(path), t.name, col));
    }
}

// Whole means finite, without a fraction and under 9e15, within the range where a double converts
// to qlonglong exactly: 1200.0 is whole, 12.5 is not.
bool isWhole(double d) { return std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 9.0e15; }

// The shortest text that reads back as the same double, so 0.1 appears as "0.1" and not with
// trailing digits.
QString realText(double d) { return QString::number(d, 'g', QLocale::FloatingPointShortest); }

// The value as the new ledger stores it. Whole numbers become integers so
// that sums stay whole; an exact decimal goes in as its text, which the
// numeric column turns into a number.
QVariant param(const jet::Value& v) {
    switch (v.kind) {
    case jet::Value::Kind::Null: return {};
    case jet::Value::Kind::Text: return v.text;
    case jet::Value::Kind::Integer: return qlonglong(v.integer);
    // A whole real such as 1500.0 is stored as the integer 1500; a fractional one stays a double.
    case jet::Value::Kind::Real: return isWhole(v.real) ? QVariant(qlonglong(v.real)) : QVariant(v.real);
    case jet::Value::Kind::Decimal: {
        bool ok = false;
        // Decimal text such as "1500" becomes an integer; text with a fraction such as "12.50"
        // fails toLongLong and is passed as text.
        const qlonglong whole = v.text.toLongLong(&ok);
        return ok ? QVariant(whole) : QVariant(v.text);
    }
    }
    return {};
}

class Collector {
public:
    // Every row is counted, but only the first kListed added are kept in the list.
    void add(Attention a) {
        ++report.attentionCount;
        if (report.attention.size() < ImportReport::kListed) report.attention.append(std::move(a));
    }
    // Rows counted but not listed.
    void addUnlisted(qint64 n) { report.attentionCount += n; }
    // The number of rows that can still be listed, zero once the list is full; it serves as the
    // SQL LIMIT below.
    int room() const { return int(ImportReport::kListed - report.attention.size()); }
    ImportReport report;
};

void checkEntry(const std::vector<jet::Value>& row, int idCol, int dateCol, int amountCol, Collector& out) {
    const qint64 id = row[size_t(idCol)].integer;
    const jet::Value& amount = row[size_t(amountCol)];
    // A NULL amount is flagged, a real only when it has a fraction, decimal or text only when it
    // is not a plain integer, and an integer never.
    switch (amount.kind) {
    case jet::Value::Kind::Null:
        out.add({kEntries, id, Attention::Reason::NullAmount, {}, 0});
        break;
    case jet::Value::Kind::Real:
        if (!isWhole(amount.real)) out.add({kEntries, id, Attention::Reason::FractionalAmount, realText(amount.real), 0});
        break;
    case jet::Value::Kind::Decimal:
    case jet::Value::Kind::Text: {
        bool ok = false;
        amount.text.toLongLong(&ok);
        if (!ok) out.add({kEntries, id, Attention::Reason::FractionalAmount, amount.text, 0});
        break;
    }
    case jet::Value::Kind::Integer:
        break;
    }
    // The date as the new ledger's text column will hold it.
    const jet::Value& date = row[size_t(dateCol)];
    // The date is converted as param() would store it, so the check sees the ledger's own text; an
    // integer date becomes its decimal digits and a NULL date stays a null string.
    const QString d = date.isNull() ? QString() : param(date).toString();
    // Both tests are needed: eight digits can still be no calendar day, such as a 30th of
    // February, and that is flagged too.
    const bool digits = d.size() == 8 && std::all_of(d.begin(), d.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!digits || !QDate::fromString(d, QStringLiteral("yyyyMMdd")).isValid())
        out.add({kEntries, id, Attention::Reason::BadDate, d, 0});
}

// Copies every row of one table in stored order; returns the row count.
qint64 copyTable(jet::Reader& file, const QString& path, db::Connection& c, const QString& name, Collector& out) {
    const store::TableDef& def = tableDef(name);
    const jet::TableInfo& table = file.table(name);
    QStringList cols;
    QList<int> source;
    // cols holds the program's column names and source the matching positions in the file's rows,
    // in the same order, so each value lands in its own column.
    for (const QString& col : def.columns) {
        const int i = table.columnIndex(col);
        if (i < 0) continue; // only an optional column can be missing here
        cols << col;
        source << i;
    }
    // Table and column names are the program's own, never the file's.
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES(%3)")
                            .arg(name, cols.join(QLatin1Char(',')),
                                 QStringList(cols.size(), QStringLiteral("?")).join(QLatin1Char(',')));
    const bool entries = name == kEntries;
    // Looked up once per table; they are used only when the table is データ.
    const int idCol = table.columnIndex(QStringLiteral("ID"));
    const int dateCol = table.columnIndex(QStringLiteral("日付"));
    const int amountCol = table.columnIndex(QStringLiteral("金額"));
    QVariantList params;
    params.reserve(source.size());
    std::vector<jet::Value> row;
    qint64 rows = 0;
    // Each row is inserted as soon as it is read, and a データ row is checked afterwards so that its
    // attention rows follow the reader's order.
    while (file.next(name, row)) {
        params.clear();
        for (int i : source) params << param(row[size_t(i)]);
        c.execute(sql, params);
        if (entries) checkEntry(row, idCol, dateCol, amountCol, out);
        ++rows;
    }
    // A page libmdb could not read ends the scan early and silently.
    if (rows < table.storedRowCount)
        throw ImportError(QStringLiteral("「%1」のテーブル「%2」を最後まで読めませんでした（%3 行のうち %4 行）。ファイルが壊れているおそれがあります。")
                              .arg(shown(path), name).arg(table.storedRowCount).arg(rows),
                          QStringLiteral("only %1 of the %2 rows of table %3 in %4 could be read; the file may be damaged")
                              .arg(rows).arg(table.storedRowCount).arg(name, shown(path)));
    return rows;
}

// Checks that need the whole ledger: entries of removed tabs, and categories
// past the twentieth of a tab. Only the rows that can be listed are read.
void checkAcrossTables(db::Connection& c, Collector& out) {
    // An orphan is an entry whose タブ matches no タブ名称 in the copied タブ table.
    const QString orphans = QStringLiteral(
        "FROM データ d WHERE NOT EXISTS (SELECT 1 FROM タブ t WHERE t.タブ名称 = d.タブ)");
    // The full count is taken first so the total stays right even when the listing below is cut
    // short.
    const qint64 orphanCount = c.query(QStringLiteral("SELECT COUNT(*) ") + orphans).field(0).toLongLong();
    qint64 listed = 0;
    // Only as many orphans as the list still has room for are fetched, lowest ID first.
    const db::Recordset o = c.query(QStringLiteral("SELECT ID, タブ ") + orphans + QStringLiteral(" ORDER BY ID LIMIT ?"),
                                    {qlonglong(out.room())});
    for (db::Recordset r = o; !r.eof(); r.moveNext(), ++listed)
        out.add({kEntries, r.field(0).toLongLong(), Attention::Reason::RemovedTab, r.text(1), 0});
    // The rest are counted without being listed: 30 orphans with room for 10 list 10 and add 20
    // unlisted.
    out.addUnlisted(orphanCount - listed);

    // Categories are numbered within each tab in ID order, and those of tabs that no longer exist
    // are left out; n above 20 picks the 21st and later.
    const QString extra = QStringLiteral(
        "FROM (SELECT ID, タブ名称, ROW_NUMBER() OVER (PARTITION BY タブ名称 ORDER BY ID) AS n "
        "FROM カテゴリ c WHERE EXISTS (SELECT 1 FROM タブ t WHERE t.タブ名称 = c.タブ名称)) WHERE n > 20");
    const qint64 extraCount = c.query(QStringLiteral("SELECT COUNT(*) ") + extra).field(0).toLongLong();
    listed = 0;
    const db::Recordset e = c.query(QStringLiteral("SELECT ID, タブ名称, n ") + extra + QStringLiteral(" ORDER BY ID LIMIT ?"),
                                    {qlonglong(out.room())});
    // The row number n becomes the category's position in the message.
    for (db::Recordset r = e; !r.eof(); r.moveNext(), ++listed)
        out.add({kCategories, r.field(0).toLongLong(), Attention::Reason::TooManyCategories, r.text(1), int(r.field(2).toLongLong())});
    out.addUnlisted(extraCount - listed);
}

// Rows are grouped データ first, then the other tables by name, then by ID and reason, so an entry's
// per-row attention rows and its removed-tab row, added later, end up next to each other.
void sortAttention(QList<Attention>& list) {
    std::stable_sort(list.begin(), list.end(), [](const Attention& a, const Attention& b) {
        const bool aEntry = a.table == kEntries, bEntry = b.table == kEntries;
        if (aEntry != bEntry) return aEntry;
        if (a.table != b.table) return a.table < b.table;
        if (a.id != b.id) return a.id < b.id;
        return int(a.reason) < int(b.reason);
    });
}

// The new ledger's journal is removed along with it, so no stray journal is left beside the failed
// file.
void removeLedgerFiles(const QString& path) {
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

// A free name for the new ledger while it is written, in the destination
// folder so that the final rename stays within one file system.
QString temporaryName(const QString& ledgerPath) {
    const QFileInfo target(ledgerPath);
    // The hidden name sits in the destination folder, so the rename at the end stays within one
    // file system.
    QTemporaryFile probe(target.absoluteDir().filePath(QStringLiteral(".%1.import-XXXXXX").arg(target.fileName())));
    if (!probe.open())
        throw ImportError(QStringLiteral("「%1」に書き込めません（%2）。").arg(shown(target.absolutePath()), probe.errorString()),
                          QStringLiteral("cannot write in %1 (%2)").arg(shown(target.absolutePath()), probe.errorString()));
    return probe.fileName(); // removed when probe goes; the ledger is created there next
}

} // namespace

ImportReport importLedger(const QString& jetPath, const QString& ledgerPath, const jet::ReadLimits& limits) {
    // Checked first so an existing ledger is refused before the Jet file is even opened.
    if (QFileInfo::exists(ledgerPath))
        throw ImportError(QStringLiteral("変換先の「%1」が既にあります。上書きはしません。").arg(shown(ledgerPath)),
                          QStringLiteral("%1 already exists; it is never overwritten").arg(shown(ledgerPath)));
    if (!QFileInfo::exists(jetPath))
        throw ImportError(QStringLiteral("「%1」がありません。").arg(shown(jetPath)),
                          QStringLiteral("%1 does not exist").arg(shown(jetPath)));
    if (store::fileKind(jetPath) != store::FileKind::Jet)
        throw ImportError(QStringLiteral("「%1」は Access（Jet）形式のファイルではありません。").arg(shown(jetPath)),
                          QStringLiteral("%1 is not a Jet (Access) database file").arg(shown(jetPath)));

    // Stays empty until a temporary name is chosen, so a failure before that point removes
    // nothing.
    QString tmp;
    try {
        // The reader is given kCopyOrder, the order in which copyTable then reads the tables.
        jet::Reader file(jetPath, kCopyOrder, limits);
        checkLedger(file, jetPath);
        tmp = temporaryName(ledgerPath);
        Collector out;
        {
            // The braces close the connection before the rename, so the file is complete on disk
            // when it moves.
            auto c = store::createEmptyLedger(tmp);
            // Nothing is committed until every table is copied and the whole-ledger checks have
            // run.
            db::Transaction tx(*c);
            for (const QString& name : kCopyOrder) {
                const qint64 rows = copyTable(file, jetPath, *c, name, out);
                if (name == kEntries) out.report.entries = rows;
                else if (name == kPurposes) out.report.purposes = rows;
                else if (name == kTabs) out.report.tabs = rows;
                else if (name == kCategories) out.report.categories = rows;
                else if (name == kPersonal && rows == 0)
                    throw ImportError(QStringLiteral("台帳「%1」のテーブル「個人情報」に行がありません。").arg(shown(jetPath)),
                                      QStringLiteral("table 個人情報 of the ledger %1 has no row").arg(shown(jetPath)));
            }
            // Runs after every table is copied, since it compares entries with tabs and categories
            // with tabs.
            checkAcrossTables(*c, out);
            tx.commit();
        } // closed here: the file is complete on disk before it moves
        QFile moved(tmp);
        // QFile::rename does not replace an existing file, so a file that has appeared at
        // ledgerPath meanwhile makes this fail instead of being overwritten.
        if (!moved.rename(ledgerPath))
            throw ImportError(QStringLiteral("新しい台帳を「%1」に置けませんでした（%2）。").arg(shown(ledgerPath), moved.errorString()),
                              QStringLiteral("the new ledger could not be moved to %1 (%2)").arg(shown(ledgerPath), moved.errorString()));
        // Sorting happens after the rename, so it never delays the move of a complete file.
        sortAttention(out.report.attention);
        return out.report;
    } catch (const jet::Error& e) {
        if (!tmp.isEmpty()) removeLedgerFiles(tmp);
        const QString detail = QString::fromStdString(e.what());
        // NoReader means the helper program could not be used, so the Japanese text asks for a
        // reinstall instead of blaming the file.
        if (e.kind() == jet::Error::Kind::NoReader)
            throw ImportError(QStringLiteral("Access 形式のファイルを読むためのプログラム「kichoroku-jetread」を使えませんでした。"
                                             "記帳録を入れ直してください。"),
                              QStringLiteral("%1 could not be read: %2").arg(shown(jetPath), detail));
        // The message names the table when the error belongs to one, otherwise just the file.
        const QString where = e.table().isEmpty() ? QStringLiteral("「%1」").arg(shown(jetPath))
                                                  : QStringLiteral("「%1」のテーブル「%2」").arg(shown(jetPath), e.table());
        throw ImportError(where + QStringLiteral("を読めませんでした。ファイルが壊れているおそれがあります。"),
                          QStringLiteral("%1 could not be read: %2").arg(shown(jetPath), detail));
    } catch (const db::DbError& e) {
        if (!tmp.isEmpty()) removeLedgerFiles(tmp);
        throw ImportError(QStringLiteral("新しい台帳を書けませんでした。%1").arg(e.reason()),
                          QStringLiteral("the new ledger could not be written: %1").arg(e.message()));
    } catch (const store::LedgerError& e) {
        if (!tmp.isEmpty()) removeLedgerFiles(tmp);
        throw ImportError(QStringLiteral("新しい台帳を作れませんでした。%1").arg(e.reason()),
                          QStringLiteral("the new ledger could not be created: %1").arg(QString::fromStdString(e.what())));
    } catch (...) {
        // Any other exception, including ImportError thrown by the checks above, still removes the
        // partial ledger and then passes on unchanged.
        if (!tmp.isEmpty()) removeLedgerFiles(tmp);
        throw;
    }
}

} // namespace jetimport
