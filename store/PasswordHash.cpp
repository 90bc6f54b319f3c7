#include "store/PasswordHash.h"
#include "store/Cp932.h"
#include <QByteArray>
#include <QRegularExpression>
#include <limits>
#include <sodium.h>

namespace store::password {

namespace {

// Once per process; without it nothing is hashed and no password matches.
bool sodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// The password's bytes, wiped when done.
class Secret {
public:
    explicit Secret(const QString& text) : bytes_(text.toUtf8()) {}
    ~Secret() { sodium_memzero(bytes_.data(), size_t(bytes_.size())); }
    Secret(const Secret&) = delete;
    Secret& operator=(const Secret&) = delete;
    const char* data() const { return bytes_.constData(); }
    unsigned long long size() const { return (unsigned long long)bytes_.size(); }

private:
    QByteArray bytes_;
};

// Only an Argon2id string goes to libsodium, and only with limits the
// program can afford: a damaged value asking for gigabytes or hours of work
// is refused rather than left to hang the sign-in.
bool withinBounds(const QString& stored) {
    static const QRegularExpression form(QStringLiteral(R"(^\$argon2id\$v=19\$m=(\d{1,9}),t=(\d{1,9}),p=1\$[A-Za-z0-9+/]+\$[A-Za-z0-9+/]+$)"));
    if (stored.size() >= crypto_pwhash_STRBYTES) return false;
    const QRegularExpressionMatch m = form.match(stored);
    if (!m.hasMatch()) return false;
    const qint64 memKiB = m.captured(1).toLongLong(), passes = m.captured(2).toLongLong();
    const qint64 ownKiB = qint64(kMemLimit / 1024);
    return memKiB <= 16 * ownKiB && memKiB * passes <= 16 * ownKiB * qint64(kOpsLimit);
}

} // namespace

std::optional<QString> hash(const QString& password) {
    if (!sodiumReady()) return std::nullopt;
    const Secret secret(password);
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, secret.data(), secret.size(), kOpsLimit, kMemLimit,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        return std::nullopt;
    return QString::fromLatin1(out);
}

bool isOldDigest(const QString& stored) {
    // What the old digest routine writes: an optional minus and decimal digits.
    if (stored.isEmpty() || stored.size() > 6) return false;
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const QChar ch = stored[i];
        if (!(ch.isDigit() && ch.unicode() < 128) && !(i == 0 && ch == QLatin1Char('-') && stored.size() > 1))
            return false;
    }
    return true;
}

bool matches(const QString& stored, const QString& typed) {
    if (typed.isEmpty()) return false;
    if (isOldDigest(stored)) {
        // A password too long for the old digest was never one it could store.
        const std::optional<QString> digest = oldDigest(typed);
        if (!digest || *digest != stored) return false;
        return true;
    }
    if (!sodiumReady() || !withinBounds(stored)) return false;
    const QByteArray form = stored.toLatin1();
    const Secret secret(typed);
    return crypto_pwhash_str_verify(form.constData(), secret.data(), secret.size()) == 0;
}

std::optional<QString> oldDigest(const QString& password) {
    qint64 acc = 0;
    const auto ucs4 = password.toUcs4();
    for (char32_t cp : ucs4) {
        const QByteArray bytes = toCp932(QString::fromUcs4(&cp, 1));
        int code;
        if (bytes.size() >= 2)
            code = qint16(quint16((quint8(bytes[0]) << 8) | quint8(bytes[1])));
        else
            code = bytes.isEmpty() ? 0 : quint8(bytes[0]);
        acc = acc * 2 + code;
        if (acc > std::numeric_limits<qint32>::max() || acc < std::numeric_limits<qint32>::min())
            return std::nullopt;
    }
    return QString::number(acc % kOldDigestModulus);
}

} // namespace store::password
