/*
 * Builds the database a storage test runs against and takes it down again. SetUp points the
 * library state at a temporary application folder, picks a local folder or a server database as
 * m_data, fills it through createDataFolder and registers the alias. Tests then start the library
 * with init, while db and insertRow reach the same data over a separate connection. TearDown
 * resets the shared library state, so one test's settings do not carry into the next.
 */
#include "StorageFixture.h"

#include "AcquisitionHooks.h"
#include "AliasRegistry.h"
#include "LibrarySchema.h"
#include "LibraryState.h"
#include "veltra.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace vt::test {

void createDataFolder(const QString &folder)
{
    storage::Connection c;
    QString error;
    ASSERT_TRUE(c.open(storage::databaseFile(folder), true, &error)) << error.toStdString();
    storage::SchemaRegistry registry;
    registry.add(storage::librarySchema());
    ASSERT_TRUE(storage::applySchema(c, registry, &error)) << error.toStdString();
    for (const FixturePlate &p : kFixturePlates) {
        c.exec(QStringLiteral("INSERT INTO Plates (ID_Pla, Name, IsoParam, NbCol, NbRow, "
                              "CellWidth, CellHeight) VALUES (?, ?, 4, ?, ?, 8.5, 8.5)"),
               {p.type, QString::fromLatin1(p.name), p.columns, p.rows});
    }
}

void StorageTest::SetUp()
{
    state().relocate(m_app.path());
    m_data = m_app.file(QStringLiteral("clinic"));
    if (!testServer().isEmpty()) {
        // The tables on the test run's server.
        m_server = std::make_unique<TempServerDatabase>();
        ASSERT_FALSE(m_server->address().isEmpty()) << m_server->error().toStdString();
        // Must precede createDataFolder and setFolder, which both take the final m_data.
        m_data = m_server->address();
    }
    createDataFolder(m_data);
    ASSERT_TRUE(storage::AliasRegistry(m_app.path()).setFolder(QStringLiteral("EQUORIX"), m_data));
}

void StorageTest::TearDown()
{
    // Set before VTExit, so the exit runs with the state marked idle whatever the test left there.
    state().acquisitionIdle = true;
    VTExit();
    acquisitionHooks() = {};
    state().options = {};
    state().acqui = TAcqui{};
    // Closed before the reset below destroys the server database object it may be connected to.
    m_db.close();
    m_server.reset();
}

int32_t StorageTest::init(int32_t options, const char *name)
{
    return VTInit(nullptr, nullptr, name, options);
}

const storage::Connection &StorageTest::db()
{
    // Opened on first use. EXPECT is used because ASSERT cannot return from a non-void function.
    if (!m_db.isOpen()) {
        QString error;
        EXPECT_TRUE(m_db.open(storage::databaseFile(m_data), false, &error)) << error.toStdString();
    }
    return m_db;
}

int32_t StorageTest::insertRow(int kind, int n, int size, int plate, const QByteArray &data,
                               int zipped, int vp, int i1)
{
    // Values bind by position, so zipped goes last, after vp and i1, unlike in the parameter list.
    QSqlQuery q = db().query(
        QStringLiteral("INSERT INTO Data (TypeAcq, NbImages, DimImage, ID_Pla, Data, Poids, "
                       "Frequence, VP, I1, I2, I3, I4, I5, I6, I7, I8, zipped) "
                       "VALUES (?, ?, ?, ?, ?, 70, 50, ?, ?, 0, 0, 0, 0, 0, 0, 0, ?)"),
        {kind, n, size, plate, data, vp, i1, zipped});
    return q.lastInsertId().toInt();
}

QStringList StorageTest::logLines() const
{
    const QString text = QString::fromUtf8(readFile(m_app.file(QStringLiteral("_veltra.log"))));
    return text.split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
}

QByteArray images(int n, int size)
{
    QByteArray b(qsizetype(n) * size, Qt::Uninitialized);
    // With size 2000, i = 4003 is cell 3 of image 2 and holds 5.
    for (qsizetype i = 0; i < b.size(); ++i)
        b[i] = static_cast<char>((i / size + i % size) % 251);
    return b;
}

} // namespace vt::test
