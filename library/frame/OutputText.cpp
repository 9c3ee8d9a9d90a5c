#include "OutputText.h"

#include <QByteArray>
#include <cstring>

namespace vt {

int32_t writeOutputText(const QString &text, char *buf, int32_t size) noexcept
{
    const QByteArray utf8 = text.toUtf8();
    const auto full = static_cast<int32_t>(utf8.size());
    if (buf == nullptr || size <= 0)
        return full;
    qsizetype n = std::min<qsizetype>(utf8.size(), size - 1);
    // Step back over continuation bytes so a multi-byte character is never cut.
    if (n < utf8.size()) {
        while (n > 0 && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80)
            --n;
    }
    std::memcpy(buf, utf8.constData(), static_cast<size_t>(n));
    buf[n] = '\0';
    return full;
}

} // namespace vt
