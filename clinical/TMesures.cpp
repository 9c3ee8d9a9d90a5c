/*
 * Keeps a gapless run of loaded measures, numbered from 1, and mirrors their trial identifiers
 * into the library. For each key, load() has readMeasure fetch the texts and keys by SQL; loadSlot
 * then passes the identifiers on, has the library load the trial and adds its figures, parameter
 * blocks and picture. A slot within m_count may still have id 0 when its trial could not be
 * loaded. copySlot and unload tell the library themselves; clear and clearSlot leave that to the
 * caller.
 */
#include "TMesures.h"

#include "Situation.h"

#include "veltra.h"

#include <QCoreApplication>
#include <QDate>
#include <QSqlQuery>
#include <QTime>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace clinical {

namespace {

// Zoom of the pictures: 1 shows 440 mm across, the whole plate.
constexpr float kPictureZoom = 1.0f;
constexpr uint8_t kPictureBackgroundNone = 0;

// A memo that holds no line reads as empty.
QString noteText(const QVariant &value)
{
    const QString text = value.toString();
    return text.trimmed().isEmpty() ? QString() : text;
}

bool validSlot(int i)
{
    return i >= 1 && i <= kSlotCount;
}

} // namespace

TMesures::TMesures(const QSqlDatabase &db)
    : m_db(db)
{
    clear();
}

TMesures::~TMesures() = default;

const MeasureSlot &TMesures::slot(int i) const
{
    // Returned by reference for numbers out of range, so it has to outlive the call.
    static const MeasureSlot empty;
    return validSlot(i) ? m_slots[static_cast<size_t>(i)] : empty;
}

void TMesures::setMeasureNote(int i, const QString &note)
{
    if (validSlot(i))
        mutableSlot(i).measureNote = note.trimmed().isEmpty() ? QString() : note;
}

// The caller must have checked i: there is no bounds test here, and 0 would reach the unused
// entry.
MeasureSlot &TMesures::mutableSlot(int i)
{
    return m_slots[static_cast<size_t>(i)];
}

void TMesures::setActiveSlot(int i)
{
    if (validSlot(i))
        m_active = i;
}

void TMesures::setImageCount(int i, int32_t count)
{
    if (!validSlot(i))
        return;
    MeasureSlot &s = mutableSlot(i);
    // At least 1, because std::clamp on the next line needs its upper bound not below its lower
    // one.
    s.imageCount = std::max<int32_t>(1, count);
    s.currentImage = std::clamp(s.currentImage, 1, s.imageCount);
}

// The kind given here serves this pass alone; m_referenceKind, which later loads use, is not
// changed, and the pictures are not redrawn.
void TMesures::recalculate(uint8_t referenceKind)
{
    for (int i = 1; i <= kSlotCount; ++i) {
        MeasureSlot &s = mutableSlot(i);
        if (s.id != 0)
            VTCalculPost(s.id, referenceKind, s.stabilo.data(), s.spectral.data());
    }
}

void TMesures::clearSlot(int i)
{
    if (validSlot(i))
        mutableSlot(i) = MeasureSlot{};
}

void TMesures::copySlot(int to, int from)
{
    if (!validSlot(to) || !validSlot(from))
        return;
    mutableSlot(to) = slot(from);
    tellLibrary();
}

// The library still holds the old identifiers afterwards; ProtocolRun::run follows this with
// tellLibrary.
void TMesures::clear()
{
    for (int i = 1; i <= kSlotCount; ++i)
        clearSlot(i);
    m_count = 0;
    m_active = 1;
    m_messages.clear();
}

void TMesures::unload(int i)
{
    if (!validSlot(i) || i > m_count)
        return;
    // Going upwards, each slot is read before it is overwritten. With four loaded, unload(2)
    // copies 3 to 2 and 4 to 3, clears 4 and leaves a count of 3.
    for (int k = i; k < m_count; ++k)
        mutableSlot(k) = slot(k + 1);
    clearSlot(m_count);
    --m_count;
    // The inner max keeps the bounds valid for an empty set, where the active slot becomes 1.
    m_active = std::clamp(m_active, 1, std::max(m_count, 1));
    tellLibrary();
}

int TMesures::load(const QList<int> &measureKeys)
{
    m_messages.clear();
    int taken = 0;
    for (const int key : measureKeys) {
        // m_count stays fixed during the loop: with three loaded and two taken, the next position
        // is 6.
        const int pos = m_count + taken + 1;
        if (pos > kSlotCount)
            break;
        MeasureSlot read;
        int32_t trial = 0;
        bool equora = false;
        if (!readMeasure(key, read, &trial, &equora) || !equora)
            break; // another program's measure (or none): the set stays as loaded so far
        clearSlot(pos);
        mutableSlot(pos) = read;
        loadSlot(pos, trial);
        ++taken;
    }
    m_count += taken;
    if (taken > 0)
        m_active = m_count;
    return taken;
}

bool TMesures::readMeasure(int measureKey, MeasureSlot &into, int32_t *trial, bool *equora) const
{
    QSqlQuery q(m_db);
    // The LEFT JOINs keep a measure whose examination or patient row is gone; those keys then read
    // as 0.
    q.prepare(QStringLiteral(
        "SELECT m.TYPE, m.FK_DAT, m.HEURE, m.NOTE, e.PK_EXA, e.DATE_EXA, e.NOTE, p.PK_PAT, "
        "p.NOM, p.PRENOM, p.NOTE FROM Mesure m "
        "LEFT JOIN Examen e ON e.PK_EXA = m.FK_EXA LEFT JOIN Patient p ON p.PK_PAT = e.FK_PAT "
        "WHERE m.PK_MES = ?"));
    q.addBindValue(measureKey);
    if (!q.exec() || !q.next())
        return false;
    *equora = q.value(0).toString() == QLatin1String(kEquoraMeasureType);
    *trial = q.value(1).toInt();
    into.measureKey = measureKey;
    into.measureTime = q.value(2).toTime().toString(QStringLiteral("hh:mm:ss"));
    into.measureNote = noteText(q.value(3));
    into.examKey = q.value(4).toInt();
    into.examDate = q.value(5).toDate().toString(m_dateFormat);
    into.examNote = noteText(q.value(6));
    into.patientKey = q.value(7).toInt();
    into.name = q.value(8).toString() + QLatin1Char(' ') + q.value(9).toString();
    into.patientNote = noteText(q.value(10));
    return true;
}

