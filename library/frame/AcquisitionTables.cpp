/*
 * Runs the SQL behind the acquisition tables over two connections: m_main for the data folder's
 * database and m_step for the temporary step file. Data flows from a row struct through bound
 * values into one statement, and back through a lookup that fills a struct or answers nullopt when
 * no row matches. Inserts, and updates that carry a data blob, are read back after their commit
 * and compared with what was sent. open must succeed before openPosturo, which only sets a flag on
 * the same connection, while the step file is opened independently. Lookups on m_main answer
 * nullopt while their table is not open, whereas step calls and Posturo writes throw.
 */
#include "AcquisitionTables.h"

#include "LibrarySchema.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <limits>
#include <utility>

namespace vt {

using storage::Connection;
using storage::StorageError;
using storage::Transaction;

namespace {

// 16-bit fields keep their range: a value that does not fit is refused rather than
// stored wrapped around.
QVariant int16Value(int32_t value, const char *field)
{
    // Both limits are accepted: 32767 and -32768 pass, 32768 throws. The field name goes into the
    // message because one insert may check several values.
    if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max())
        throw StorageError(std::string(field) + " out of the 16-bit range: "
                           + std::to_string(value));
    // The value stays a 32-bit integer in the QVariant; only its range was checked.
    return value;
}

// Cuts text to the declared width of its column, so long text is shortened where an oversized
// number would be refused. With a column size of 6, an 8-character text keeps its first 6
// characters.
QString textField(const QString &text, const storage::TableDef &table, const char *field)
{
    const storage::ColumnDef *c = table.column(QString::fromLatin1(field));
    // A column that is not in the definition, or has no positive size, leaves the text whole.
    return c && c->size > 0 ? text.left(c->size) : text;
}

// Callers use this while their transaction is still open, so an insert that yields no identifier
// throws before the commit is reached.
int32_t insertedId(const QSqlQuery &q, const char *table)
{
    const QVariant id = q.lastInsertId();
    if (!id.isValid())
        throw StorageError(std::string("no identifier returned by the insert into ") + table);
    return id.toInt();
}

// Prepares, binds and executes one statement, and returns the query positioned before its first
// row, so a reader must call next() before value(). Values are bound by position: their order in
// the list must follow the question marks in the SQL.
QSqlQuery run(const Connection &c, const QString &sql, const QVariantList &values)
{
    QSqlQuery q(c.db());
    // Forward-only mode has to be set before the statement runs. The readers here step through a
    // result once and never go back, so rows need not be cached.
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        storage::throwStatementError(c.db(), sql, q.lastError());
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        storage::throwStatementError(c.db(), sql, q.lastError());
    return q;
}

// One short transaction around one write by key; true when it touched the row.
bool post(const Connection &c, const QString &sql, const QVariantList &values)
{
    Transaction tx(c);
    const QSqlQuery q = run(c, sql, values);
    // Zero rows means the key was not found. Qt gives -1 when the driver cannot tell the count,
    // which also reads as not touched.
    const bool touched = q.numRowsAffected() > 0;
    tx.commit();
    return touched;
}

// Reads a row just written back by its key and compares the given columns with what was
// written: a write is reported only when the row holds it. A damaged file can accept an
// insert that no read finds again, and a trial reported as stored must exist.
void verifyRow(const Connection &c, const char *table, int32_t id,
               const std::vector<std::pair<const char *, QVariant>> &written)
{
    // The column names are joined into the SELECT in the order of the written list, so result
    // field i belongs to written[i]. Table and column names cannot be bound as values, so they are
    // inserted as text and must come from constants in the code.
    QStringList columns;
    for (const auto &[column, value] : written)
        columns << QString::fromLatin1(column);
    QSqlQuery q = run(c,
                      QStringLiteral("SELECT %1 FROM %2 WHERE ID_Acq = ?")
                          .arg(columns.join(QStringLiteral(", ")), QString::fromLatin1(table)),
                      {id});
    // Callers have already committed at this point, so the exception reports a row that cannot be
    // confirmed; it does not undo the write.
    if (!q.next())
        throw StorageError(std::string("row ") + std::to_string(id) + " of " + table
                           + " not found after it was written");
    for (int i = 0; i < int(written.size()); ++i) {
        const QVariant &expected = written[size_t(i)].second;
        const QVariant stored = q.value(i);
        // The type of the expected value picks the comparison, because a driver may return a
        // number in another type than the one bound. Blobs compare byte for byte, doubles exactly,
        // and the rest as 64-bit integers, so a text column would need a branch of its own before
        // it could be checked here.
        const bool same = expected.typeId() == QMetaType::QByteArray
                              ? stored.toByteArray() == expected.toByteArray()
                          : expected.typeId() == QMetaType::Double
                              ? stored.toDouble() == expected.toDouble()
                              : stored.toLongLong() == expected.toLongLong();
        if (!same)
            throw StorageError(std::string("row ") + std::to_string(id) + " of " + table
                               + ": " + written[size_t(i)].first
                               + " differs from what was written");
    }
}

// Reads fields by name, so the column order of Data does not matter. A NULL field, or a name the
// result does not hold, converts to 0 or an empty blob and raises no error.
DataRow dataRowFrom(const QSqlQuery &q)
{
    DataRow r;
    r.id = q.value(QStringLiteral("ID_Acq")).toInt();
    r.kind = static_cast<int16_t>(q.value(QStringLiteral("TypeAcq")).toInt());
    r.imageCount = q.value(QStringLiteral("NbImages")).toInt();
    r.imageSize = q.value(QStringLiteral("DimImage")).toInt();
    r.plateType = q.value(QStringLiteral("ID_Pla")).toInt();
    r.data = q.value(QStringLiteral("Data")).toByteArray();
    r.weight = q.value(QStringLiteral("Poids")).toDouble();
    r.frequencyHz = q.value(QStringLiteral("Frequence")).toInt();
    r.vp = q.value(QStringLiteral("VP")).toInt();
    // Array index i holds column I(i + 1): phaseTimes[0] is I1 and phaseTimes[7] is I8.
    for (int i = 0; i < 8; ++i)
        r.phaseTimes[size_t(i)] = q.value(QStringLiteral("I%1").arg(i + 1)).toInt();
    r.zipped = q.value(QStringLiteral("zipped")).toInt();
    return r;
}

// Both plate lookups must select their seven columns in the order read here, since a changed order
// would silently swap values such as columns and rows.
PlateDescription plateFrom(const QSqlQuery &q)
{
    // The plate table is read by position: its fields 3 to 7 may carry other names in
    // tables copied from older installations.
    PlateDescription p;
    p.typeNumber = q.value(0).toInt();
    p.name = q.value(1).toString().left(20);
    p.isoParam = static_cast<uint8_t>(q.value(2).toInt());
    p.columns = static_cast<int16_t>(q.value(3).toInt());
    p.rows = static_cast<int16_t>(q.value(4).toInt());
    p.cellWidthMm = q.value(5).toFloat();
    p.cellHeightMm = q.value(6).toFloat();
    // The image size is not stored in the plate row but derived from it. It needs 32 bits: 200
    // columns x 200 rows give 40000, beyond a 16-bit field.
    p.imageSize = int32_t(p.columns) * int32_t(p.rows);
    return p;
}

} // namespace

