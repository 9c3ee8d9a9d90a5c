/*
 * Turns passwords into hash strings and checks typed passwords against either stored form.
 * verifyPassword() sorts the stored value with isLegacyPassword(): an old row is compared by
 * scrambling the typed text, anything else goes to libsodium. If libsodium can't start, hashing
 * gives an empty string and hash checks answer No.
 */
#include "Passwords.h"

#include <QByteArray>

#include <sodium.h>

namespace practice {

namespace {

// The pair every old Users row was written with; changing it makes those rows unreadable.
constexpr int kLegacyEvenShift = 0x2B;
constexpr int kLegacyOddShift = 0x4F;
constexpr int kLegacyMaxLength = 30;

bool sodiumReady()
{
    // sodium_init() returns 0 at first success, 1 when already initialised and -1 on failure. The
    // static keeps the first result, even a failure, for the life of the process.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

QString shiftLatin1(const QString &text, int evenShift, int oddShift)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int shift = (i % 2 == 0) ? evenShift : oddShift;
        // The mask wraps the sum to one byte. "AA" gives 0x41 + 0x2B = 0x6C, then 0x41 + 0x4F =
        // 0x90.
        const int value = (text.at(i).unicode() + shift) & 0xFF;
        out.append(QChar(value));
    }
    return out;
}

} // namespace

QString hashPassword(const QString &password)
{
    if (!sodiumReady())
        return QString();
    const QByteArray clear = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    // A fresh salt goes into each string, so hashing one password twice gives different results;
    // compare through verifyPassword(), never with ==.
    if (crypto_pwhash_str(hash, clear.constData(), static_cast<unsigned long long>(clear.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        return QString();
    }
    return QString::fromLatin1(hash);
}

bool isLegacyPassword(const QString &stored)
{
    return !stored.startsWith(QLatin1Char('$')) && stored.size() <= kLegacyMaxLength;
}

PasswordMatch verifyPassword(const QString &stored, const QString &typed)
{
    // Must come first: an empty value counts as legacy and would match an empty typed password.
    if (stored.isEmpty())
        return PasswordMatch::No;
    if (isLegacyPassword(stored)) {
        // Only characters an old row can hold (Latin-1) are compared.
        for (const QChar c : typed) {
            // Without this test the mask would fold U+0141 to 0x41 and accept it as "A".
            if (c.unicode() > 0xFF)
                return PasswordMatch::No;
        }
        return scrambleLegacy(typed) == stored ? PasswordMatch::YesLegacy : PasswordMatch::No;
    }
    if (!sodiumReady())
        return PasswordMatch::No;
    const QByteArray hash = stored.toLatin1();
    const QByteArray clear = typed.toUtf8();
    // Salt and cost settings are read from the stored string, so existing hashes still verify if
    // the limits in hashPassword() change.
    return crypto_pwhash_str_verify(hash.constData(), clear.constData(),
                                    static_cast<unsigned long long>(clear.size())) == 0
               ? PasswordMatch::Yes
               : PasswordMatch::No;
}

QString scrambleLegacy(const QString &password)
{
    return shiftLatin1(password, kLegacyEvenShift, kLegacyOddShift);
}

QString unscrambleLegacy(const QString &stored)
{
    // Adding 256 minus the shift undoes it modulo 256: 0x6C + 0xD5 = 0x141, masked to 0x41.
    return shiftLatin1(stored, 256 - kLegacyEvenShift, 256 - kLegacyOddShift);
}

} // namespace practice
