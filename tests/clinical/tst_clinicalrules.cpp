// The situation code's labels, the norm test and the age classes.
#include "ClinicalSchema.h"
#include "Norms.h"
#include "Situation.h"
#include "TestSupport.h"

#include "Database.h"
#include "SchemaRegistry.h"

#include <QSqlQuery>

namespace {

using clinical::LabelForm;
using clinical::NormPosition;
using clinical::NormRow;

// The six names follow the order of the code's second to seventh digits; the first digit holds the
// eyes. expectedLabel reads the names alone, so the key 7 does not enter its result.
const clinical::StimulationNames kNames{
    7, {"Mousse", "Coton", "Tête", "Vibrations", "Prismes", "Semelles"}};

// The labels of a code as the rules state them, written out independently of the code
// under test: eyes, then (long form) the stimulation line, then each flagged name.
QString expectedLabel(int bits, LabelForm form)
{
    // Bit 0x40 is the leftmost of the seven digits. For example 65 is "1000001": eyes closed, with
    // only the last stimulation flagged.
    const bool closed = (bits & 0x40) != 0;
    QString label = form == LabelForm::Long ? (closed ? "Yeux Fermés" : "Yeux Ouverts")
                                            : (closed ? "YF" : "Y0");
    QStringList names;
    // The mask moves right as k grows, so names come out in reading order of the digits: k = 0
    // tests 0x20 (Mousse), k = 5 tests 0x01 (Semelles).
    for (int k = 0; k < 6; ++k)
        if (bits & (0x20 >> k))
            names << kNames.names[static_cast<size_t>(k)];
    if (form == LabelForm::Long && !names.isEmpty())
        label += "\nAvec pour stimulation :";
    for (const QString &n : names)
        label += " " + n;
    return label;
}

TEST(Situation, EveryCodeGetsItsShortAndLongLabel)
{
    // The values 0 to 127 cover all seven-digit binary codes, so no combination of eyes and
    // stimulations is left out.
    for (int bits = 0; bits < 128; ++bits) {
        // The padding is needed because the conversion drops leading zeros: 1 would give "1", and
        // a code of the wrong length has no label.
        const QString code = QString::number(bits, 2).rightJustified(7, '0');
        for (LabelForm form : {LabelForm::Short, LabelForm::Long})
            EXPECT_EQ(clinical::situationLabel(code, kNames, form), expectedLabel(bits, form))
                << code.toStdString();
        EXPECT_EQ(clinical::situationEyes(code), bits >> 6) << code.toStdString();
    }
    // Literal texts back up the loop, since a mistake in expectedLabel could otherwise match the
    // same mistake in the function tested.
    EXPECT_EQ(clinical::situationLabel("1000001", kNames, LabelForm::Long),
              "Yeux Fermés\nAvec pour stimulation : Semelles");
    EXPECT_EQ(clinical::situationLabel("0000000", kNames, LabelForm::Long), "Yeux Ouverts");
}

TEST(Situation, CodesOfAnotherLengthHaveNoLabel)
{
    // Lengths 0, 6, 8 and 10 lie on both sides of the seven digits required.
    for (const char *code : {"", "100000", "10000001", "1000000000"}) {
        EXPECT_TRUE(clinical::situationLabel(code, kNames, LabelForm::Long).isEmpty()) << code;
        EXPECT_TRUE(clinical::situationLabel(code, kNames, LabelForm::Short).isEmpty()) << code;
    }
}

class WithTables : public ::testing::Test
{
protected:
    // The tables start without rows, so the first row a test inserts gets key 1. A failed open is
    // fatal and keeps the test body from running.
    void SetUp() override
    {
        ASSERT_TRUE(m_db.open(m_app.file("equorix.sqlite"), true, nullptr));
        for (const auto &table : clinical::clinicalSchema().tables)
            for (const QString &sql : vt::storage::createStatements(table, m_db.dialect()))
                m_db.exec(sql);
    }

