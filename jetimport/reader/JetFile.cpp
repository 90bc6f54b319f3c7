#include "jetimport/reader/JetFile.h"
#include "jetimport/reader/JetText.h"
#include <QDate>
#include <QTime>
#include <QFile>
#include <QFileInfo>
#include <set>
#include <cmath>
#include <cstdlib>
// glib first: mdbtools.h includes it inside extern "C", which C++ glib refuses.
#include <glib.h>
#include <mdbtools.h>

namespace jet {

namespace {

MdbHandle* handle(void* p) { return static_cast<MdbHandle*>(p); }

// Byte offsets inside a data page carry flags in their top bits.
constexpr int kOffsetMask = 0x1fff;

bool hasJetSignature(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray head = f.read(32);
    return head.size() == 32 &&
           (head.mid(4, 15) == "Standard Jet DB" || head.mid(4, 15) == "Standard ACE DB");
}

Type typeOf(int mdbType) {
    switch (mdbType) {
    case MDB_BOOL: return Type::Boolean;
    case MDB_BYTE: return Type::Byte;
    case MDB_INT: return Type::Integer;
    case MDB_LONGINT: return Type::Long;
    case MDB_MONEY: return Type::Currency;
    case MDB_FLOAT: return Type::Single;
    case MDB_DOUBLE: return Type::Double;
    case MDB_DATETIME: return Type::DateTime;
    case MDB_TEXT: return Type::Text;
    case MDB_MEMO: return Type::Memo;
    case MDB_NUMERIC: return Type::Decimal;
    default: return Type::Other;
    }
}

qint64 int64At(const unsigned char* p) {
    quint64 v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
    return qint64(v);
}

} // namespace

QString currencyText(qint64 units) {
    const bool negative = units < 0;
    // Magnitude as unsigned, so the most negative value does not overflow.
    const quint64 m = negative ? quint64(0) - quint64(units) : quint64(units);
    QString text = QString::number(m / 10000);
    if (const quint64 frac = m % 10000) {
        QString f = QStringLiteral("%1").arg(frac, 4, 10, QLatin1Char('0'));
        while (f.endsWith(QLatin1Char('0'))) f.chop(1);
        text += QLatin1Char('.') + f;
    }
    return negative ? QLatin1Char('-') + text : text;
}

QString dateTimeText(double days) {
    // Days since 30 December 1899 plus the time as a fraction of a day. Before
    // that day the whole part counts back and the fraction still counts forward
    // (-1.25 is 29 December 06:00). Plain arithmetic: a stored date has no zone.
    constexpr double kFirst = -657434.0, kAfterLast = 2958466.0; // 100-01-01, 10000-01-01
    if (!std::isfinite(days) || days < kFirst || days >= kAfterLast) return {};
    const double whole = std::trunc(days);
    qint64 ms = std::llround(std::fabs(days - whole) * 86400000.0);
    QDate date = QDate(1899, 12, 30).addDays(qint64(whole));
    if (ms >= 86400000) {
        date = date.addDays(1);
        ms -= 86400000;
    }
    if (date.year() > 9999) return {};
    const QTime time = QTime::fromMSecsSinceStartOfDay(int(ms));
    return date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') + time.toString(QStringLiteral("HH:mm:ss"));
}

struct File::Handle {
    MdbHandle* mdb = nullptr;
    ~Handle() { if (mdb) mdb_close(mdb); }
};

File::File(const QString& path) : h_(std::make_unique<Handle>()) {
    if (!hasJetSignature(path)) throw Error(Error::Kind::NotJet, "not a Jet (Access) database file");
    // Jet 3 stores names and text in the Windows code page; ours are Japanese.
    setenv("MDB_JET3_CHARSET", "CP932", 1);
    h_->mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    if (!h_->mdb) throw Error(Error::Kind::Unreadable, "the Jet file could not be opened");
    if (!mdb_read_catalog(h_->mdb, MDB_TABLE))
        throw Error(Error::Kind::Unreadable, "the Jet file's table list could not be read");
    for (unsigned i = 0; i < h_->mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(h_->mdb->catalog, i));
        if (entry->object_type == MDB_TABLE && mdb_is_user_table(entry))
            tables_.append(QString::fromUtf8(entry->object_name));
    }
    // Every row takes at least a 2-byte offset and a few bytes of its own on
    // some page, so a quarter of the file's size bounds any table's row count.
    maxRows_ = QFileInfo(path).size() / 4;
}

