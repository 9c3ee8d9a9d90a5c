// A data folder for storage tests: the library's tables, a few plate rows, the alias.
#pragma once

#include "AcquisitionTables.h"
#include "Database.h"
#include "TestSupport.h"

#include <QString>

#include <memory>

#include <gtest/gtest.h>

namespace vt::test {

// Plate rows of the fixture: (type, name, columns, rows).
struct FixturePlate
{
    int type;
    const char *name;
    int columns;
    int rows;
};
inline constexpr FixturePlate kFixturePlates[] = {
    {3, "PLANO", 50, 40},    // 2000 cells: 100 images = 200000 bytes
    {4, "PLANOPCI", 409, 1}, // 409 cells: 489 images = 200001 bytes
    {7, "QUADRIX", 48, 48},
    {12, "STRIDEX", 64, 64},
    {15, "FUTURE", 10, 10},  // outside the model table
};

// Creates folder with the library's tables and the fixture's plate rows.
void createDataFolder(const QString &folder);

class StorageTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // VTInit on the fixture's application folder.
    int32_t init(int32_t options = 0, const char *name = "EQUORIX");
    // A connection of the test's own to the data folder's database.
    const storage::Connection &db();
    // Inserts a Data row as stored bytes; returns its ID_Acq.
    int32_t insertRow(int kind, int n, int size, int plate, const QByteArray &data, int zipped,
                      int vp = 0, int i1 = 0);
    QStringList logLines() const;

    TempAppFolder m_app;
    std::unique_ptr<TempServerDatabase> m_server; // the tables on the test run's server
    QString m_data; // the data folder, or the server database's address
    storage::Connection m_db;
};

// n images of size cells whose cells hold (image + cell) mod 251.
QByteArray images(int n, int size);

} // namespace vt::test
