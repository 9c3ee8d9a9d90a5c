// A host without Qt: loads the shared library by path and calls exports by name, as a C
// program or a foreign-function interface would.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

template <typename Fn>
Fn symbol(void *lib, const char *name)
{
    return reinterpret_cast<Fn>(dlsym(lib, name));
}

} // namespace

TEST(ForeignHost, CallsExportsByNameWithoutQt)
{
    void *lib = dlopen(VT_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();

    auto getVersion = symbol<int32_t (*)(char *, int32_t)>(lib, "VTGetVersion");
    auto init = symbol<int32_t (*)(void *, void *, const char *, int32_t)>(lib, "VTInit");
    auto translate = symbol<uint8_t (*)(int32_t)>(lib, "VTTranslate");
    auto slot = symbol<int32_t (*)()>(lib, "VTGetLanguageSlot");
    auto exitLib = symbol<int32_t (*)()>(lib, "VTExit");
    ASSERT_TRUE(getVersion && init && translate && slot && exitLib);
    EXPECT_EQ(dlsym(lib, "_ZN2vt5stateEv"), nullptr) << "internal symbols stay hidden";

    // The tables VTInit opens: the database name is registered on <app>/DATA.
    auto checkDb = symbol<int32_t (*)(const char *, uint8_t, int32_t)>(lib, "VTCheckDBVersion");
    ASSERT_TRUE(checkDb);
    ASSERT_EQ(checkDb("EQUORIX", 1, 25), 1);

    char version[16] = {};
    EXPECT_EQ(getVersion(version, sizeof version), 4);
    const std::string v(version);
    EXPECT_TRUE(v == "6.40" || v == "6,40") << v;

    // Podometric mode without plate rows: ready, but the pressure plate is not set up.
    EXPECT_EQ(init(nullptr, nullptr, "EQUORIX", 0), -5);
    EXPECT_EQ(init(nullptr, nullptr, "EQUORIX", 0), -2);
    EXPECT_EQ(translate(12), 1);
    EXPECT_EQ(slot(), 3);
    EXPECT_EQ(translate(99), 1);
    EXPECT_EQ(slot(), 1);
    EXPECT_EQ(exitLib(), 1);
    // The library is not unloaded: the Qt application object it created lives on.
}

TEST(ForeignHost, UnloadWritesTheLastLineOfEachModule)
{
    // The process below runs this test again from its start: it takes the folder made here.
    std::string folder;
    if (const char *given = std::getenv("VT_UNLOAD_HOME")) {
        folder = given;
    } else {
        char made[] = "/tmp/vt-unload-XXXXXX";
        ASSERT_NE(mkdtemp(made), nullptr);
        folder = made;
        ASSERT_EQ(setenv("VT_UNLOAD_HOME", made, 1), 0);
    }
    ASSERT_EQ(setenv("EQUORIX_HOME", folder.c_str(), 1), 0);
    // A fresh process loads the library, initialises and closes it, and ends: the library
    // is unloaded with it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            void *lib = dlopen(VT_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
            auto checkDb =
                symbol<int32_t (*)(const char *, uint8_t, int32_t)>(lib, "VTCheckDBVersion");
            auto init = symbol<int32_t (*)(void *, void *, const char *, int32_t)>(lib, "VTInit");
            auto exitLib = symbol<int32_t (*)()>(lib, "VTExit");
            const bool ok = lib != nullptr && checkDb("EQUORIX", 1, 25) == 1
                            && init(nullptr, nullptr, "EQUORIX", 0) == -5 && exitLib() == 1;
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");

    std::ifstream log(folder + "/_veltra.log");
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);)
        lines.push_back(line.substr(0, line.find('\r')));
    const std::vector<std::string> last = {
        "VTExit - end function",       "04- finalization - Main",
        "03- finalization - Typedef",  "01- finalization - Acquis",
        "finalization - Plate",        "xx- finalization - Postcomm",
    };
    ASSERT_GE(lines.size(), last.size());
    EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<long>(last.size()), lines.end()),
              last);
    std::filesystem::remove_all(folder);
}
