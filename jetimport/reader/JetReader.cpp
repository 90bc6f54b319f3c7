/*
 * Runs the reading helper as a child process and turns its framed output into table shapes and
 * rows. The constructor starts the child, then reads the greeting, the table list and one
 * definition for each wanted table the file has, in that order. next then takes Row frames for the
 * table at current_ until End; after the last table it expects Done and stops the child. readFrame
 * and fill share buf_ and pos_ as a read-ahead buffer over the child's output. Any failure (a
 * frame that does not decode, a Failed frame, a silent child or one that ended) stops the child
 * and becomes an Error, naming the table being read where there is one.
 */
#include "jetimport/reader/JetReader.h"
#include "jetimport/reader/JetStream.h"
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <csignal>
#include <cstring>
#include <sys/wait.h>

namespace jet {

namespace {

// The helper's file name, which helperPath looks for in the directory of the running program.
const char kHelper[] = "kichoroku-jetread";

// Output that breaks the frame layout is always reported as Unreadable, with what prefixed by the
// fixed wording.
[[noreturn]] void broken(const std::string& what) {
    throw Error(Error::Kind::Unreadable, "the Jet reading helper sent " + what);
}

// Throws once any earlier read from s failed. It returns s so that further reads can chain on it,
// as in check(s) >> version.
QDataStream& check(QDataStream& s) {
    if (s.status() != QDataStream::Ok) broken("a frame that could not be decoded");
    return s;
}

} // namespace

int TableInfo::columnIndex(const QString& column) const {
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].name == column) return i;
    return -1;
}

// Without a QCoreApplication, applicationDirPath cannot be asked, so the directory comes from the
// /proc/self/exe link, which on Linux names the running executable.
QString Reader::helperPath() {
    const QString dir = QCoreApplication::instance()
                            ? QCoreApplication::applicationDirPath()
                            : QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
    return dir + QLatin1Char('/') + QLatin1String(kHelper);
}

Reader::Reader(const QString& path, const QStringList& wanted, const ReadLimits& limits) : limits_(limits) {
    const QString helper = helperPath();
    if (!QFileInfo(helper).isExecutable())
        throw Error(Error::Kind::NoReader, "the Jet reading helper " + helper.toStdString() + " is missing");

    // The arguments are the helper, the file, the CPU seconds, the memory bytes and then each
    // wanted name, duplicates included.
    std::vector<QByteArray> args = {QFile::encodeName(helper), QFile::encodeName(path),
                                    QByteArray::number(limits.cpuSeconds), QByteArray::number(limits.memoryBytes)};
    for (const QString& name : wanted) args.push_back(name.toUtf8());
    child_.emplace(std::move(args));

    // A Reader whose constructor throws gets no destructor call, so every throw from here on must
    // stop the child itself before passing the Error on.
    try {
        QByteArray payload;
        if (readFrame(payload) != stream::Hello) broken("no greeting");
        {
            QDataStream s(payload);
            stream::prepare(s);
            // The magic is compared as four raw bytes, with no terminator read or expected.
            char magic[4] = {};
            quint32 version = 0;
            s.readRawData(magic, 4);
            check(s) >> version;
            if (std::memcmp(magic, stream::kMagic, 4) != 0 || version != stream::kVersion)
                throw Error(Error::Kind::NoReader, "the Jet reading helper is of another version");
        }
        if (readFrame(payload) != stream::Tables) broken("no table list");
        {
            QDataStream s(payload);
            stream::prepare(s);
            qint32 v = 0;
            s >> v >> tables_;
            check(s);
            version_ = v;
        }
        // These are the wanted names the file has, each once, in the order wanted. For example,
        // wanted {B, A, B, Z} in a file holding A and B gives {B, A}. One Table frame is then
        // required per name, in this order.
        QStringList present;
        for (const QString& name : wanted)
            if (tables_.contains(name) && !present.contains(name)) present << name;
        for (const QString& name : present) {
            if (readFrame(payload) != stream::Table) broken("no table definition");
            QDataStream s(payload);
            stream::prepare(s);
            TableInfo t;
            qint32 n = 0;
            s >> t.name >> t.storedRowCount >> n;
            check(s);
            // The cap of 4096 columns rejects a garbled count before the loop would try to read
            // that many columns.
            if (t.name != name || n < 0 || n > 4096) broken("a table definition out of order");
            for (qint32 i = 0; i < n; ++i) {
                Column c;
                qint32 type = 0, size = 0;
                s >> c.name >> type >> size;
                c.type = Type(type);
                c.sizeBytes = size;
                t.columns << c;
            }
            check(s);
            present_ << t;
        }
    } catch (...) {
        stop();
        throw;
    }
}

Reader::~Reader() { stop(); }

const TableInfo& Reader::table(const QString& name) const {
    for (const TableInfo& t : present_)
        if (t.name == name) return t;
    throw Error(Error::Kind::Unreadable, "table " + name.toStdString() + " not found", name);
}

