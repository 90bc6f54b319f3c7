// kichoroku-jetread FILE CPU-SECONDS MEMORY-BYTES TABLE...
// Reads a Jet file for the importer and sends the named tables down standard
// output (see JetStream.h). It runs as a child of the importer, so that a
// fault of the Jet library on a damaged file ends this process only; the
// limits keep a runaway within bounds. Never writes a file.
#include "jetimport/reader/JetFile.h"
#include "jetimport/reader/JetStream.h"
#include <QFile>
#include <QStringList>
#include <cerrno>
#include <cstdlib>
#include <new>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using namespace jet::stream;

class Out {
public:
    void send(Tag tag, const QByteArray& payload) {
        buf_ += frame(tag, payload);
        if (buf_.size() >= 64 * 1024) flush();
    }
    void flush() {
        const char* p = buf_.constData();
        qsizetype left = buf_.size();
        while (left > 0) {
            const ssize_t n = ::write(STDOUT_FILENO, p, size_t(left));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) std::_Exit(3); // the importer has gone
            p += n;
            left -= n;
        }
        buf_.clear();
    }

private:
    QByteArray buf_;
};

template <typename F> QByteArray payload(F write) {
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    prepare(s);
    write(s);
    return bytes;
}

void limit(int resource, rlim_t value) {
    const rlimit r{value, value};
    setrlimit(resource, &r);
}

} // namespace

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer reserves terabytes of address space for its shadow, so an
// address-space limit would stop this process before it starts; in such a
// build the sanitizer's own limit on resident memory stands in for it.
extern "C" const char* __asan_default_options() { return "hard_rss_limit_mb=1024"; }
constexpr bool kLimitAddressSpace = false;
#else
constexpr bool kLimitAddressSpace = true;
#endif

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    const QString path = QFile::decodeName(argv[1]);
    const long long cpuSeconds = std::atoll(argv[2]);
    const long long memoryBytes = std::atoll(argv[3]);
    if (cpuSeconds > 0) {
        // The soft limit ends the process with SIGXCPU, the hard one a second later for sure.
        const rlimit r{rlim_t(cpuSeconds), rlim_t(cpuSeconds + 1)};
        setrlimit(RLIMIT_CPU, &r);
    }
    if (kLimitAddressSpace && memoryBytes > 0) limit(RLIMIT_AS, rlim_t(memoryBytes));
    limit(RLIMIT_CORE, 0); // a crash here is expected on damaged files: no core files
    QStringList wanted;
    for (int i = 4; i < argc; ++i) wanted << QString::fromUtf8(argv[i]);

    Out out;
    out.send(Hello, payload([](QDataStream& s) { s.writeRawData(kMagic, 4); s << kVersion; }));
    QString current;
    try {
        const jet::File file(path);
        out.send(Tables, payload([&](QDataStream& s) { s << qint32(file.version()) << file.tables(); }));
        QStringList present;
        for (const QString& name : wanted)
            if (file.hasTable(name) && !present.contains(name)) present << name;
        for (const QString& name : present) {
            current = name;
            const auto t = file.openTable(name);
            out.send(Table, payload([&](QDataStream& s) {
                s << name << qint64(t->storedRowCount()) << qint32(t->columns().size());
                for (const jet::Column& c : t->columns()) s << c.name << qint32(c.type) << qint32(c.sizeBytes);
            }));
        }
        for (const QString& name : present) {
            current = name;
            const auto t = file.openTable(name);
            const int n = int(t->columns().size());
            while (t->next())
                out.send(Row, payload([&](QDataStream& s) {
                    for (int i = 0; i < n; ++i) writeValue(s, t->value(i));
                }));
            out.send(End, {});
        }
        out.send(Done, {});
        out.flush();
        return 0;
    } catch (const jet::Error& e) {
        out.send(Failed, payload([&](QDataStream& s) { s << qint32(e.kind()) << e.table() << QString::fromUtf8(e.what()); }));
    } catch (const std::bad_alloc&) {
        out.send(Failed, payload([&](QDataStream& s) {
            s << qint32(jet::Error::Kind::Unreadable) << current << QStringLiteral("reading it took more memory than allowed");
        }));
    }
    out.flush();
    return 1;
}
