// Output texts of the C interface: (char *buf, int32_t size), snprintf-like.
#pragma once

#include <QString>
#include <cstdint>

namespace vt {

// Writes at most size - 1 bytes of text (UTF-8) plus a terminating zero into buf, never
// cutting a UTF-8 sequence in half, and returns the full length in bytes of the text.
int32_t writeOutputText(const QString &text, char *buf, int32_t size) noexcept;

} // namespace vt
