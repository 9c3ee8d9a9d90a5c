// The measure set over the library: eight measures of three examinations load with the
// parameters the library gives for each trial, a missing trial leaves its slot empty with
// the message and the others loaded, and the data module's cascades take the library's
// trials with the measures they delete, and nothing else.
#include "MeasureSetFixture.h"

#include "Program.h"
#include "TF_Data.h"

#include <QImage>

namespace {

using clinical::TMesures;
using vt::test::kSamples;
using vt::test::Measure;
using vt::test::MeasureSetFixture;
using vt::test::Patient;

// The parameters of one trial loaded alone into the library's slots.
struct Parameters
{
    std::array<float, clinical::kStabiloCount> stabilo{};
    std::array<float, clinical::kSpectralCount> spectral{};
};

Parameters parametersAlone(int32_t id)
{
    int32_t ids[clinical::kSlotCount] = {id};
    EXPECT_EQ(VTLoadMultiPost(ids), VT_OK);
    Parameters p;
    EXPECT_EQ(VTCalculPost(id, 0, p.stabilo.data(), p.spectral.data()), VT_OK);
    return p;
}

int drawnPixels(const QImage &picture)
{
    const QRgb background = picture.pixel(0, 0);
    int n = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            n += picture.pixel(x, y) != background ? 1 : 0;
    return n;
}

TEST_F(MeasureSetFixture, EightMeasuresOfThreeExaminationsLoadWithTheirTrialsParameters)
{
    const Patient p = addPatient(QStringLiteral("DURAND"), {3, 3, 2});
    ASSERT_EQ(p.measures.size(), 8);

    TMesures set(db().db());
    set.setPictureSize(QSize(220, 220));
    ASSERT_EQ(set.load(p.measures), 8);
    EXPECT_TRUE(set.messages().isEmpty()) << set.messages().join('\n').toStdString();
    EXPECT_EQ(set.count(), 8);
    EXPECT_EQ(set.activeSlot(), 8);

    std::vector<Parameters> loaded;
    for (int i = 1; i <= 8; ++i) {
        const clinical::MeasureSlot &s = set.slot(i);
        const Measure &m = p.details.at(i - 1);
        SCOPED_TRACE(i);
        EXPECT_EQ(s.id, m.trial);
        EXPECT_EQ(s.measureKey, p.measures.at(i - 1));
        EXPECT_EQ(s.examKey, m.exam);
        EXPECT_EQ(s.patientKey, p.key);
        EXPECT_EQ(s.name, QStringLiteral("DURAND Anne"));
        EXPECT_EQ(s.examDate, m.date.toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_EQ(s.frequencyHz, 40);
        EXPECT_EQ(s.imageCount, kSamples);
        EXPECT_EQ(s.currentImage, kSamples);
        EXPECT_EQ(s.durationMs, 51200);
        EXPECT_EQ(s.protocolCode, QStringLiteral("Romberg adulte"));
        EXPECT_EQ(s.normKey, m.eyesClosed ? 2 : 1);
        EXPECT_EQ(s.eyes, m.eyesClosed ? 1 : 0);
        EXPECT_EQ(s.situationLabel,
                  m.eyesClosed ? QStringLiteral("Yeux Fermés\nAvec pour stimulation : Mousse")
                               : QStringLiteral("Yeux Ouverts"));
        EXPECT_EQ(s.measureNote, m.note);
        EXPECT_FALSE(s.picture.isNull());
        EXPECT_EQ(s.picture.size(), QSize(220, 220));
        EXPECT_GT(drawnPixels(s.picture), 0); // the trajectory, over the background
        loaded.push_back({s.stabilo, s.spectral});
    }
    // Each slot holds its own trial's parameters, which differ from one trial to the next.
    for (int i = 1; i <= 8; ++i) {
        const Parameters alone = parametersAlone(set.slot(i).id);
        EXPECT_EQ(loaded.at(i - 1).stabilo, alone.stabilo) << "slot " << i;
        EXPECT_EQ(loaded.at(i - 1).spectral, alone.spectral) << "slot " << i;
        EXPECT_GT(alone.stabilo[0], 0.0f) << "slot " << i; // length of the trajectory
    }
    EXPECT_NE(loaded.at(0).stabilo, loaded.at(1).stabilo);

    // Image navigation wraps at both ends.
    set.nextImage(1);
    EXPECT_EQ(set.slot(1).currentImage, 1);
    set.previousImage(1);
    EXPECT_EQ(set.slot(1).currentImage, kSamples);
    // A full set takes no more.
    EXPECT_EQ(set.load({p.measures.first()}), 0);
}

// A trial the library cannot load (its row gone) or refuses (a sample beyond the plate)
// leaves its slot empty inside the count, with the library's code; the others load.
TEST_F(MeasureSetFixture, RefusedTrialLeavesItsSlotEmptyAndTheOthersLoaded)
{
    struct Case
    {
        const char *patient;
        const char *damage; // on the second measure's trial
        const char *message;
    };
    const Case cases[] = {
        {"MARTIN", "DELETE FROM Posturo WHERE ID_Acq = ?", "Erreur Load mesure : -1"},
        // The first sample's X becomes 2000 mm (IEEE single 0x44FA0000, little-endian).
        {"MOREAU", "UPDATE Posturo SET Data = X'0000FA44' || substr(Data, 5) WHERE ID_Acq = ?",
         "Erreur Load mesure : -2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.patient);
        const Patient p = addPatient(QString::fromLatin1(c.patient), {3});
        db().exec(QString::fromLatin1(c.damage), {p.details.at(1).trial});

        TMesures set(db().db());
        ASSERT_EQ(set.load(p.measures), 3);
        EXPECT_EQ(set.messages(), QStringList{QString::fromLatin1(c.message)});
        EXPECT_EQ(set.count(), 3);
        EXPECT_EQ(set.slot(2).id, 0);
        EXPECT_EQ(set.slot(2).measureKey, p.measures.at(1));
        for (int i : {1, 3}) {
            EXPECT_EQ(set.slot(i).id, p.details.at(i - 1).trial) << i;
            EXPECT_EQ(set.slot(i).stabilo, parametersAlone(set.slot(i).id).stabilo) << i;
        }
    }
}

TEST_F(MeasureSetFixture, AnotherProgramsMeasureStopsTheLoad)
{
    const Patient p = addPatient(QStringLiteral("PETIT"), {3});
    db().exec("UPDATE Mesure SET TYPE = 'P' WHERE PK_MES = ?", {p.measures.at(1)});
    TMesures set(db().db());
    EXPECT_EQ(set.load(p.measures), 1);
    EXPECT_EQ(set.count(), 1);
    EXPECT_EQ(set.slot(2).id, 0);
}

// Deleting a measure takes its trial out of the library's reach and leaves every other
// trial; deleting a patient takes the trials of all its measures and only those.
TEST_F(MeasureSetFixture, CascadesTakeTheLibrarysTrialsOfTheDeletedMeasuresOnly)
{
    practice::setProgram(practice::Program::Equora);
    const Patient gone = addPatient(QStringLiteral("LEROY"), {2, 1});
    const Patient kept = addPatient(QStringLiteral("NOEL"), {2});
    practice::TF_Data data(dataFolder(), QStringLiteral("cascade"));
    QString error;
    ASSERT_TRUE(data.open(&error)) << error.toStdString();

    ASSERT_TRUE(data.deleteMeasure(gone.measures.first(), &error)) << error.toStdString();
    EXPECT_EQ(VTNbImg(gone.details.at(0).trial), VT_ERR_NO_ROW);
    for (const Measure &m : gone.details.mid(1) + kept.details)
        EXPECT_EQ(VTNbImg(m.trial), kSamples);

    ASSERT_TRUE(data.deletePatient(gone.key, &error)) << error.toStdString();
    for (const Measure &m : gone.details)
        EXPECT_EQ(VTNbImg(m.trial), VT_ERR_NO_ROW);
    for (const Measure &m : kept.details)
        EXPECT_EQ(VTNbImg(m.trial), kSamples);
    TMesures set(db().db());
    EXPECT_EQ(set.load(kept.measures), 2);
    EXPECT_TRUE(set.messages().isEmpty());
    data.close();
}

} // namespace
