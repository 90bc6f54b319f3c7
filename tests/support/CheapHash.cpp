/*
 * Hashes a password with libsodium's Argon2id at the minimum limits and returns the NUL-terminated
 * ASCII string it writes. sodium_init runs on every call, and a failure of either step throws.
 */
#include "tests/support/CheapHash.h"
#include <sodium.h>
#include <stdexcept>

QString cheapHash(const QString& password) {
    if (sodium_init() < 0) throw std::runtime_error("sodium_init failed");
    const QByteArray bytes = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, bytes.constData(), (unsigned long long)bytes.size(), crypto_pwhash_OPSLIMIT_MIN,
                              crypto_pwhash_MEMLIMIT_MIN, crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("crypto_pwhash_str_alg failed");
    return QString::fromLatin1(out);
}
