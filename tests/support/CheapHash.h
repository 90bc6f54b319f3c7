#pragma once
#include <QString>

// The stored form of a password (an Argon2id string) made with libsodium's
// smallest limits, which the string itself carries: checking it takes
// microseconds. The program always hashes with its own, strong limits.
QString cheapHash(const QString& password);
