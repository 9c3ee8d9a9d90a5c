// The library's open tables (the data module's part of VTInit .. VTExit).
//
// VTInit opens the data folder's database under the database name (Plates, Data,
// RefValue, Norme must exist), then Posturo unless the name is "RURUVUZE", then, outside
// posturography mode, the temporary step table in <app>/DATA, emptied and kept locked by
// this process. Destroying the object closes them in VTExit's order. Every statement binds
// its values; every write is one transaction. Failed statements throw StorageError.
#pragma once

#include "Database.h"
#include "TAcqui.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace vt {

// One row of Data.
struct DataRow
{
    int32_t id = -1; // ID_Acq
    int16_t kind = 0;
    int32_t imageCount = 0; // NbImages
    int32_t imageSize = 0;  // DimImage
    int32_t plateType = 0;  // ID_Pla
    QByteArray data;
    double weight = 0.0;    // Poids
    int32_t frequencyHz = 0;
    int32_t vp = 0;
    std::array<int32_t, 8> phaseTimes{}; // I1..I8
    int32_t zipped = 0;
};

// One row of Posturo. Duree in ms, Frequence in samples per second.
struct PosturoRow
{
    int32_t id = -1;
    int32_t kind = 6;
    QString codeType;     // at most 30 characters
    int32_t durationMs = 0;
    int32_t frequencyHz = 0;
    int32_t patientType = 0;
    QString situation;    // at most 10 characters
    QByteArray data;
    QString shoeSize;     // Pointure, at most 6 characters
    QString heightCm;     // Taille, at most 6 characters
    int32_t normKey = 0;  // FK_Norm (clinical program)
    int32_t stimulusKey = 0; // FK_Stimu (clinical program)
};

// One row of TmpStep.
struct StepRow
{
    int32_t id = -1;
    int32_t imageCount = 0;
    int32_t foot = 0; // 1 left, 2 right, 0 a walk
    QByteArray data;
};

// The mean-position ranges of a norm (Norme), mm.
struct NormCentre
{
    int32_t key = 0; // PK_NORME
    double xMin = 0.0;
    double xMax = 0.0;
    double yMin = 0.0;
    double yMax = 0.0;
};

class AcquisitionTables
{
public:
    AcquisitionTables() = default;
    ~AcquisitionTables();
    AcquisitionTables(const AcquisitionTables &) = delete;
    AcquisitionTables &operator=(const AcquisitionTables &) = delete;

    // Opens folder's database; throws StorageError when the file or one of the tables
    // Plates, Data, RefValue, Norme is missing.
    void open(const QString &folder);
    // Opens Posturo (the database must be open); throws when the table is missing.
    void openPosturo();
    // Creates when needed, empties and opens the step table file in dataFolder.
    void openStepTable(const QString &dataFolder);

    bool isOpen() const { return m_main.isOpen(); }
    bool posturoOpen() const { return m_posturoOpen; }
    bool stepTableOpen() const { return m_step.isOpen(); }
    const storage::Connection &connection() const { return m_main; }

    // Data.
    std::optional<DataRow> findData(int32_t id) const;
    int32_t insertData(const DataRow &row);                  // returns the new ID_Acq
    bool updateData(const DataRow &row);                     // false when the row is gone
    bool deleteData(int32_t id);
    bool writePhaseTimes(int32_t id, const std::array<int32_t, 8> &times);
    bool markCorrected(int32_t id);                          // I1 = 1

    // Posturo.
    std::optional<PosturoRow> findPosturo(int32_t id) const;
    int32_t insertPosturo(const PosturoRow &row);
    bool updatePosturoData(int32_t id, const QByteArray &data, int32_t durationMs);
    bool deletePosturo(int32_t id);

    // Plates.
    std::optional<PlateDescription> findPlate(int32_t typeNumber) const;
    // Name compared on its first 20 characters, without regard to case.
    std::optional<PlateDescription> findPlateByName(const QString &name) const;

    // Norme (read only).
    std::optional<NormCentre> findNorm(int32_t key) const;

    // TmpStep.
    int32_t insertStep(const StepRow &row);
    std::optional<StepRow> findStep(int32_t id) const;
    std::vector<int32_t> stepIds() const;
    bool setStepFoot(int32_t id, int32_t foot); // false when the step is gone
    bool deleteStep(int32_t id);
    void emptyStepTable();

private:
    void requirePosturo() const;
    void requireStep() const;

    storage::Connection m_main;
    storage::Connection m_step;
    bool m_posturoOpen = false;
};

} // namespace vt
