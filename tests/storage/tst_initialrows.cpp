// The initial-row loader: fields as the files write them (quotes, empty texts and NULLs,
// decimal commas, comments), refusal of a bad file without keeping any of its rows, and
// rows only for tables that are still empty.
#include "Database.h"
#include "InitialRows.h"
#include "SchemaRegistry.h"
#include "TestSupport.h"

#include <QSqlQuery>

namespace {

using vt::storage::ColumnType;
using vt::storage::Connection;

// Creates two small tables from a module description and runs the loader over CSV files that the
// test has just written. The loader finds a file by the name of its table, as Item.csv for Item,
// and returns the number of rows added, or -1 with a reason. Files must be in place before load()
// is called, and a table must be empty for its file to be read into it, so tests that load several
// times depend on what the previous load left behind.
vt::storage::SchemaModule testModule(const QString &folder)
{
    vt::storage::SchemaModule module;
    module.name = QStringLiteral("test");
    // Item has one column for each type whose text is read differently. Other is there for the
    // case of a table that already holds a row. The AutoKey columns do not appear in the files, so
    // the database numbers the rows.
    module.tables = {{QStringLiteral("Item"),
                      {{QStringLiteral("PK_ITEM"), ColumnType::AutoKey},
                       {QStringLiteral("Nom"), ColumnType::Text, 30},
                       {QStringLiteral("Nombre"), ColumnType::Int16},
                       {QStringLiteral("Ratio"), ColumnType::Real},
                       {QStringLiteral("Octets"), ColumnType::Blob}},
                      {},
                      {}},
                     {QStringLiteral("Other"),
                      {{QStringLiteral("PK_OTHER"), ColumnType::AutoKey},
                       {QStringLiteral("Nom"), ColumnType::Text, 30}},
                      {},
                      {}}};
    module.initialRowsFolder = folder;
    return module;
}

class InitialRows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        // A failed ASSERT in SetUp keeps the test body from running, so the tests can count on an
        // open database with both tables.
        ASSERT_TRUE(m_db.open(m_app.file(QStringLiteral("db/equorix.sqlite")), true, &error))
            << error.toStdString();
        vt::storage::SchemaRegistry registry;
        // The rows folder is only named at this point. No file is in it yet, and creating the
        // tables loads no rows.
        registry.add(testModule(rowsFolder()));
        ASSERT_TRUE(vt::storage::applySchema(m_db, registry, &error)) << error.toStdString();
    }

    QString rowsFolder() const { return m_app.file(QStringLiteral("rows")); }

    int load(QString *error = nullptr)
    {
        // Builds the same description again, as the registry of SetUp is gone by now. The tables
        // must match the ones created there.
        vt::storage::SchemaRegistry registry;
        registry.add(testModule(rowsFolder()));
        return vt::storage::loadInitialRows(m_db, registry, error);
    }

    int rows(const QString &table)
    {
        // A table name cannot be bound as a parameter, so it is joined to the text. Only fixed
        // names from the tests come here.
        return m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table)->toInt();
    }

    // Declared before m_db and therefore destroyed after it: the database is closed before its
    // folder goes away.
    vt::test::TempAppFolder m_app;
    Connection m_db;
};