// Only the table at current_ may be read. Asking for any other table, or for any table once all
// are done, throws.
bool Reader::next(const QString& name, std::vector<Value>& row) {
    if (current_ >= present_.size() || present_[current_].name != name)
        throw Error(Error::Kind::Unreadable, "table " + name.toStdString() + " read out of order", name);
    QByteArray payload;
    const char tag = readFrame(payload);
    if (tag == stream::End) {
        // End moves on to the next table. After the last table's End, the helper must send Done,
        // and the child is stopped at once.
        if (++current_ == present_.size()) {
            if (readFrame(payload) != stream::Done) broken("no end");
            stop();
        }
        return false;
    }
    if (tag != stream::Row) broken("a row out of place");
    QDataStream s(payload);
    stream::prepare(s);
    const qsizetype n = present_[current_].columns.size();
    row.resize(size_t(n));
    for (qsizetype i = 0; i < n; ++i) row[size_t(i)] = stream::readValue(s);
    // The row must use up its payload exactly. Bytes left over mean the helper sent more values
    // than the definition has columns.
    if (check(s).atEnd()) return true;
    broken("a row of the wrong length");
}

// A frame is one tag byte and a 4-byte little-endian length, then the payload. For example, 'R' 10
// 00 00 00 is followed by 16 payload bytes, 21 bytes in all. The length is checked against
// kMaxPayload before fill is asked for that many bytes.
char Reader::readFrame(QByteArray& payload) {
    fill(stream::kHeaderSize);
    const char tag = buf_[pos_];
    quint32 length = 0;
    std::memcpy(&length, buf_.constData() + pos_ + 1, 4);
    length = qFromLittleEndian(length);
    if (length > stream::kMaxPayload) broken("an oversized frame");
    fill(stream::kHeaderSize + qsizetype(length));
    payload = buf_.mid(pos_ + stream::kHeaderSize, qsizetype(length));
    pos_ += stream::kHeaderSize + qsizetype(length);
    // Consumed bytes are dropped only once more than 1 MiB has piled up, so the copy made by
    // remove happens rarely rather than after every frame.
    if (pos_ > 1024 * 1024) {
        buf_.remove(0, pos_);
        pos_ = 0;
    }
    // A Failed frame throws from here, so no caller ever receives the Failed tag.
    if (tag == stream::Failed) failedFrame(payload);
    return tag;
}

// Reads from the child in 64 KiB chunks until at least bytes unread bytes lie past pos_. A
// negative count from read means nothing came within quietMs. A count of zero means the output
// ended, and childEnded throws. Once stop has run, there is no child, and asking for more is a
// broken stream.
void Reader::fill(qsizetype bytes) {
    char chunk[64 * 1024];
    while (buf_.size() - pos_ < bytes) {
        if (!child_) broken("nothing more");
        const qsizetype n = child_->read(chunk, qsizetype(sizeof chunk), limits_.quietMs);
        if (n < 0) {
            stop();
            // With the default quietMs of 10000, the message says 10 s.
            throw Error(Error::Kind::Unreadable,
                        "reading the file made no progress for " + QString::number(limits_.quietMs / 1000.0).toStdString() + " s and was stopped",
                        current_ < present_.size() ? present_[current_].name : QString());
        }
        if (n == 0) childEnded();
        buf_.append(chunk, n);
    }
}

// When endStatus is empty, the child is taken to have closed its output while still running.
// child_ is reset before the throw in every case.
void Reader::childEnded() {
    const std::optional<int> ended = child_->endStatus();
    child_.reset();
    const int status = ended.value_or(0);
    const QString table = current_ < present_.size() ? present_[current_].name : QString();
    std::string why;
    if (!ended) {
        why = "the Jet reading helper closed its output but did not end, and was stopped";
    } else if (WIFSIGNALED(status)) {
        const int sig = WTERMSIG(status);
        // SIGXCPU comes from the soft RLIMIT_CPU and SIGKILL from the hard one, so both are read
        // as running out of processor time. SIGABRT and SIGTRAP are read as the library aborting.
        if (sig == SIGXCPU || sig == SIGKILL)
            why = "reading the file took more processor time than allowed";
        else if (sig == SIGABRT || sig == SIGTRAP)
            why = "the Jet library gave up on the file (signal " + std::to_string(sig) + "; it may have run out of memory)";
        else
            why = "the Jet library crashed on the file (signal " + std::to_string(sig) + (sigabbrev_np(sig) ? std::string(", SIG") + sigabbrev_np(sig) : std::string()) + ")";
    } else {
        // A normal exit lands here whatever its code, 0 included, because output that ends before
        // the reader expects it is a failure in any case.
        why = "the Jet reading helper ended unexpectedly (exit code " + std::to_string(WEXITSTATUS(status)) + ")";
    }
    throw Error(Error::Kind::Unreadable, why, table);
}

// Only the NotJet kind keeps its meaning. Any other kind the helper sends, NoReader included,
// becomes Unreadable.
void Reader::failedFrame(const QByteArray& payload) {
    QDataStream s(payload);
    stream::prepare(s);
    qint32 kind = 0;
    QString table, detail;
    s >> kind >> table >> detail;
    check(s);
    stop();
    const Error::Kind k = kind == qint32(Error::Kind::NotJet) ? Error::Kind::NotJet : Error::Kind::Unreadable;
    throw Error(k, detail.toStdString(), table);
}

// After the reset, fill finds no child, and further reads throw instead of waiting.
void Reader::stop() { child_.reset(); }

} // namespace jet