AcquisitionTables::~AcquisitionTables()
{
    // Closing order: Posturo, Data, Plates, RefValue (main file), TmpStep (its own file),
    // Norme; the main file stays open until Norme is closed.
    m_posturoOpen = false;
    m_step.close();
    m_main.close();
}

void AcquisitionTables::open(const QString &folder)
{
    QString error;
    const QString path = storage::databaseFile(folder);
    {
        // A database of a newer program is left untouched: its rows may need columns or
        // rules this library does not know. Read before the writing open, which alone may
        // switch the file's journal.
        storage::Connection reader;
        // A file that cannot be opened for reading is not reported here; the writing open below
        // meets the same path and supplies the error text. The reader goes out of scope before
        // that open.
        if (reader.openReadOnly(path, nullptr)) {
            const auto stored = storage::storedSchemaVersion(reader);
            // Only a strictly greater version is refused. An equal or older one, or a database
            // without a stored version, goes on to the writing open.
            if (stored && storage::versionX10(*stored) > storage::kSchemaVersionX10)
                throw StorageError(storage::newerSchemaText(reader, *stored).toStdString());
        }
    }
    if (!m_main.open(path, false, &error))
        throw StorageError(error.toStdString());
    for (const char *table : {"Plates", "Data", "RefValue", "Norme"}) {
        if (!m_main.tableExists(QString::fromLatin1(table))) {
            // Closing before the throw keeps isOpen() false after a failed open, so later lookups
            // answer nullopt and do not query an incomplete database.
            m_main.close();
            throw StorageError(std::string("table ") + table + " missing in "
                               + folder.toStdString());
        }
    }
}

