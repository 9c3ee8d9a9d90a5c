/*
 * Reads the processor's identity with the CPUID instruction and derives the overlapped-read
 * setting from it. identifyProcessor gathers the vendor text and the signature, decodeSignature
 * splits the signature into family and model, and settingsForProcessor checks the result against
 * the two tables. An empty result means that CPUID is unavailable or, in the last step, that the
 * vendor is not listed.
 */
#include "Processor.h"

#include <QDebug>

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#include <cstring>
#endif

namespace vt {

namespace {

// Compared over the full 12 characters, so the trailing spaces are significant.
constexpr const char *kKnownVendors[] = {
    "AuthenticAMD", "CentaurHauls", "CyrixInstead", "GenuineIntel", "GenuineTMx86",
    "NexGenDriven", "RiseRiseRise", "UMC UMC UMC ", "Geode by NSC", "SiS SiS SiS ",
};

// Intel family 6 models whose overlapped reads from the HVL plates are reliable.
constexpr int kOverlapModels[] = {0x1A, 0x1E, 0x25, 0x26, 0x2A, 0x2C, 0x2D, 0x3A};

} // namespace

ProcessorIdentity decodeSignature(const QString &vendor, unsigned eax)
{
    ProcessorIdentity id;
    id.vendor = vendor;
    id.family = static_cast<int>((eax >> 8) & 0xF);
    // The extended bits form the high digit: signature 0x000206A7 gives family 6 and model 0x2A.
    id.model = static_cast<int>(((eax >> 4) & 0xF) | (((eax >> 16) & 0xF) << 4));
    return id;
}

std::optional<ProcessorIdentity> identifyProcessor()
{
#if defined(__i386__) || defined(__x86_64__)
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(0, &eax, &ebx, &ecx, &edx) == 0)
        return std::nullopt;
    // The vendor string is EBX, EDX, ECX in that order.
    char vendor[13] = {};
    std::memcpy(vendor, &ebx, 4);
    std::memcpy(vendor + 4, &edx, 4);
    std::memcpy(vendor + 8, &ecx, 4);
    unsigned signature = 0;
    // Leaf 0 left the highest supported leaf in eax. Without leaf 1 the signature stays 0, which
    // decodes to family 0 and model 0, and the vendor is still reported.
    if (eax >= 1 && __get_cpuid(1, &signature, &ebx, &ecx, &edx) == 0)
        signature = 0;
    return decodeSignature(QString::fromLatin1(vendor, 12), signature);
#else
    return std::nullopt;
#endif
}

std::optional<ProcessorSettings> settingsForProcessor(const ProcessorIdentity &identity)
{
    bool known = false;
    for (const char *vendor : kKnownVendors)
        known = known || identity.vendor == QLatin1String(vendor);
    if (!known)
        return std::nullopt;

    ProcessorSettings settings;
    // These stay 0 for vendors other than Intel, whose intelType is therefore "family_0_model_0"
    // with overlap off.
    int family = 0;
    int model = 0;
    if (identity.vendor == QLatin1String("GenuineIntel")) {
        family = identity.family;
        model = identity.model;
        qDebug().noquote() << QStringLiteral("CPU family %1 model %2").arg(family).arg(model);
        if (family == 6) {
            for (const int m : kOverlapModels)
                settings.overlap = settings.overlap || model == m;
        }
    } else {
        qDebug().noquote() << QStringLiteral("CPU non intel %1").arg(identity.vendor);
    }
    settings.intelType = QStringLiteral("family_%1_model_%2").arg(family).arg(model);
    return settings;
}

} // namespace vt