File::~File() = default;

int File::version() const { return h_->mdb->f->jet_version == MDB_VER_JET3 ? 3 : 4; }

bool File::hasTable(const QString& name) const { return tables_.contains(name); }

std::unique_ptr<Table> File::openTable(const QString& name) const {
    for (unsigned i = 0; i < h_->mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(h_->mdb->catalog, i));
        if (entry->object_type != MDB_TABLE || QString::fromUtf8(entry->object_name) != name) continue;
        MdbTableDef* def = mdb_read_table(entry);
        if (!def || !mdb_read_columns(def)) {
            if (def) mdb_free_tabledef(def);
            throw Error(Error::Kind::Unreadable, "the definition of table " + name.toStdString() + " could not be read", name);
        }
        if (qint64(def->num_rows) > maxRows_) {
            mdb_free_tabledef(def);
            throw Error(Error::Kind::Unreadable, "table " + name.toStdString() + " claims more rows than the file can hold", name);
        }
        mdb_rewind_table(def);
        return std::unique_ptr<Table>(new Table(h_->mdb, def, version() == 3, maxRows_));
    }
    throw Error(Error::Kind::Unreadable, "table " + name.toStdString() + " not found");
}

Table::Table(void* mdb, MdbTableDef* def, bool jet3, qint64 maxRows)
    : mdb_(mdb), def_(def), jet3_(jet3), maxRows_(maxRows) {
    name_ = QString::fromUtf8(def->name);
    for (unsigned i = 0; i < def->num_cols; ++i) {
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(def->columns, i));
        columns_.append({QString::fromUtf8(col->name), typeOf(col->col_type), col->col_size});
    }
    row_.resize(size_t(columns_.size()));
}

Table::~Table() { mdb_free_tabledef(def_); }

void Table::fail(const std::string& what) const {
    throw Error(Error::Kind::Unreadable, what + " (table " + name_.toStdString() + ")", name_);
}

int Table::columnIndex(const QString& name) const {
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].name == name) return i;
    return -1;
}

qint64 Table::storedRowCount() const { return def_->num_rows; }

bool Table::next() {
    if (!mdb_fetch_row(def_)) return false;
    // A page map that leads round in a circle would fetch rows for ever.
    if (++fetched_ > maxRows_) fail("more rows than the file can hold were read");
    // libmdb's own conversion cannot tell "" from NULL and loses characters
    // beyond the basic plane, so the row just fetched is taken apart again
    // here and every value read from its stored bytes.
    int start = 0;
    size_t length = 0;
    if (mdb_find_row(handle(mdb_), int(def_->cur_row) - 1, &start, &length) != 0) fail("a row could not be found");
    MdbHandle* mdb = handle(mdb_);
    const qint64 pageSize = mdb->fmt->pg_size;
    // A row lies after the page's header and its table of row offsets; one
    // said to start inside them is a false row count or offset.
    const int rowStart = start & kOffsetMask;
    const int offsetsEnd = mdb->fmt->row_count_offset + 2 + 2 * mdb_get_int16(mdb->pg_buf, mdb->fmt->row_count_offset);
    if (rowStart < offsetsEnd || length == 0 || qint64(rowStart) + qint64(length) > pageSize) fail("a row lies outside its page");
    std::vector<MdbField> fields(def_->num_cols);
    // A row the library refuses, or one of more columns than the table has,
    // is damage, not a row of empty values.
    const int cracked = mdb_crack_row(def_, rowStart, length, fields.data());
    if (cracked < 0 || cracked > int(def_->num_cols)) fail("a row could not be read");
    for (const MdbField& f : fields) {
        if (f.colnum < 0 || f.colnum >= int(row_.size())) fail("a row names a column that is not there");
        if (!f.is_null && (f.start < 0 || f.siz < 0 || qint64(f.start) + f.siz > pageSize))
            fail("a value lies outside its page");
        row_[size_t(f.colnum)] = read(f.colnum, &f);
    }
    return true;
}

