// A temporary application folder with an opened practice database.
#pragma once

#include "MessageBoxes.h"
#include "Program.h"
#include "Schema.h"
#include "TF_Data.h"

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
        m_data = openData(QStringLiteral("practice-test"));
        QSqlDatabase db = m_data->database();
        QString error;
        ASSERT_TRUE(createSchema(db, &error)) << error.toStdString();
        // The library's trial and norm tables, reduced to what the practice rows touch.
        exec("CREATE TABLE IF NOT EXISTS Posturo (ID_Acq INTEGER PRIMARY KEY, FK_NORM INTEGER)");
        exec("CREATE TABLE IF NOT EXISTS Norme (PK_NORME INTEGER PRIMARY KEY, NOM VARCHAR(30))");
    }

    void TearDown() override
    {
        m_data.reset();
        messages::reset();
    }

    std::unique_ptr<TF_Data> openData(const QString &connection)
    {
        auto data = std::make_unique<TF_Data>(m_app.file(QStringLiteral("DATA")), connection);
        QString error;
        EXPECT_TRUE(data->open(&error)) << error.toStdString();
        return data;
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
    std::unique_ptr<TF_Data> m_data;
};

} // namespace practice::test