TEST_F(InitialRows, FieldsAreReadAsTheFileWritesThem)
{
    struct Case
    {
        const char *line; // under the header "Nom;Nombre;Ratio;Octets"
        QVariantList expected;
    };
    // The semicolon as separator leaves the comma free for decimals, so 1,5 and 1.5 are the same
    // number. AAEC is base64 for the bytes 00 01 02. Blanks around a field are dropped but kept
    // inside quotes, an empty field is NULL while "" is an empty text, and a quote in the middle
    // of an unquoted field is an ordinary character.
    const Case cases[] = {
        {"Lyon;3;1,5;AAEC", {"Lyon", 3, 1.5, QByteArray::fromHex("000102")}},
        {"  Lyon  ; 3 ; 1.5 ;", {"Lyon", 3, 1.5, QVariant()}},
        {"\"a;b \"\"c\"\"\";;;", {"a;b \"c\"", QVariant(), QVariant(), QVariant()}},
        {"\"\";;;", {"", QVariant(), QVariant(), QVariant()}},
        {"\"  padded  \" ;;;", {"  padded  ", QVariant(), QVariant(), QVariant()}},
        {"Cabinet \"A\";;;", {"Cabinet \"A\"", QVariant(), QVariant(), QVariant()}},
    };
    for (const Case &c : cases) {
        // The row of the previous case has to go, or the loader would skip the table and return 0.
        m_db.exec(QStringLiteral("DELETE FROM Item"));
        // A comment, blank lines and both kinds of line end surround the one data line. None of
        // them may count as a row, hence the expected result of 1.
        m_app.write(QStringLiteral("rows/Item.csv"),
                    QByteArray("# a comment line\n\nNom;Nombre;Ratio;Octets\r\n") + c.line +
                        "\r\n\n");
        QString error;
        ASSERT_EQ(load(&error), 1) << c.line << ": " << error.toStdString();
        QSqlQuery q = m_db.query(QStringLiteral("SELECT Nom, Nombre, Ratio, Octets FROM Item"));
        ASSERT_TRUE(q.next());
        for (int i = 0; i < c.expected.size(); ++i) {
            const QVariant &want = c.expected[i];
            // NULL and an empty text both turn into an empty string, so only this comparison tells
            // them apart.
            EXPECT_EQ(q.value(i).isNull(), want.isNull()) << c.line << " field " << i;
            if (!want.isNull()) {
                // Compared as text, because the database may return a wider number type than the
                // one written in the table of cases.
                EXPECT_EQ(q.value(i).toString(), want.toString()) << c.line << " field " << i;
            }
        }
    }
}

TEST_F(InitialRows, ABadFileIsRefusedAndNothingOfItIsKept)
{
    struct Case
    {
        const char *content;
        const char *reason; // in the error text
    };
    const Case cases[] = {
        {"Nom;Nombre\nA;1\nB;2;3\n", "Item.csv:3 : 3 fields, 2 expected"},
        {"Nom;Couleur\nA;rouge\n", "Item.csv:1 : no column Couleur"},
        {"Nom;Nombre\nA;1\nB;deux\n", "Item.csv:3 : not a number: deux"},
        {"Nom\nA\n\"B\n", "Item.csv:3 : quote not closed"},
        {"Nom\n\"B\" x\n", "Item.csv:2 : text after a closing quote"},
        // A header that tries to reach the SQL text names no column of the table.
        {"Nom) VALUES ('x');--\nA\n", "no column Nom) VALUES"},
    };
    for (const Case &c : cases) {
        m_app.write(QStringLiteral("rows/Item.csv"), c.content);
        QString error;
        EXPECT_EQ(load(&error), -1) << c.content;
        // The error starts with the name of the module, which testModule sets to "test".
        EXPECT_TRUE(error.startsWith(QLatin1String("test : "))) << error.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
        // An empty table is also what the next case needs, because rows are loaded into nothing
        // else.
        EXPECT_EQ(rows(QStringLiteral("Item")), 0) << c.content;
    }
}

// Rows go only into empty tables, so loading again adds nothing; files of tables the
// module does not define are left alone.
TEST_F(InitialRows, OnlyEmptyTablesOfTheModuleGetRows)
{
    m_app.write(QStringLiteral("rows/Item.csv"), "Nom\nA\nB\n");
    m_app.write(QStringLiteral("rows/other.csv"), "Nom\nC\n");
    m_app.write(QStringLiteral("rows/Unknown.csv"), "Nom\nD\n");
    m_db.exec(QStringLiteral("INSERT INTO Other (Nom) VALUES ('kept')"));
    QString error;
    // Only A and B count: C or D would make it 3 or 4.
    EXPECT_EQ(load(&error), 2) << error.toStdString();
    EXPECT_EQ(load(&error), 0) << error.toStdString();
    EXPECT_EQ(rows(QStringLiteral("Item")), 2);
    // group_concat puts all names into one value, so a row added beside the first would show as a
    // longer text.
    EXPECT_EQ(m_db.scalar(QStringLiteral("SELECT group_concat(Nom) FROM Other"))->toString(),
              QStringLiteral("kept"));
    EXPECT_FALSE(m_db.tableExists(QStringLiteral("Unknown")));
}

} // namespace
