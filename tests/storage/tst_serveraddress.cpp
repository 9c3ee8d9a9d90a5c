// Server addresses in aliases: the forms an alias may take, passwords kept out of
// aliases.ini, and the per-user credentials file refused when others may read it.
#include "AliasRegistry.h"
#include "ServerAddress.h"
#include "TestSupport.h"

#include <QFile>

#include <sys/stat.h>

namespace {

using vt::storage::parseServerAddress;

struct AddressCase
{
    const char *text;
    bool valid;
    const char *host;
    int port;
    const char *database;
    const char *user;
    bool socket;
};

TEST(ServerAddress, Forms)
{
    const AddressCase cases[] = {
        {"postgresql://db.lan/equorix", true, "db.lan", 5432, "equorix", "", false},
        {"postgresql://kine@db.lan:6543/equorix", true, "db.lan", 6543, "equorix", "kine", false},
        {"postgres://db.lan/equorix", true, "db.lan", 5432, "equorix", "", false},
        {"postgresql:///equorix?host=/run/pg", true, "/run/pg", 5432, "equorix", "", true},
        {"postgresql://kine:secret@db.lan/equorix", false, "", 0, "", "", false},
        {"postgresql://db.lan/", false, "", 0, "", "", false},
        {"postgresql:///equorix", false, "", 0, "", "", false},
        {"postgresql:///equorix?host=relative", false, "", 0, "", "", false},
        {"postgresql://db.lan/equorix?sslmode=disable", false, "", 0, "", "", false},
        {"/srv/equorix/DATA", false, "", 0, "", "", false},
    };
    for (const AddressCase &c : cases) {
        SCOPED_TRACE(c.text);
        QString error;
        const auto a = parseServerAddress(QString::fromLatin1(c.text), &error);
        ASSERT_EQ(a.has_value(), c.valid) << error.toStdString();
        if (!c.valid) {
            EXPECT_FALSE(error.isEmpty());
            continue;
        }
        EXPECT_EQ(a->host, c.host);
        EXPECT_EQ(a->port, c.port);
        EXPECT_EQ(a->database, c.database);
        EXPECT_EQ(a->user, c.user);
        EXPECT_EQ(a->socket, c.socket);
        // The address as written again reads back the same.
        const auto again = parseServerAddress(a->text(), nullptr);
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ(again->text(), a->text());
    }
}

TEST(ServerAddress, AliasKeepsTheAddressAndRefusesAPassword)
{
    vt::test::TempAppFolder app;
    vt::storage::AliasRegistry aliases(app.path());
    ASSERT_TRUE(aliases.setFolder("EQUORIX", "postgresql:///equorix?host=/run/pg"));
    EXPECT_EQ(aliases.folder("equorix").value_or(QString()),
              "postgresql:///equorix?host=/run/pg");
    EXPECT_FALSE(aliases.setFolder("EQUORIX", "postgresql://kine:secret@db.lan/equorix"));
    EXPECT_FALSE(vt::test::readFile(aliases.filePath()).contains("secret"));
}

class Credentials : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previous = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", m_app.path().toUtf8());
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", m_previous); }

    QString writeFile(const QByteArray &content, mode_t mode)
    {
        const QString path = m_app.write("equorix/pgpass", content);
        ::chmod(QFile::encodeName(path).constData(), mode);
        return path;
    }

    vt::test::TempAppFolder m_app;
    QByteArray m_previous;
};

TEST_F(Credentials, EntriesMatchHostPortDatabaseAndUser)
{
    EXPECT_EQ(vt::storage::credentialsFile(), m_app.file("equorix/pgpass"));
    writeFile("# host:port:database:user:password\n"
              "db.lan:5432:other:kine:wrong\n"
              "db.lan:*:equorix:kine:pa\\:ss\n"
              "*:*:*:*:fallback\n",
              0600);
    struct Case
    {
        const char *address;
        const char *user;
        const char *password;
    };
    const Case cases[] = {
        {"postgresql://db.lan/equorix", "kine", "pa:ss"},
        {"postgresql://kine@db.lan:6000/equorix", "kine", "pa:ss"},
        {"postgresql://other@db.lan/equorix", "other", "fallback"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.address);
        QString error;
        const auto a = parseServerAddress(QString::fromLatin1(c.address), nullptr);
        ASSERT_TRUE(a.has_value());
        const auto found = vt::storage::credentialsFor(*a, &error);
        ASSERT_TRUE(found.has_value()) << error.toStdString();
        EXPECT_EQ(found->user, c.user);
        EXPECT_EQ(found->password, c.password);
    }
}

TEST_F(Credentials, FileReadableByOthersIsRefused)
{
    const auto a = parseServerAddress("postgresql://db.lan/equorix", nullptr);
    ASSERT_TRUE(a.has_value());
    for (const mode_t mode : {mode_t(0640), mode_t(0604), mode_t(0660)}) {
        writeFile("*:*:*:kine:secret\n", mode);
        QString error;
        EXPECT_FALSE(vt::storage::credentialsFor(*a, &error).has_value()) << mode;
        EXPECT_TRUE(error.contains("pgpass")) << error.toStdString();
        EXPECT_FALSE(error.contains("secret"));
    }
    // No file: the system user, no password.
    QFile::remove(m_app.file("equorix/pgpass"));
    const auto none = vt::storage::credentialsFor(*a, nullptr);
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->password.isEmpty());
}

} // namespace
