// equorix-db copy: moves a practice from one database to another (a data folder's SQLite
// file or a PostgreSQL database, either way), every table of the schema with its keys.
//
// The source is read from one snapshot and changes in nothing. It must be at this build's
// schema version and hold nothing the copy would leave behind: no table and no column
// outside the schema. The target must be empty (no row in any table; `init` fills the
// initial rows, so a target is not initialised first). In one transaction on the target,
// the copy creates the tables, writes every row with its keys in the order of the
// references between tables, sets the autoincrement counters where the source's were
// (never below the largest key), then reads every table back: row counts and a digest
// of each table are compared with the source's. Any difference rolls everything back.
//
// The digest of a table is computed the same way on every engine from the values read:
// each row becomes a canonical text (field by field, by the column's type: integers and
// reals in decimal, dates in ISO 8601, texts in UTF-8, bytes as they are, NULL marked
// apart, each value preceded by its length), each text its SHA-256, and the table's
// digest is the SHA-256 of those digests in ascending order, so that the order in which
// an engine returns rows does not matter.
#pragma once

#include "Database.h"
#include "SchemaRegistry.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

namespace equorixdb {

// What the copy found for one table, on each side.
struct TableComparison
{
    QString table;
    qint64 sourceRows = 0;
    qint64 targetRows = 0;
    QByteArray sourceDigest; // SHA-256, 32 bytes
    QByteArray targetDigest;

    bool same() const { return sourceRows == targetRows && sourceDigest == targetDigest; }
};

struct CopyReport
{
    std::vector<TableComparison> tables;
    // Why the copy was refused or failed; empty when it was committed.
    QStringList problems;

    bool committed() const { return problems.isEmpty(); }
};

// Copies every table of registry (with "Version" and "SchemaStep") from source to target
// as described above. Statement failures are caught and reported in problems; nothing of
// the target changes then.
CopyReport copyPractice(const vt::storage::Connection &source,
                        const vt::storage::Connection &target,
                        const vt::storage::SchemaRegistry &registry);

} // namespace equorixdb
