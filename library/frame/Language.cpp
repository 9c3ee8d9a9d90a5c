/*
 * Maps a language id to a slot, the slot to a language code, and the code to a translation
 * resource that is installed in the application. The installed translators and the current slot
 * live in the shared library state, so each switch first removes what the previous one installed.
 * French needs no translator and shows the source texts.
 */
#include "Language.h"

#include "LibraryState.h"
#include "QtHost.h"

#include <QCoreApplication>
#include <QTranslator>
#include <array>

namespace vt {

namespace {

constexpr std::array<LanguageSlot, 10> kLanguageSlots{{
    {6, 10, "da"},
    {7, 6, "de"},
    {8, 9, "el"},
    {9, 1, "en"},
    {10, 4, "es"},
    {12, 3, "fr"},
    {16, 2, "it"},
    {17, 7, "ja"},
    {19, 5, "nl"},
    {21, 8, "pl"},
}};

constexpr int kEnglishSlot = 1;
constexpr int kFrenchSlot = 3;

bool loadTranslation(QTranslator *translator, const QString &code, QString *error)
{
    const QString file = QStringLiteral(":/i18n/veltra_%1.qm").arg(code);
    if (translator->load(file))
        return true;
    if (error)
        *error = QStringLiteral("Traduction introuvable : %1").arg(file);
    return false;
}

} // namespace

// An unknown id gives English, whereas languageCodeForSlot answers an unknown slot with an empty
// string, which applyLanguageSlot refuses before changing anything.
int slotForLanguageId(int languageId)
{
    for (const auto &entry : kLanguageSlots) {
        if (entry.languageId == languageId)
            return entry.slot;
    }
    return kEnglishSlot;
}

QString languageCodeForSlot(int slot)
{
    for (const auto &entry : kLanguageSlots) {
        if (entry.slot == slot)
            return QString::fromLatin1(entry.code);
    }
    return {};
}

bool applyLanguageSlot(int slot, QString *error)
{
    const QString code = languageCodeForSlot(slot);
    if (code.isEmpty()) {
        if (error)
            *error = QStringLiteral("Langue inconnue : %1").arg(slot);
        return false;
    }
    ensureGuiApplication();
    auto &st = state();
    // Both positions are emptied, otherwise a switch from German to English would leave the German
    // translator on top.
    for (QTranslator *&t : st.translators) {
        if (t != nullptr) {
            QCoreApplication::removeTranslator(t);
            delete t;
            t = nullptr;
        }
    }
    // Set before loading, so the slot counts as chosen even when a resource is missing and false
    // is returned.
    st.languageSlot = slot;
    if (slot == kFrenchSlot)
        return true;

    // English below, the chosen language above it: Qt asks the most recently installed
    // translator first, so missing texts fall back to English.
    bool ok = true;
    auto *english = new QTranslator(QCoreApplication::instance());
    if (loadTranslation(english, QStringLiteral("en"), error)) {
        QCoreApplication::installTranslator(english);
        st.translators[0] = english;
    } else {
        // loadTranslation leaves ownership with its caller, so a translator that failed to load is
        // deleted here and its position stays null.
        delete english;
        ok = false;
    }
    if (slot != kEnglishSlot) {
        auto *language = new QTranslator(QCoreApplication::instance());
        if (loadTranslation(language, code, error)) {
            QCoreApplication::installTranslator(language);
            st.translators[1] = language;
        } else {
            delete language;
            ok = false;
        }
    }
    return ok;
}

} // namespace vt
