// Languages of the library's texts.
//
// Texts are written in French (the source language); each language slot loads the Qt
// translation of that language on top of the English one, so a text without a
// translation in the chosen language falls back to English.
#pragma once

#include <QString>

namespace vt {

struct LanguageSlot
{
    int languageId; // primary language identifier passed by the host
    int slot;       // dictionary slot
    const char *code; // ISO 639-1 code of the translation file
};

// Slot for a primary language identifier; unknown identifiers select slot 1 (English).
int slotForLanguageId(int languageId);

// ISO code for a slot ("fr" for the source language), empty for an unknown slot.
QString languageCodeForSlot(int slot);

// Installs the translations of slot into the application. Returns false with a message in
// error when a translation could not be loaded (the texts then stay as they were).
bool applyLanguageSlot(int slot, QString *error);

} // namespace vt