Value Table::read(int column, const void* fieldPtr) const {
    const auto& f = *static_cast<const MdbField*>(fieldPtr);
    auto* col = static_cast<MdbColumn*>(g_ptr_array_index(def_->columns, column));
    MdbHandle* mdb = handle(mdb_);
    // A yes/no value lives in the null mask itself: bit set means yes.
    if (col->col_type == MDB_BOOL) return Value::ofInteger(f.is_null ? 0 : 1);
    if (f.is_null) return Value::null();
    const unsigned char* p = mdb->pg_buf + f.start;
    const int width = col->col_type == MDB_BYTE ? 1 : col->col_type == MDB_INT ? 2
                    : col->col_type == MDB_LONGINT || col->col_type == MDB_COMPLEX || col->col_type == MDB_FLOAT ? 4
                    : col->col_type == MDB_MONEY || col->col_type == MDB_DOUBLE || col->col_type == MDB_DATETIME ? 8
                    : 0;
    if (f.siz < width) fail("a value is shorter than its type");
    switch (col->col_type) {
    case MDB_BYTE: return Value::ofInteger(p[0]);
    case MDB_INT: return Value::ofInteger(qint16(p[0] | (p[1] << 8)));
    case MDB_LONGINT:
    case MDB_COMPLEX: return Value::ofInteger(qint32(quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24));
    case MDB_MONEY: return Value::ofDecimal(currencyText(int64At(p)));
    case MDB_FLOAT: return Value::ofReal(double(mdb_get_single(mdb->pg_buf, f.start)));
    case MDB_DOUBLE: return Value::ofReal(mdb_get_double(mdb->pg_buf, f.start));
    case MDB_DATETIME: {
        const QString text = dateTimeText(mdb_get_double(mdb->pg_buf, f.start));
        if (text.isNull()) fail("a date is out of range");
        return Value::ofText(text);
    }
    case MDB_TEXT: return Value::ofText(readText(f.start, f.siz));
    case MDB_MEMO: return Value::ofText(readMemo(f.start, f.siz));
    case MDB_NUMERIC: {
        char* s = mdb_numeric_to_string(mdb, f.start, col->col_scale, col->col_prec);
        const Value v = Value::ofDecimal(QString::fromUtf8(s));
        g_free(s);
        return v;
    }
    default: return Value::null(); // binary and OLE data have no place in a ledger
    }
}

QString Table::readText(int start, int length) const {
    const unsigned char* p = handle(mdb_)->pg_buf + start;
    return jet3_ ? decodeJet3Text(p, length) : decodeJet4Text(p, length);
}

QString Table::readMemo(int start, int length) const {
    MdbHandle* mdb = handle(mdb_);
    if (length < MDB_MEMO_OVERHEAD) return {};
    const quint32 header = quint32(mdb_get_int32(mdb->pg_buf, start));
    const quint32 total = header & 0x00ffffff;
    QByteArray bytes;
    if (header & 0x80000000) { // stored in the row itself
        bytes = QByteArray(reinterpret_cast<const char*>(mdb->pg_buf + start + MDB_MEMO_OVERHEAD),
                           length - MDB_MEMO_OVERHEAD);
    } else {
        // On one other page, or on a chain of pages each naming the next.
        const bool chained = !(header & 0x40000000);
        int pgRow = int(mdb_get_int32(mdb->pg_buf, start + 4));
        std::set<int> visited; // a chain that comes back to a page would never end
        while (pgRow && quint32(bytes.size()) < total) {
            if (!visited.insert(pgRow >> 8).second) fail("a memo value's chain of pages loops");
            void* buf = nullptr;
            int off = 0;
            size_t len = 0;
            if (mdb_find_pg_row(mdb, pgRow, &buf, &off, &len) != 0) fail("a memo value could not be read");
            if (off < 0 || qint64(off) + qint64(len) > qint64(mdb->fmt->pg_size)) fail("a memo value lies outside its page");
            const char* data = static_cast<const char*>(buf) + off;
            if (!chained) {
                bytes.append(data, qsizetype(len));
                break;
            }
            if (len < 4) break;
            bytes.append(data + 4, qsizetype(len - 4));
            pgRow = int(mdb_get_int32(buf, off));
        }
        if (quint32(bytes.size()) > total) bytes.truncate(qsizetype(total));
    }
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    return jet3_ ? decodeJet3Text(p, int(bytes.size())) : decodeJet4Text(p, int(bytes.size()));
}

} // namespace jet