void TMesures::readTrialFields(MeasureSlot &into) const
{
    // The recording's own fields that the library does not hand out: protocol, situation,
    // patient type, and the norm and stimulation names the program stored with it.
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT CodeType, Situation, TypePatient, FK_Norm, FK_Stimu "
                             "FROM Posturo WHERE ID_Acq = ?"));
    q.addBindValue(into.id);
    // Without a row the protocol, situation, patient type and norm keep the defaults of
    // MeasureSlot, and the load still counts as good.
    if (!q.exec() || !q.next())
        return;
    into.protocolCode = q.value(0).toString();
    const QString situation = q.value(1).toString();
    into.patientType = static_cast<uint8_t>(q.value(2).toInt());
    into.normKey = q.value(3).toInt();
    into.situationLabel =
        situationLabel(situation, stimulationNames(m_db, q.value(4).toInt()), LabelForm::Long);
    into.eyes = static_cast<uint8_t>(situationEyes(situation));
}

void TMesures::loadSlot(int pos, int32_t trial)
{
    MeasureSlot &s = mutableSlot(pos);
    // A measure without a trial number keeps its texts and keys but adds no message and makes no
    // library call.
    if (trial <= 0) {
        s.id = 0;
        return;
    }
    // Set before tellLibrary, which collects the identifiers from the slots.
    s.id = trial;
    // The library refuses a trial it cannot read (gone, damaged) or whose samples lie
    // beyond the plate (VTLoadDataPost).
    int32_t result = tellLibrary();
    if (result == VT_OK)
        result = VTLoadDataPost(trial, nullptr);
    if (result != VT_OK && result != VT_OK_SAMPLES_COPIED) {
        m_messages << QCoreApplication::translate("TMesures", "Erreur Load mesure : ") +
                          QString::number(result);
        // The texts and keys stay, so the caller can say which measure it was; the trial
        // does not, and the library's slots follow.
        s.id = 0;
        tellLibrary();
        return;
    }
    s.frequencyHz = static_cast<uint16_t>(VTGetFreq(trial));
    // drawPicture uses this count as the image to draw, so it must be set before that call.
    s.imageCount = std::max(VTNbImg(trial), 1);
    s.currentImage = s.imageCount;
    // Seconds become whole milliseconds by rounding, not truncation: 51.2 gives 51200.
    s.durationMs = static_cast<int32_t>(std::lround(VTGetDuree(trial) * 1000.0));
    readTrialFields(s);
    VTCalculPost(trial, m_referenceKind, s.stabilo.data(), s.spectral.data());
    s.picture = drawPicture(s);
}

QImage TMesures::drawPicture(const MeasureSlot &s)
{
    if (m_pictureSize.isEmpty())
        return QImage();
    if (!m_canvas) {
        // Created with the first picture and kept for later ones, so a set with no picture size
        // makes no widget.
        m_canvas = std::make_unique<QWidget>();
        m_canvas->setAttribute(Qt::WA_DontShowOnScreen);
    }
    m_canvas->resize(m_pictureSize);
    // VTInitDraw takes the height before the width, the reverse of QSize.
    VTInitDraw(m_canvas.get(), 0, 0, static_cast<int16_t>(m_pictureSize.height()),
               static_cast<int16_t>(m_pictureSize.width()));
    if (VTDrawCG(s.id, s.imageCount, 0, 0, kPictureZoom, m_referenceKind, kPictureBackgroundNone) !=
        VT_OK)
        return QImage();
    return m_canvas->grab().toImage();
}

void TMesures::firstImage(int i)
{
    if (validSlot(i))
        mutableSlot(i).currentImage = 1;
}

void TMesures::previousImage(int i)
{
    if (!validSlot(i))
        return;
    MeasureSlot &s = mutableSlot(i);
    // With five images, going back from image 1 leads to image 5.
    s.currentImage = s.currentImage > 1 ? s.currentImage - 1 : s.imageCount;
}

void TMesures::nextImage(int i)
{
    if (!validSlot(i))
        return;
    MeasureSlot &s = mutableSlot(i);
    s.currentImage = s.currentImage < s.imageCount ? s.currentImage + 1 : 1;
}

void TMesures::lastImage(int i)
{
    if (validSlot(i))
        mutableSlot(i).currentImage = slot(i).imageCount;
}

int32_t TMesures::tellLibrary()
{
    // Slot i goes to index i - 1; an empty slot passes 0.
    for (int i = 1; i <= kSlotCount; ++i)
        m_ids[static_cast<size_t>(i - 1)] = slot(i).id;
    return VTLoadMultiPost(m_ids.data());
}

const int16_t *TMesures::currentImages()
{
    // The buffer is filled at this call, so after navigating it must be asked for again before
    // drawing.
    for (int i = 1; i <= kSlotCount; ++i)
        m_currentImages[static_cast<size_t>(i - 1)] = static_cast<int16_t>(slot(i).currentImage);
    return m_currentImages.data();
}

} // namespace clinical
