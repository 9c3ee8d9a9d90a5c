// Two programs on one database: connections that write and read at the same time never
// fail with "database is locked", and each sees the other's posts as soon as they return.
#include "Database.h"
#include "LibrarySchema.h"
#include "TestSupport.h"

#include <QSqlQuery>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using vt::storage::Connection;

QString createDatabase(const vt::test::TempAppFolder &app)
{
    const QString path = vt::storage::databaseFile(app.file("clinic"));
    Connection c;
    EXPECT_TRUE(c.open(path, true, nullptr));
    vt::storage::SchemaRegistry registry;
    registry.add(vt::storage::librarySchema());
    QString error;
    EXPECT_TRUE(vt::storage::applySchema(c, registry, &error)) << error.toStdString();
    return path;
}

TEST(SharedAccess, ConcurrentWritersAndReadersNeverSeeALockedDatabase)
{
    vt::test::TempAppFolder app;
    const QString path = createDatabase(app);
    constexpr int kRowsPerWriter = 150;
    const QByteArray blob(30000, 'x');
    std::atomic<int> failures{0};
    std::atomic<bool> writing{true};
    std::vector<std::string> errors(3);

    auto writer = [&](int index) {
        Connection c;
        if (!c.open(path, false, nullptr)) {
            ++failures;
            return;
        }
        try {
            for (int i = 0; i < kRowsPerWriter; ++i) {
                // Read, then write in the same transaction: the pattern that fails with
                // "database is locked" when the write lock is taken late.
                vt::storage::Transaction tx(c);
                const int before = c.scalar(QStringLiteral("SELECT COUNT(*) FROM Data"))->toInt();
                c.exec(QStringLiteral("INSERT INTO Data (TypeAcq, NbImages, DimImage, ID_Pla, "
                                      "Data, VP, zipped) VALUES (2, 1, 100, 7, ?, ?, 0)"),
                       {blob, before});
                tx.commit();
            }
        } catch (const std::exception &e) {
            errors[size_t(index)] = e.what();
            ++failures;
        }
    };
    auto reader = [&] {
        Connection c;
        if (!c.open(path, false, nullptr)) {
            ++failures;
            return;
        }
        try {
            int last = 0;
            while (writing) {
                const int now = c.scalar(QStringLiteral("SELECT COUNT(*) FROM Data"))->toInt();
                if (now < last)
                    ++failures;
                last = now;
                QSqlQuery q = c.query(QStringLiteral("SELECT Data FROM Data WHERE ID_Acq = ?"),
                                      {now});
                if (q.next() && q.value(0).toByteArray() != blob)
                    ++failures;
            }
        } catch (const std::exception &e) {
            errors[2] = e.what();
            ++failures;
        }
    };

    std::thread r(reader);
    std::thread w1(writer, 0);
    std::thread w2(writer, 1);
    w1.join();
    w2.join();
    writing = false;
    r.join();

    EXPECT_EQ(failures, 0) << errors[0] << errors[1] << errors[2];
    Connection c;
    ASSERT_TRUE(c.open(path, false, nullptr));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Data"))->toInt(), 2 * kRowsPerWriter);
    // Every post saw the rows committed before it: the counts read inside the
    // transactions are all different.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(DISTINCT VP) FROM Data"))->toInt(),
              2 * kRowsPerWriter);
}

TEST(SharedAccess, APostIsVisibleToTheOtherConnectionWhenItReturns)
{
    vt::test::TempAppFolder app;
    const QString path = createDatabase(app);
    Connection equora;
    Connection ludora;
    ASSERT_TRUE(equora.open(path, false, nullptr));
    ASSERT_TRUE(ludora.open(path, false, nullptr));
    EXPECT_EQ(equora.scalar(QStringLiteral("PRAGMA journal_mode"))->toString(), "wal");
    EXPECT_EQ(equora.scalar(QStringLiteral("PRAGMA synchronous"))->toInt(), 2) << "FULL";
    EXPECT_GE(equora.scalar(QStringLiteral("PRAGMA busy_timeout"))->toInt(), 1000);
    {
        vt::storage::Transaction tx(equora);
        equora.exec(QStringLiteral("INSERT INTO RefValue (Type, MinVal, MaxVal) VALUES (0, 1, 2)"));
        tx.commit();
    }
    EXPECT_EQ(ludora.scalar(QStringLiteral("SELECT COUNT(*) FROM RefValue"))->toInt(), 1);
    {
        // An abandoned transaction leaves nothing behind.
        vt::storage::Transaction tx(ludora);
        ludora.exec(QStringLiteral("INSERT INTO RefValue (Type, MinVal, MaxVal) VALUES (0, 3, 4)"));
    }
    EXPECT_EQ(equora.scalar(QStringLiteral("SELECT COUNT(*) FROM RefValue"))->toInt(), 1);
}

TEST(SharedAccess, ValuesAreBoundNeverSpliced)
{
    vt::test::TempAppFolder app;
    const QString path = createDatabase(app);
    Connection c;
    ASSERT_TRUE(c.open(path, false, nullptr));
    const QString hostile = QStringLiteral("x' OR '1'='1");
    c.exec(QStringLiteral("INSERT INTO Norme (NOM) VALUES (?)"), {hostile});
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT NOM FROM Norme WHERE NOM = ?"), {hostile})
                  ->toString(),
              hostile);
    EXPECT_FALSE(c.scalar(QStringLiteral("SELECT NOM FROM Norme WHERE NOM = ?"), {"x"}));
}

} // namespace