void AcquisitionTables::openPosturo()
{
    if (!m_main.isOpen() || !m_main.tableExists(QStringLiteral("Posturo")))
        throw StorageError("table Posturo missing");
    // Posturo lives in the main database, so no second connection is opened. The flag alone
    // decides whether the Posturo methods may work.
    m_posturoOpen = true;
}

// Works on m_step only and does not need the main database. The table must exist before it can be
// emptied, so the create statements are committed first; emptying then removes the rows left by an
// earlier session.
void AcquisitionTables::openStepTable(const QString &dataFolder)
{
    QString error;
    const QString path = QDir(dataFolder).filePath(QLatin1String(storage::kStepDatabaseFileName));
    if (!m_step.open(path, true, &error, true))
        throw StorageError(error.toStdString());
    const storage::SqlDialect dialect = m_step.dialect();
    Transaction tx(m_step);
    for (const QString &sql : storage::createStatements(storage::tmpStepTable(), dialect))
        m_step.exec(sql);
    tx.commit();
    emptyStepTable();
}

void AcquisitionTables::requirePosturo() const
{
    if (!m_posturoOpen)
        throw StorageError("table Posturo is not open");
}

void AcquisitionTables::requireStep() const
{
    if (!m_step.isOpen())
        throw StorageError("table TmpStep is not open");
}

std::optional<DataRow> AcquisitionTables::findData(int32_t id) const
{
    if (!m_main.isOpen())
        return std::nullopt;
    // The WHERE clause names a single key, so only the first row of the result is read.
    QSqlQuery q = run(m_main, QStringLiteral("SELECT * FROM Data WHERE ID_Acq = ?"), {id});
    if (!q.next())
        return std::nullopt;
    return dataRowFrom(q);
}

// Appends a row and returns its generated key; row.id and row.phaseTimes are ignored, and I1 to I8
// start at 0. Out-of-range 16-bit values throw before the INSERT runs.
int32_t AcquisitionTables::insertData(const DataRow &row)
{
    Transaction tx(m_main);
    const QSqlQuery q = run(
        m_main,
        QStringLiteral("INSERT INTO Data (TypeAcq, NbImages, DimImage, ID_Pla, Data, Poids, "
                       "Frequence, VP, I1, I2, I3, I4, I5, I6, I7, I8, zipped) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, ?)"),
        {int16Value(row.kind, "TypeAcq"), int16Value(row.imageCount, "NbImages"),
         int16Value(row.imageSize, "DimImage"), row.plateType, row.data, row.weight,
         int16Value(row.frequencyHz, "Frequence"), row.vp, row.zipped});
    const int32_t id = insertedId(q, "Data");
    tx.commit();
    // Checked after the commit so that the stored row is read, not the pending one. Weight, plate
    // type and VP are not compared.
    verifyRow(m_main, "Data", id,
              {{"TypeAcq", row.kind}, {"NbImages", row.imageCount}, {"DimImage", row.imageSize},
               {"Frequence", row.frequencyHz}, {"zipped", row.zipped}, {"Data", row.data}});
    return id;
}

// Rewrites the row whose key is row.id. The zipped flag, VP and the phase times are not in the
// statement, so row.data must be in the same compressed or raw form that the stored flag
// announces.
bool AcquisitionTables::updateData(const DataRow &row)
{
    const bool touched = post(m_main,
                QStringLiteral("UPDATE Data SET TypeAcq = ?, NbImages = ?, DimImage = ?, "
                               "Poids = ?, ID_Pla = ?, Data = ?, Frequence = ? "
                               "WHERE ID_Acq = ?"),
                {int16Value(row.kind, "TypeAcq"), int16Value(row.imageCount, "NbImages"),
                 int16Value(row.imageSize, "DimImage"), row.weight, row.plateType, row.data,
                 int16Value(row.frequencyHz, "Frequence"), row.id});
    // A missing row is an ordinary false result; checking it would turn that into an exception.
    if (touched)
        verifyRow(m_main, "Data", row.id,
                  {{"NbImages", row.imageCount}, {"DimImage", row.imageSize},
                   {"Data", row.data}});
    return touched;
}

bool AcquisitionTables::deleteData(int32_t id)
{
    return post(m_main, QStringLiteral("DELETE FROM Data WHERE ID_Acq = ?"), {id});
}

