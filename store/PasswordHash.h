#pragma once
#include <QString>
#include <optional>

// The stored form of the start-up password. A password is kept as an
// Argon2id string (salt and limits inside it) made by libsodium; ledgers
// written earlier hold the old short decimal digest, which is still accepted
// so that it can be replaced at the next right sign-in.
namespace store::password {

// The limits of every hash this program makes: libsodium's interactive
// memory (64 MiB) with four times its passes, about a quarter of a second
// per guess on a small desktop.
inline constexpr unsigned long long kOpsLimit = 8;
inline constexpr size_t kMemLimit = 64u * 1024u * 1024u;

// A new salted hash of the password, or nothing when the memory for it could
// not be had. Slow on purpose: keep it off the window's thread where it can wait.
std::optional<QString> hash(const QString& password);

// The modulus of the old digest; stored digests depend on it.
inline constexpr int kOldDigestModulus = 32749;
// The old digest of a non-empty password, which ledgers written before the
// hash still hold, or nothing when the text is so long that the 32-bit
// accumulator would overflow: such a password can never have been stored.
std::optional<QString> oldDigest(const QString& password);

// Whether a stored value is the old decimal digest rather than a hash.
bool isOldDigest(const QString& stored);

// Whether the typed password is the stored one. A hash is checked by libsodium
// with the limits written in it; an old digest by recomputing it. Slow.
bool matches(const QString& stored, const QString& typed);

} // namespace store::password
