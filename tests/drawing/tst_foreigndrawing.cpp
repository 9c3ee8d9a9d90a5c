// Drawing exports called by a host without Qt: the library brings up what painting needs.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

TEST(ForeignDrawing, LegendFileAndDrawingTargetWithoutQt)
{
    // RTLD_NOW resolves undefined functions while loading, so a missing one fails here with a
    // dlerror text and not in the middle of a drawing call. RTLD_LOCAL keeps the library's symbols
    // out of the global scope, leaving dlsym as the way in.
    void *lib = dlopen(VT_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    using ToFile = void (*)(int32_t, int32_t, int32_t, int32_t, int32_t, uint8_t, uint8_t,
                            const char *);
    using Sample = void (*)(void *, int32_t, int32_t, int32_t, int32_t, int32_t, uint8_t,
                            uint8_t);
    using InitDraw = void (*)(void *, int16_t, int16_t, int16_t, int16_t);
    // The compiler cannot check these casts: each alias must match the exported function's
    // parameters and their widths exactly, or the call passes wrong arguments.
    auto toFile = reinterpret_cast<ToFile>(dlsym(lib, "VTColorSampleToFile"));
    auto sample = reinterpret_cast<Sample>(dlsym(lib, "VTColorSample"));
    auto initDraw = reinterpret_cast<InitDraw>(dlsym(lib, "VTInitDraw"));
    ASSERT_TRUE(toFile && sample && initDraw);

    const char *home = std::getenv("EQUORIX_HOME");
    ASSERT_NE(home, nullptr);
    const std::string file = std::string(home) + "/legend.bmp";
    // A file left by an earlier run would otherwise let the test pass without anything being
    // written.
    std::remove(file.c_str());
    toFile(0, 0, 400, 40, 5, 0, 1, file.c_str());
    FILE *f = std::fopen(file.c_str(), "rb");
    ASSERT_NE(f, nullptr) << "the legend file was written";
    char magic[2] = {};
    EXPECT_EQ(std::fread(magic, 1, 2, f), 2u);
    std::fclose(f);
    EXPECT_EQ(std::string(magic, 2), "BM");

    // No window: nothing happens, nothing breaks.
    int notAWindow = 0;
    // The address of a plain int is a non-null handle that belongs to no window, a different case
    // from the nullptr passed last.
    sample(&notAWindow, 0, 0, 10, 10, 1, 0, 0);
    initDraw(&notAWindow, 0, 0, 10, 10);
    initDraw(nullptr, 0, 0, 10, 10);
}

// A stored acquisition drawn to a picture file by a host without Qt: the rows are written
// with SQLite directly, the library is reached only through its exports.
TEST(ForeignDrawing, StoredImagesToAPictureFile)
{
    void *lib = dlopen(VT_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    using CheckDb = int32_t (*)(const char *, uint8_t, int32_t);
    using Init = int32_t (*)(void *, void *, const char *, int32_t);
    using Exit = int32_t (*)();
    using MultiSave = int32_t (*)(int32_t, const int32_t *, const uint8_t *, int32_t, int32_t,
                                  int32_t, int32_t, const char *);
    auto checkDb = reinterpret_cast<CheckDb>(dlsym(lib, "VTCheckDBVersion"));
    auto init = reinterpret_cast<Init>(dlsym(lib, "VTInit"));
    auto exitLib = reinterpret_cast<Exit>(dlsym(lib, "VTExit"));
    auto multiSave = reinterpret_cast<MultiSave>(dlsym(lib, "VTDrawMultiSave"));
    ASSERT_TRUE(checkDb && init && exitLib && multiSave);

    const std::string home = std::getenv("EQUORIX_HOME");
    // The test creates no tables itself, so the database must be ready before the direct inserts
    // below.
    ASSERT_EQ(checkDb("EQUORIX", 1, 25), 1);
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open((home + "/DATA/equorix.sqlite").c_str(), &db), SQLITE_OK);
    // Replacing the row lets the test run again on the same folder. The 48 x 48 cells must agree
    // with the DimImage of 2304 stored with the acquisition.
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT OR REPLACE INTO Plates (ID_Pla, Name, IsoParam, NbCol, NbRow, "
                           "CellWidth, CellHeight) VALUES (7, 'QUADRIX', 4, 48, 48, 8.5, 8.5)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // One static image: a 4 x 4 block of the highest class in the middle of the plate.
    std::string image(48 * 48, '\0');
    for (int r = 22; r < 26; ++r)
        for (int c = 22; c < 26; ++c)
            image[static_cast<std::size_t>(r * 48 + c)] = static_cast<char>(250);
    sqlite3_stmt *insert = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db,
                                 "INSERT INTO Data (TypeAcq, NbImages, DimImage, ID_Pla, Data, "
                                 "Poids, Frequence, VP, I1, I2, I3, I4, I5, I6, I7, I8, zipped) "
                                 "VALUES (0, 1, 2304, 7, ?, 70, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)",
                                 -1, &insert, nullptr),
              SQLITE_OK);
    // SQLITE_STATIC makes SQLite use the buffer without copying it, so image must stay alive and
    // unchanged until the statement has run.
    sqlite3_bind_blob(insert, 1, image.data(), static_cast<int>(image.size()), SQLITE_STATIC);
    ASSERT_EQ(sqlite3_step(insert), SQLITE_DONE);
    // The statement is finalized before the close, since sqlite3_close refuses a connection with
    // open statements. The row id belongs to the connection and is read before it goes.
    sqlite3_finalize(insert);
    const auto id = static_cast<int32_t>(sqlite3_last_insert_rowid(db));
    sqlite3_close(db);

    init(nullptr, nullptr, "EQUORIX", 0); // no pressure plate here: its set-up may fail
    const std::string file = home + "/image.bmp";
    std::remove(file.c_str());
    const int32_t numbers[] = {1};
    EXPECT_EQ(multiSave(id, numbers, nullptr, 1, 0, 96, 96, file.c_str()), 1);
    EXPECT_EQ(exitLib(), 1);

    // A 24-bit BMP of 96 x 96 pixels, white around, the block's class colour (red) in the
    // middle: rows are stored bottom up, 3 bytes a pixel, blue first.
    FILE *f = std::fopen(file.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::string bytes;
    char buffer[4096];
    // The byte count is passed to append because pixel data contains zeros, which would end a C
    // string early.
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
        bytes.append(buffer, n);
    std::fclose(f);
    // The two BMP headers take 14 + 40 bytes, so passing this check also keeps the header reads
    // below in range.
    ASSERT_GT(bytes.size(), 54u);
    ASSERT_EQ(bytes.substr(0, 2), "BM");
    // BMP numbers are little-endian. Going through uint8_t keeps a byte such as 0xFF from being
    // sign-extended into the upper bits where char is signed.
    const auto u32 = [&](size_t at) {
        return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at]))
               | static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 8
               | static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 2])) << 16
               | static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3])) << 24;
    };
    const uint32_t offset = u32(10);
    ASSERT_EQ(u32(18), 96u);
    // A positive height means the rows are stored bottom up, which the pixel lookup relies on.
    ASSERT_EQ(u32(22), 96u);
    const uint32_t bitsPerPixel = static_cast<uint8_t>(bytes[28]);
    ASSERT_TRUE(bitsPerPixel == 24 || bitsPerPixel == 32) << bitsPerPixel;
    const size_t pixelBytes = bitsPerPixel / 8;
    // BMP rows are padded to a multiple of 4 bytes; 96 pixels give 288 bytes at 24 bits and 384 at
    // 32, so neither needs padding.
    const size_t stride = (96 * pixelBytes + 3) / 4 * 4;
    const auto pixel = [&](int x, int y) {
        // Picture row 48 is stored row 95 - 48 = 47, so at 24 bits pixel (48, 48) starts 47 * 288
        // + 144 bytes after the offset. A fourth byte, if present, is left out of the result.
        const size_t at = offset + static_cast<size_t>(95 - y) * stride
                          + static_cast<size_t>(x) * pixelBytes;
        return std::string(bytes, at, 3);
    };
    EXPECT_EQ(pixel(2, 2), std::string("\xff\xff\xff", 3)) << "paper background";
    // Two pixels per cell put pixel 48 in cell 24, inside the block of 22 to 25. The explicit
    // length 3 is needed because the literal begins with a zero byte.
    EXPECT_EQ(pixel(48, 48), std::string("\x00\x00\xff", 3)) << "class 20";
}