bool AcquisitionTables::writePhaseTimes(int32_t id, const std::array<int32_t, 8> &times)
{
    QVariantList values;
    for (int32_t t : times)
        values << t;
    // The key is added last because its question mark follows the eight times in the statement.
    values << id;
    return post(m_main,
                QStringLiteral("UPDATE Data SET I1 = ?, I2 = ?, I3 = ?, I4 = ?, I5 = ?, "
                               "I6 = ?, I7 = ?, I8 = ? WHERE ID_Acq = ?"),
                values);
}

// I1 is also the column of the first phase time, so this mark and writePhaseTimes overwrite each
// other's value.
bool AcquisitionTables::markCorrected(int32_t id)
{
    return post(m_main, QStringLiteral("UPDATE Data SET I1 = 1 WHERE ID_Acq = ?"), {id});
}

std::optional<PosturoRow> AcquisitionTables::findPosturo(int32_t id) const
{
    // A closed Posturo reads like a missing row here, unlike in the insert, update and delete,
    // which throw.
    if (!m_posturoOpen)
        return std::nullopt;
    QSqlQuery q = run(m_main, QStringLiteral("SELECT * FROM Posturo WHERE ID_Acq = ?"), {id});
    if (!q.next())
        return std::nullopt;
    PosturoRow r;
    r.id = q.value(QStringLiteral("ID_Acq")).toInt();
    r.kind = q.value(QStringLiteral("TypeAcq")).toInt();
    r.codeType = q.value(QStringLiteral("CodeType")).toString();
    r.durationMs = q.value(QStringLiteral("Duree")).toInt();
    r.frequencyHz = q.value(QStringLiteral("Frequence")).toInt();
    r.patientType = q.value(QStringLiteral("TypePatient")).toInt();
    r.situation = q.value(QStringLiteral("Situation")).toString();
    r.data = q.value(QStringLiteral("Data")).toByteArray();
    r.shoeSize = q.value(QStringLiteral("Pointure")).toString();
    r.heightCm = q.value(QStringLiteral("Taille")).toString();
    r.normKey = q.value(QStringLiteral("FK_Norm")).toInt();
    r.stimulusKey = q.value(QStringLiteral("FK_Stimu")).toInt();
    return r;
}

// Stores a recording under a generated key and ignores row.id, row.normKey and row.stimulusKey.
// Texts are cut to their column widths, while a frequency or patient type outside 16 bits is
// refused.
int32_t AcquisitionTables::insertPosturo(const PosturoRow &row)
{
    requirePosturo();
    // The definition is built on the first call and reused; it only supplies the column widths to
    // textField.
    static const storage::TableDef table = storage::posturoTable();
    Transaction tx(m_main);
    // ID_Pla is always 0; FK_Norm and FK_Stimu are the clinical program's to write.
    const QSqlQuery q = run(
        m_main,
        QStringLiteral("INSERT INTO Posturo (TypeAcq, ID_Pla, CodeType, Duree, Frequence, "
                       "TypePatient, Situation, Data, Pointure, Taille) "
                       "VALUES (?, 0, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {row.kind, textField(row.codeType, table, "CodeType"), row.durationMs,
         int16Value(row.frequencyHz, "Frequence"), int16Value(row.patientType, "TypePatient"),
         textField(row.situation, table, "Situation"), row.data,
         textField(row.shoeSize, table, "Pointure"), textField(row.heightCm, table, "Taille")});
    const int32_t id = insertedId(q, "Posturo");
    tx.commit();
    verifyRow(m_main, "Posturo", id,
              {{"TypeAcq", row.kind}, {"Duree", row.durationMs},
               {"Frequence", row.frequencyHz}, {"Data", row.data}});
    return id;
}

// Samples and duration change in one statement, so a reader cannot find new samples beside the old
// duration. The other fields of the recording stay as they are.
bool AcquisitionTables::updatePosturoData(int32_t id, const QByteArray &data, int32_t durationMs)
{
    requirePosturo();
    const bool touched = post(
        m_main, QStringLiteral("UPDATE Posturo SET Data = ?, Duree = ? WHERE ID_Acq = ?"),
        {data, durationMs, id});
    if (touched)
        verifyRow(m_main, "Posturo", id, {{"Duree", durationMs}, {"Data", data}});
    return touched;
}

bool AcquisitionTables::deletePosturo(int32_t id)
{
    requirePosturo();
    return post(m_main, QStringLiteral("DELETE FROM Posturo WHERE ID_Acq = ?"), {id});
}

