// First-start processor detection: decides whether the plates of the HVL family are opened
// for overlapped (asynchronous) I/O. Only some Intel processor models handle that well.
#pragma once

#include <QString>
#include <optional>

namespace vt {

struct ProcessorIdentity
{
    QString vendor; // 12-character vendor string of the identification instruction
    int family = 0; // bits 8-11 of leaf 1
    int model = 0;  // bits 4-7, plus bits 16-19 as the high nibble
};

// What the detection writes into [cpu].
struct ProcessorSettings
{
    bool overlap = false;
    QString intelType; // "family_%d_model_%d"
};

// The identity of this processor; nothing when the identification instruction is not
// available (processors other than x86).
std::optional<ProcessorIdentity> identifyProcessor();

// Family and model from the signature in EAX of leaf 1.
ProcessorIdentity decodeSignature(const QString &vendor, unsigned eax);

// The settings for an identity, or nothing for an unknown vendor. Writes the diagnostic
// lines to the debug channel.
std::optional<ProcessorSettings> settingsForProcessor(const ProcessorIdentity &identity);

} // namespace vt
