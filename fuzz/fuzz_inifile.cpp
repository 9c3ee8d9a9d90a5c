// Settings file reader: any bytes load, read back byte for byte, and a value written reads
// back as written.
#include "IniFile.h"

#include <cstddef>
#include <cstdint>

namespace {

constexpr qsizetype kSectionsLookedUp = 3;
constexpr qsizetype kKeysLookedUp = 4;

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    vt::platform::IniFile ini;
    ini.setContent(bytes);
    check(ini.content() == bytes);

    // Lookups over a few sections and keys: every reading path is reached by them, while
    // a lookup of every key of every section would cost the square of the line count.
    const QStringList sections = ini.sections();
    for (const QString &section : sections.mid(0, kSectionsLookedUp)) {
        for (const QString &key : ini.keys(section).mid(0, kKeysLookedUp)) {
            (void)ini.value(section, key);
            (void)ini.intValue(section, key, 0);
            (void)ini.realValue(section, key, 0.0);
        }
    }

    // The value written is the input itself, read as Latin-1 so that it is always valid text.
    const QString text = QString::fromLatin1(bytes.left(256));
    QString expected = text;
    expected.replace(u'\r', u' ').replace(u'\n', u' ');
    if (ini.setValue(QStringLiteral("Fuzz"), QStringLiteral("Key"), text)) {
        vt::platform::IniFile again;
        again.setContent(ini.content());
        check(again.value(QStringLiteral("fuzz"), QStringLiteral("KEY")) == expected);
    }
    if (!sections.isEmpty()) {
        const QStringList keys = ini.keys(sections.first());
        if (!keys.isEmpty() && ini.setValue(sections.first(), keys.first(), QStringLiteral("7"))) {
            vt::platform::IniFile again;
            again.setContent(ini.content());
            check(again.intValue(sections.first(), keys.first(), 0) == 7);
        }
    }
    return 0;
}
