// The measure set: up to eight measures loaded for display, analysis, comparison and
// printing, each with its texts, keys, the two parameter blocks the library computes and
// a picture of its trajectory.
//
// Ownership: the main window owns one TMesures. It reads the clinical and practice tables
// through the connection it is given (never owned) and the trials through the library's
// comparison slots, which it keeps equal to its own slots ("tell the library"). The
// pictures are drawn by the library into an offscreen widget owned here; drawing one
// makes that widget the library's drawing window, so the caller binds its own window
// again (VTInitDraw) before drawing into it.
#pragma once

#include <QImage>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>

class QWidget;

namespace clinical {

inline constexpr int kSlotCount = 8;      // slots 1 to 8; slot 0 is not used
inline constexpr int kStabiloCount = 41;  // first result block of the library
inline constexpr int kSpectralCount = 46; // second result block
inline constexpr char kEquoraMeasureType[] = "W";

struct MeasureSlot
{
    int32_t id = 0;           // ID_Acq of the trial; 0 = empty
    int32_t imageCount = 1;   // samples of the trial
    int32_t currentImage = 1; // 1 .. imageCount
    QString name;             // NOM + " " + PRENOM
    QString examDate;         // DATE_EXA in the language's date format
    QString measureTime;      // HEURE, hh:mm:ss
    QString patientNote, examNote, measureNote;
    QString protocolCode; // CodeType of the trial
    int32_t durationMs = 0;
    uint16_t frequencyHz = 0;
    QString situationLabel;  // long label
    int32_t normKey = 0;     // FK_Norm of the trial
    uint8_t eyes = 0;        // 0 open, 1 closed
    uint8_t patientType = 0; // TypePatient of the trial
    int32_t patientKey = 0, examKey = 0, measureKey = 0;
    std::array<float, kStabiloCount> stabilo{};
    std::array<float, kSpectralCount> spectral{};
    QImage picture;
};

class TMesures
{
public:
    explicit TMesures(const QSqlDatabase &db);
    ~TMesures();
    TMesures(const TMesures &) = delete;
    TMesures &operator=(const TMesures &) = delete;

    // Slots 1 to kSlotCount; any other number gives an empty slot that is never loaded.
    const MeasureSlot &slot(int i) const;
    int count() const { return m_count; }
    int activeSlot() const { return m_active; }
    void setActiveSlot(int i);

    // Settings of the loads: reference point of the parameters (VTCalculPost), date format
    // of the texts, size of the pictures in pixels (none drawn when empty).
    void setReferenceKind(uint8_t kind) { m_referenceKind = kind; }
    uint8_t referenceKind() const { return m_referenceKind; }
    void setDateFormat(const QString &format) { m_dateFormat = format; }
    void setPictureSize(const QSize &size) { m_pictureSize = size; }

    // The measure note of slot i, after the note of its measure record was edited.
    void setMeasureNote(int i, const QString &note);

    // The number of images of slot i within the analysis window (at least 1).
    void setImageCount(int i, int32_t count);
    // Both parameter blocks of every loaded slot again (VTCalculPost) with the reference
    // kind, after the analysis window, the filter or the spectrum options changed.
    void recalculate(uint8_t referenceKind);

    void clearSlot(int i);
    // Every item of slot from into slot to; then tells the library.
    void copySlot(int to, int from);
    // Empties the set (before a protocol run).
    void clear();
    // Slot i leaves the set: the later loaded slots move one place down (copy slot), the
    // last one is cleared and the count decreases; the active slot stays where it is unless
    // it lay beyond the new count. Then tells the library.
    void unload(int i);

    // Appends the measures (keys of "Mesure") after the loaded ones, in order, as far as
    // the slots go. A measure that is not Equora's stops the load there (what was loaded
    // stays); a measure whose trial is missing or refused by the library leaves its slot
    // empty inside the count, with "Erreur Load mesure : <code>" in messages(). The last
    // slot loaded becomes active. Returns the number of slots taken.
    int load(const QList<int> &measureKeys);
    // Messages of the last load, for the caller to show.
    const QStringList &messages() const { return m_messages; }

    // Navigation through the images of slot i (wraps at both ends).
    void firstImage(int i);
    void previousImage(int i);
    void nextImage(int i);
    void lastImage(int i);

    // Passes the identifiers of slots 1 to 8 to the library (VTLoadMultiPost); its result.
    int32_t tellLibrary();
    // The buffers passed to the library's multi-trial drawings.
    const int32_t *identifiers() const { return m_ids.data(); }
    const int16_t *currentImages();

private:
    MeasureSlot &mutableSlot(int i);
    bool readMeasure(int measureKey, MeasureSlot &into, int32_t *trial, bool *equora) const;
    void readTrialFields(MeasureSlot &into) const;
    void loadSlot(int pos, int32_t trial);
    QImage drawPicture(const MeasureSlot &s);

    QSqlDatabase m_db;
    std::array<MeasureSlot, kSlotCount + 1> m_slots; // index 0 unused
    std::array<int32_t, kSlotCount> m_ids{};
    std::array<int16_t, kSlotCount> m_currentImages{};
    int m_count = 0;
    int m_active = 1;
    uint8_t m_referenceKind = 0;
    QString m_dateFormat = QStringLiteral("dd/MM/yyyy");
    QSize m_pictureSize;
    QStringList m_messages;
    std::unique_ptr<QWidget> m_canvas;
};

} // namespace clinical
