// The database tool: init creates every table with its initial rows, again without
// duplicates; check finds a missing table; info lists the tables.
#include "Database.h"
#include "TestSupport.h"

#include <QProcess>

namespace {

struct ToolRun
{
    int status;
    QString output;
};

ToolRun tool(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(VT_BIN_DIR "/equorix-db"), args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
}

TEST(EquorixDb, InitCheckInfo)
{
    vt::test::TempAppFolder app;
    const QString folder = app.file("clinic");

    ToolRun r = tool({"init", folder, "--alias", "EQUORIX"});
    ASSERT_EQ(r.status, 0) << r.output.toStdString();
    EXPECT_TRUE(r.output.contains("schema 2.5")) << r.output.toStdString();
    EXPECT_FALSE(r.output.contains(" 0 initial rows")) << r.output.toStdString();
    EXPECT_TRUE(vt::test::readFile(app.file("aliases.ini")).contains("EQUORIX="));
    r = tool({"init", folder});
    ASSERT_EQ(r.status, 0);
    EXPECT_TRUE(r.output.contains(" 0 initial rows")) << r.output.toStdString();

    vt::storage::Connection c;
    ASSERT_TRUE(c.open(vt::storage::databaseFile(folder), false, nullptr));
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM Plates")->toInt(), 14);
    EXPECT_EQ(c.scalar("SELECT Name FROM Plates WHERE ID_Pla = 12")->toString(), "STRIDEX");
    EXPECT_EQ(c.scalar("SELECT NbCol * NbRow FROM Plates WHERE ID_Pla = 7")->toInt(), 48 * 48);
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM RefValue WHERE Type = 0")->toInt(), 1);
    EXPECT_DOUBLE_EQ(c.scalar("SELECT Version FROM Version WHERE NomTable = 'Data'")->toDouble(),
                     2.5);

    r = tool({"info", folder});
    ASSERT_EQ(r.status, 0);
    EXPECT_TRUE(r.output.contains("Plates")) << r.output.toStdString();
    EXPECT_TRUE(r.output.contains("version  : 2.5")) << r.output.toStdString();

    EXPECT_EQ(tool({"check", folder}).status, 0);
    c.exec("DROP TABLE Norme");
    r = tool({"check", folder});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.output.contains("table Norme missing")) << r.output.toStdString();

    EXPECT_EQ(tool({"check", app.file("nothing")}).status, 1);
    EXPECT_EQ(tool({"frobnicate", folder}).status, 2);
}

} // namespace
