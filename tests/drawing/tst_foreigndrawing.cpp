// Drawing exports called by a host without Qt: the library brings up what painting needs.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

TEST(ForeignDrawing, LegendFileAndDrawingTargetWithoutQt)
{
    void *lib = dlopen(VT_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    using ToFile = void (*)(int32_t, int32_t, int32_t, int32_t, int32_t, uint8_t, uint8_t,
                            const char *);
    using Sample = void (*)(void *, int32_t, int32_t, int32_t, int32_t, int32_t, uint8_t,
                            uint8_t);
    using InitDraw = void (*)(void *, int16_t, int16_t, int16_t, int16_t);
    auto toFile = reinterpret_cast<ToFile>(dlsym(lib, "VTColorSampleToFile"));
    auto sample = reinterpret_cast<Sample>(dlsym(lib, "VTColorSample"));
    auto initDraw = reinterpret_cast<InitDraw>(dlsym(lib, "VTInitDraw"));
    ASSERT_TRUE(toFile && sample && initDraw);

    const char *home = std::getenv("EQUORIX_HOME");
    ASSERT_NE(home, nullptr);
    const std::string file = std::string(home) + "/legend.bmp";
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
    sample(&notAWindow, 0, 0, 10, 10, 1, 0, 0);
    initDraw(&notAWindow, 0, 0, 10, 10);
    initDraw(nullptr, 0, 0, 10, 10);
}