std::optional<PlateDescription> AcquisitionTables::findPlate(int32_t typeNumber) const
{
    if (!m_main.isOpen())
        return std::nullopt;
    QSqlQuery q = run(m_main,
                      QStringLiteral("SELECT ID_Pla, Name, IsoParam, NbCol, NbRow, CellWidth, "
                                     "CellHeight FROM Plates WHERE ID_Pla = ?"),
                      {typeNumber});
    if (!q.next())
        return std::nullopt;
    return plateFrom(q);
}

// The argument is cut to 20 characters, the same length plateFrom keeps of a stored name. Without
// an ORDER BY, the plate returned is unspecified if several names match.
std::optional<PlateDescription> AcquisitionTables::findPlateByName(const QString &name) const
{
    if (!m_main.isOpen())
        return std::nullopt;
    QSqlQuery q = run(m_main,
                      QStringLiteral("SELECT ID_Pla, Name, IsoParam, NbCol, NbRow, CellWidth, "
                                     "CellHeight FROM Plates WHERE upper(Name) = upper(?)"),
                      {name.left(20)});
    if (!q.next())
        return std::nullopt;
    return plateFrom(q);
}

std::optional<NormCentre> AcquisitionTables::findNorm(int32_t key) const
{
    if (!m_main.isOpen())
        return std::nullopt;
    QSqlQuery q = run(m_main,
                      QStringLiteral("SELECT PK_NORME, XMoy_Min, XMoy_Max, YMoy_Min, YMoy_Max "
                                     "FROM Norme WHERE PK_NORME = ?"),
                      {key});
    if (!q.next())
        return std::nullopt;
    return NormCentre{q.value(0).toInt(), q.value(1).toDouble(), q.value(2).toDouble(),
                      q.value(3).toDouble(), q.value(4).toDouble()};
}

// Adds a step to the temporary file and returns its generated key; row.id is ignored. The image
// count and foot must fit 16 bits or nothing is inserted.
int32_t AcquisitionTables::insertStep(const StepRow &row)
{
    requireStep();
    Transaction tx(m_step);
    const QSqlQuery q = run(m_step,
                            QStringLiteral("INSERT INTO TmpStep (NbImages, Pied, Data) "
                                           "VALUES (?, ?, ?)"),
                            {int16Value(row.imageCount, "NbImages"),
                             int16Value(row.foot, "Pied"), row.data});
    const int32_t id = insertedId(q, "TmpStep");
    tx.commit();
    verifyRow(m_step, "TmpStep", id,
              {{"NbImages", row.imageCount}, {"Pied", row.foot}, {"Data", row.data}});
    return id;
}

std::optional<StepRow> AcquisitionTables::findStep(int32_t id) const
{
    requireStep();
    QSqlQuery q = run(m_step,
                      QStringLiteral("SELECT ID_Acq, NbImages, Pied, Data FROM TmpStep "
                                     "WHERE ID_Acq = ?"),
                      {id});
    if (!q.next())
        return std::nullopt;
    return StepRow{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(),
                   q.value(3).toByteArray()};
}

// Gives the keys in ascending order, or an empty list when no step is stored. Keys may have gaps
// after deleteStep, so they must not be used as positions.
std::vector<int32_t> AcquisitionTables::stepIds() const
{
    requireStep();
    QSqlQuery q = run(m_step, QStringLiteral("SELECT ID_Acq FROM TmpStep ORDER BY ID_Acq"), {});
    std::vector<int32_t> ids;
    while (q.next())
        ids.push_back(q.value(0).toInt());
    return ids;
}

bool AcquisitionTables::setStepFoot(int32_t id, int32_t foot)
{
    requireStep();
    return post(m_step, QStringLiteral("UPDATE TmpStep SET Pied = ? WHERE ID_Acq = ?"),
                {int16Value(foot, "Pied"), id});
}

bool AcquisitionTables::deleteStep(int32_t id)
{
    requireStep();
    return post(m_step, QStringLiteral("DELETE FROM TmpStep WHERE ID_Acq = ?"), {id});
}

// The statements come from the connection's dialect because emptying a table differs between
// databases. They share one transaction, so they take effect together.
void AcquisitionTables::emptyStepTable()
{
    requireStep();
    Transaction tx(m_step);
    for (const QString &sql : m_step.dialect().emptyTableStatements(QStringLiteral("TmpStep")))
        m_step.exec(sql);
    tx.commit();
}

} // namespace vt
