// Saving and loading image sequences through the acquisition table, per zlib level.
//
// Each case stores one sequence as a Data row (compress + insert in one transaction, on
// disk with synchronous=FULL) and loads it back (select + decompress). The counters give
// the stored size and the compression ratio, so the time and the space of zlib's default
// level can be compared with levels 1 and 9 and with the raw stream in the same run.
#include "Database.h"
#include "ImageStream.h"
#include "LibrarySchema.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>

namespace {

constexpr int kRawStream = -2; // store without compression

struct Sequence
{
    const char *name;
    int images;
    int columns;
    int rows;
};

constexpr Sequence kSequences[] = {
    {"plate 512 x 48x48", 512, 48, 48},
    {"walkway 2000 x 256x64", 2000, 256, 64},
};

// Pressure images of a foot rolling over the plate: an ellipse of smoothly varying load
// with a little sensor noise, moving along the plate, zero elsewhere (as recorded images
// are: most cells of a walkway frame are unloaded).
QByteArray footSequence(const Sequence &s)
{
    const int cells = s.columns * s.rows;
    QByteArray stream(qsizetype(s.images + 1) * cells, '\0');
    uint32_t noise = 12345;
    for (int i = 0; i < s.images; ++i) {
        const double t = double(i) / s.images;
        const double cx = 8 + t * (s.columns - 16);
        const double cy = s.rows / 2.0 + 4 * std::sin(t * 12);
        const double rx = std::min(6.0, s.columns / 8.0);
        const double ry = std::min(14.0, s.rows / 3.0);
        char *image = stream.data() + qsizetype(i) * cells;
        for (int r = 0; r < s.rows; ++r) {
            for (int c = 0; c < s.columns; ++c) {
                const double d = std::pow((c - cx) / rx, 2) + std::pow((r - cy) / ry, 2);
                if (d >= 1.0)
                    continue;
                noise = noise * 1103515245u + 12345u;
                const int v = int(230 * (1 - d) * (0.6 + 0.4 * std::sin(r * 0.3 + i * 0.05)))
                              + int((noise >> 16) % 7);
                image[r * s.columns + c] = static_cast<char>(std::clamp(v, 1, 255));
            }
        }
    }
    // The maximum image.
    char *maximum = stream.data() + qsizetype(s.images) * cells;
    for (int i = 0; i < s.images; ++i)
        for (int k = 0; k < cells; ++k)
            maximum[k] = std::max(maximum[k], stream[qsizetype(i) * cells + k],
                                  [](char a, char b) { return uint8_t(a) < uint8_t(b); });
    return stream;
}

struct Database
{
    Database()
    {
        static int argc = 1;
        static char name[] = "bench_storage";
        static char *argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            app = std::make_unique<QCoreApplication>(argc, argv);
        connection.open(vt::storage::databaseFile(dir.path()), true, nullptr);
        vt::storage::SchemaRegistry registry;
        registry.add(vt::storage::librarySchema());
        vt::storage::applySchema(connection, registry, nullptr);
    }
    std::unique_ptr<QCoreApplication> app;
    QTemporaryDir dir;
    vt::storage::Connection connection;
};

Database &database()
{
    static Database db;
    return db;
}

QByteArray storedForm(const QByteArray &raw, int level)
{
    return level == kRawStream ? raw : vt::compressStream(raw, level);
}

int32_t store(const QByteArray &blob, const Sequence &s, bool zipped)
{
    const auto &c = database().connection;
    vt::storage::Transaction tx(c);
    QSqlQuery q = c.query(QStringLiteral("INSERT INTO Data (TypeAcq, NbImages, DimImage, ID_Pla, "
                                         "Data, zipped) VALUES (5, ?, ?, 12, ?, ?)"),
                          {s.images, s.columns * s.rows, blob, zipped ? 1 : 0});
    const int32_t id = q.lastInsertId().toInt();
    tx.commit();
    return id;
}

QByteArray load(int32_t id, const Sequence &s, bool zipped)
{
    const auto &c = database().connection;
    const QByteArray blob =
        c.scalar(QStringLiteral("SELECT Data FROM Data WHERE ID_Acq = ?"), {id})->toByteArray();
    if (!zipped)
        return blob;
    return *vt::decompressStream(blob, int64_t(s.images + 1) * s.columns * s.rows);
}

void setCounters(benchmark::State &state, const QByteArray &raw, const QByteArray &stored)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * raw.size());
    state.counters["stored_MB"] = double(stored.size()) / 1e6;
    state.counters["ratio"] = double(raw.size()) / double(stored.size());
}

void BM_Save(benchmark::State &state)
{
    const Sequence &s = kSequences[state.range(0)];
    const int level = int(state.range(1));
    const QByteArray raw = footSequence(s);
    QByteArray stored;
    for (auto _ : state) {
        stored = storedForm(raw, level);
        benchmark::DoNotOptimize(store(stored, s, level != kRawStream));
    }
    database().connection.exec(QStringLiteral("DELETE FROM Data"));
    setCounters(state, raw, stored);
    state.SetLabel(s.name);
}

void BM_Load(benchmark::State &state)
{
    const Sequence &s = kSequences[state.range(0)];
    const int level = int(state.range(1));
    const QByteArray raw = footSequence(s);
    const QByteArray stored = storedForm(raw, level);
    const int32_t id = store(stored, s, level != kRawStream);
    for (auto _ : state) {
        const QByteArray back = load(id, s, level != kRawStream);
        if (back.size() != raw.size())
            state.SkipWithError("sequence came back with another size");
        benchmark::DoNotOptimize(back.constData());
    }
    database().connection.exec(QStringLiteral("DELETE FROM Data"));
    setCounters(state, raw, stored);
    state.SetLabel(s.name);
}

// Arguments: sequence index, zlib level (-1 default, 1, 9; -2 raw).
void levels(benchmark::internal::Benchmark *b)
{
    b->ArgNames({"seq", "level"});
    for (int seq = 0; seq < int(std::size(kSequences)); ++seq)
        for (int level : {-1, 1, 9, kRawStream})
            b->Args({seq, level});
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Save)->Apply(levels);
BENCHMARK(BM_Load)->Apply(levels);

} // namespace
