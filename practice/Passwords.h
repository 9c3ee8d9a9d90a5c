// Password storage of Users.PASS_WD.
//
// A password is stored as a salted, deliberately slow hash string (Argon2id, libsodium's
// crypto_pwhash_str format, at most 127 characters). Rows written by older installations
// hold the password in a reversible scrambled form instead (at most 30 characters, never
// starting with "$"); such a row is accepted once at login and the caller rehashes it.
#pragma once

#include <QString>

namespace practice {

enum class PasswordMatch {
    No,       // wrong password (or unreadable stored value)
    Yes,      // matches a hash string
    YesLegacy // matches an old scrambled row: store hashPassword(typed) now
};

// Largest stored value (the hash string), for the PASS_WD column.
constexpr int kPasswordColumnSize = 128;

// A new hash string for password; empty when hashing failed (out of memory).
QString hashPassword(const QString &password);

// Compares the typed password with the stored PASS_WD value.
PasswordMatch verifyPassword(const QString &stored, const QString &typed);

// True when stored is in the old scrambled form rather than a hash string.
bool isLegacyPassword(const QString &stored);

// The old scrambling: each character's byte value increased modulo 256 by one constant at
// even positions (counted from 0) and by another at odd positions; unscrambleLegacy is the
// exact inverse. Characters are taken as Latin-1 bytes.
QString scrambleLegacy(const QString &password);
QString unscrambleLegacy(const QString &stored);

} // namespace practice
