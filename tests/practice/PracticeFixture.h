// A temporary application folder with an opened practice database, made as
// `equorix-db init` makes it.
#pragma once

#include "MessageBoxes.h"
#include "Program.h"
#include "Schema.h"
#include "TF_Data.h"

#include "Database.h"
#include "InitialRows.h"
#include "LibrarySchema.h"
#include "SchemaRegistry.h"
#include "TestSupport.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <memory>

namespace practice::test {

class PracticeFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setProgram(Program::Equora);
        messages::reset();
        QDir(m_app.path()).mkpath(QStringLiteral("DATA"));
        if (!vt::test::testServer().isEmpty()) {
            m_server = std::make_unique<vt::test::TempServerDatabase>();
            ASSERT_FALSE(m_server->address().isEmpty()) << m_server->error().toStdString();
        }
        ASSERT_NO_FATAL_FAILURE(initDataFolder());
        // The tests fill the reference lists they need themselves.
        vt::storage::Connection c = connect();
        c.exec(QStringLiteral("DELETE FROM Prof"));
        c.exec(QStringLiteral("DELETE FROM Ville"));
        m_data = openData(QStringLiteral("practice-test"));
    }

    // The modules the database tool applies: the library's tables and the practice
    // module's.
    static vt::storage::SchemaRegistry modules()
    {
        vt::storage::SchemaRegistry registry;
        registry.add(vt::storage::librarySchema());
        registry.add(practiceSchema());
        return registry;
    }

    // Where the tables are: the data folder, or the test run's server database.
    QString location() const
    {
        return m_server ? m_server->address() : m_app.file(QStringLiteral("DATA"));
    }

    // A second connection to the data folder's database.
    vt::storage::Connection connect()
    {
        vt::storage::Connection c;
        QString error;
        EXPECT_TRUE(c.open(vt::storage::databaseFile(location()), true, &error))
            << error.toStdString();
        return c;
    }

    // What `equorix-db init` does: every table of the registry, then the initial rows.
    void initDataFolder()
    {
        const vt::storage::Connection c = connect();
        const vt::storage::SchemaRegistry registry = modules();
        QString error;
        ASSERT_TRUE(vt::storage::applySchema(c, registry, &error)) << error.toStdString();
        ASSERT_GE(vt::storage::loadInitialRows(c, registry, &error), 0) << error.toStdString();
    }

    void TearDown() override
    {
        m_data.reset();
        messages::reset();
    }

    std::unique_ptr<TF_Data> openData(const QString &connection)
    {
        auto data = std::make_unique<TF_Data>(location(), connection);
        QString error;
        EXPECT_TRUE(data->open(&error)) << error.toStdString();
        return data;
    }

    // A trigger named name on table, firing at `when` ("BEFORE DELETE"...) for the rows
    // where condition holds (on OLD or NEW; empty: every row): the statement fails with
    // message, or, with an empty message, the row is dropped without a word. Written in
    // the dialect of the engine under test.
    void addTrigger(const QString &name, const QString &when, const QString &table,
                    const QString &condition, const QString &message)
    {
        const vt::storage::Connection c = connect();
        if (m_server) {
            const QString body = message.isEmpty()
                                     ? QStringLiteral("RETURN NULL;")
                                     : QStringLiteral("RAISE EXCEPTION '%1';").arg(message);
            c.exec(QStringLiteral("CREATE FUNCTION %1_fn() RETURNS trigger AS $$ BEGIN %2 END "
                                  "$$ LANGUAGE plpgsql")
                       .arg(name, body));
            c.exec(QStringLiteral("CREATE TRIGGER %1 %2 ON %3 FOR EACH ROW %4 "
                                  "EXECUTE FUNCTION %1_fn()")
                       .arg(name, when, table,
                            condition.isEmpty() ? QString()
                                                : QStringLiteral("WHEN (%1)").arg(condition)));
            return;
        }
        const QString raise = message.isEmpty()
                                  ? QStringLiteral("RAISE(IGNORE)")
                                  : QStringLiteral("RAISE(ABORT, '%1')").arg(message);
        c.exec(QStringLiteral("CREATE TRIGGER %1 %2 ON %3 %4 BEGIN SELECT %5; END")
                   .arg(name, when, table,
                        condition.isEmpty() ? QString()
                                            : QStringLiteral("WHEN %1").arg(condition),
                        raise));
    }

    // Number of indexes named name (1 or 0), on either engine.
    int indexCount(const QString &name)
    {
        const vt::storage::Connection c = connect();
        const QString sql =
            m_server ? QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE "
                                      "schemaname = current_schema() AND indexname = lower(?)")
                     : QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' "
                                      "AND name = ?");
        return c.scalar(sql, {name})->toInt();
    }

    QSqlQuery exec(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery query(m_data->database());
        EXPECT_TRUE(query.prepare(sql)) << query.lastError().text().toStdString();
        for (int i = 0; i < values.size(); ++i)
            query.bindValue(i, values.at(i));
        EXPECT_TRUE(query.exec()) << sql.toStdString() << ": "
                                  << query.lastError().text().toStdString();
        return query;
    }
    QSqlQuery exec(const char *sql, const QVariantList &values = {})
    {
        return exec(QString::fromUtf8(sql), values);
    }

    int insert(const char *sql, const QVariantList &values)
    {
        return exec(sql, values).lastInsertId().toInt();
    }

    int count(const char *sql, const QVariantList &values = {})
    {
        QSqlQuery query = exec(sql, values);
        return query.next() ? query.value(0).toInt() : -1;
    }

    int addPatient(const QString &nom, int fkUse = 1, int fkPro = 0)
    {
        return insert("INSERT INTO Patient (NOM, PRENOM, BIRTHDT, FK_USE, FK_PRO, POINTURE, "
                      "TAILLE) VALUES (?, 'Jean', '1970-01-01', ?, ?, '42,0', '175')",
                      {nom, fkUse, fkPro});
    }

    vt::test::TempAppFolder m_app;
    std::unique_ptr<vt::test::TempServerDatabase> m_server; // the tables on the run's server
    std::unique_ptr<TF_Data> m_data;
};

} // namespace practice::test