    // Declared before the connection so that it is destroyed after it: the database object goes
    // first, then the folder holding its file.
    vt::test::TempAppFolder m_app;
    vt::storage::Connection m_db;
};

// A measure keeps the names row it was recorded with: renaming a stimulation appends a
// row, which new measures use, and a key that no row has falls back to the first row.
TEST_F(WithTables, LabelsUseTheNamesRowOfTheMeasure)
{
    // The two rows differ only in the third name, the one that "0001000" flags, so the label shows
    // which row was read.
    m_db.exec("INSERT INTO Stimulation (Nom1, Nom2, Nom3, Nom4, Nom5, Nom6) "
              "VALUES ('A', 'B', 'Mousse', 'D', 'E', 'F')");
    m_db.exec("INSERT INTO Stimulation (Nom1, Nom2, Nom3, Nom4, Nom5, Nom6) "
              "VALUES ('A', 'B', 'Tapis', 'D', 'E', 'F')");
    const QSqlDatabase db = m_db.db();
    const clinical::StimulationNames current = clinical::currentStimulationNames(db);
    EXPECT_EQ(current.key, 2);
    const char *code = "0001000";
    EXPECT_EQ(clinical::situationLabel(code, clinical::stimulationNames(db, 1), LabelForm::Short),
              "Y0 Mousse");
    EXPECT_EQ(clinical::situationLabel(code, current, LabelForm::Short), "Y0 Tapis");
    EXPECT_EQ(clinical::stimulationNames(db, 99).key, 1);
    // Without rows there is no first row to fall back to. The flagged name is then empty, but its
    // separating space stays in the label.
    m_db.exec("DELETE FROM Stimulation");
    EXPECT_EQ(clinical::situationLabel(code, clinical::stimulationNames(db, 1), LabelForm::Short),
              "Y0 ");
}

// Fills parameter 0 only; the tests count on the other parameters having no range.
NormRow surfaceNorm(double min, double max, double mean)
{
    NormRow row;
    row.key = 3;
    row.ranges[static_cast<size_t>(clinical::NormParameter::Surface)] = {min, max, mean};
    return row;
}

TEST(Norms, ValueAgainstTheRangeWithItsBoundsInside)
{
    const NormRow norm = surfaceNorm(10.0, 300.0, 150.0);
    // Bounds below zero must still count as a defined range, so 0.0 is above it.
    const NormRow negative = surfaceNorm(-12.0, -2.0, -7.0);
    struct Case
    {
        const NormRow *row;
        int parameter;
        double value;
        NormPosition expected;
    };
    const NormRow noRange = surfaceNorm(0.0, 0.0, 0.0);
    const Case cases[] = {
        {&norm, 0, 9.999, NormPosition::Below},
        {&norm, 0, 10.0, NormPosition::Inside},
        {&norm, 0, 150.0, NormPosition::Inside},
        {&norm, 0, 300.0, NormPosition::Inside},
        {&norm, 0, 300.001, NormPosition::Above},
        {&negative, 0, -12.5, NormPosition::Below},
        {&negative, 0, -12.0, NormPosition::Inside},
        {&negative, 0, -2.0, NormPosition::Inside},
        {&negative, 0, 0.0, NormPosition::Above},
        // No range defined, no row, a parameter without a range or outside 0 to 9.
        {&noRange, 0, 1e9, NormPosition::Inside},
        {nullptr, 0, -1e9, NormPosition::Inside},
        {&norm, 1, 1e9, NormPosition::Inside},
        {&norm, 10, 1e9, NormPosition::Inside},
        {&norm, -1, 1e9, NormPosition::Inside},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(clinical::normPosition(c.value, c.row, c.parameter), c.expected)
            << "parameter " << c.parameter << " value " << c.value;
        EXPECT_EQ(clinical::inNorm(c.value, c.row, c.parameter),
                  c.expected == NormPosition::Inside);
    }
    // The text puts the mean between the bounds, while surfaceNorm takes it last.
    EXPECT_EQ(clinical::normText(&norm, 0), "(10.00 > 150.00 < 300.00)");
    EXPECT_EQ(clinical::normText(&negative, 0), "(-12.00 > -7.00 < -2.00)");
    EXPECT_TRUE(clinical::normText(&noRange, 0).isEmpty());
    EXPECT_TRUE(clinical::normText(nullptr, 0).isEmpty());
    EXPECT_TRUE(clinical::normText(&norm, 1).isEmpty());
}

// Each parameter number reads the columns of its own parameter.
TEST_F(WithTables, NormRowsAreReadParameterByParameter)
{
    // The position in this array is the parameter number, so the order matters.
    const char *prefixes[] = {"SURF", "LONG", "LFS",    "VFY",   "ROMBERG",
                              "XMoy", "YMoy", "VarVit", "AN02X", "AN02Y"};
    QStringList sets;
    // Parameter 3, for example, gets 30 to 35 with mean 32. The ranges never overlap, so reading a
    // neighbour's columns would give a wrong position or mean.
    for (int p = 0; p < 10; ++p)
        sets << QStringLiteral("%1_Min = %2, %1_Max = %3, %1_Moy = %4")
                    .arg(QLatin1String(prefixes[p]))
                    .arg(p * 10)
                    .arg(p * 10 + 5)
                    .arg(p * 10 + 2);
    m_db.exec("INSERT INTO Norme (NOM) VALUES ('Adulte YO')");
    // No WHERE is needed, as the table holds just the row inserted above.
    m_db.exec("UPDATE Norme SET " + sets.join(", "));
    const auto row = clinical::readNorm(m_db.db(), 1);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->name, "Adulte YO");
    for (int p = 1; p < 10; ++p) {
        EXPECT_EQ(clinical::normPosition(p * 10 - 0.5, &*row, p), NormPosition::Below) << p;
        EXPECT_EQ(clinical::normPosition(p * 10 + 5, &*row, p), NormPosition::Inside) << p;
        EXPECT_DOUBLE_EQ(row->range(p).mean, p * 10 + 2);
    }
    EXPECT_FALSE(clinical::readNorm(m_db.db(), 2).has_value());
}

// The age in completed years must exceed the adult age. With 14, the child turns 14 on 15 June
// 2024 and stays a child until turning 15 a year later; with 15, that same day still gives a
// child.
TEST(AgeClasses, AdultOnlyAfterTheBirthdayPastTheAdultAge)
{
    const QDate birth(2010, 6, 15);
    EXPECT_EQ(clinical::ageClass(birth, QDate(2024, 6, 15), 14), clinical::AgeClass::Child);
    EXPECT_EQ(clinical::ageClass(birth, QDate(2025, 6, 14), 14), clinical::AgeClass::Child);
    EXPECT_EQ(clinical::ageClass(birth, QDate(2025, 6, 15), 14), clinical::AgeClass::Adult);
    EXPECT_EQ(clinical::ageClass(birth, QDate(2025, 6, 15), 15), clinical::AgeClass::Child);
}

} // namespace
