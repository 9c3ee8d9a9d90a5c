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

    // A podometric result of an acquisition the tables do not hold: not loadable.
    auto result = symbol<int32_t (*)(int32_t, int32_t, uint8_t, float *)>(lib, "VTResult");
    ASSERT_TRUE(result);
    float record[3] = {-1.0f, -1.0f, -1.0f};
    EXPECT_EQ(result(1, 1, 0, record), -1);
    EXPECT_EQ(record[0] + record[1] + record[2], 0.0f);
    EXPECT_EQ(exitLib(), 1);
    // The library is not unloaded: the Qt application object it created lives on.
}

namespace {

// Runs a host in a fresh process that loads the library, initialises it, closes it with
// VTExit or not, and ends, so that the library is unloaded with the process. The process
// runs the calling test again from its start: it takes the folder made here through
// homeVariable. Returns the lines of the library log.
std::vector<std::string> runHostToTheEnd(const char *homeVariable, bool callExit)
{
    std::string folder;
    if (const char *given = std::getenv(homeVariable)) {
        folder = given;
    } else {
        char made[] = "/tmp/vt-unload-XXXXXX";
        EXPECT_NE(mkdtemp(made), nullptr);
        folder = made;
        setenv(homeVariable, made, 1);
    }
    setenv("EQUORIX_HOME", folder.c_str(), 1);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            void *lib = dlopen(VT_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
            auto checkDb =
                symbol<int32_t (*)(const char *, uint8_t, int32_t)>(lib, "VTCheckDBVersion");
            auto init = symbol<int32_t (*)(void *, void *, const char *, int32_t)>(lib, "VTInit");
            auto exitLib = symbol<int32_t (*)()>(lib, "VTExit");
            const bool ok = lib != nullptr && checkDb("EQUORIX", 1, 25) == 1
                            && init(nullptr, nullptr, "EQUORIX", 0) == -5
                            && (!callExit || exitLib() == 1);
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");

    std::ifstream log(folder + "/_veltra.log");
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);)
        lines.push_back(line.substr(0, line.find('\r')));
    std::filesystem::remove_all(folder);
    return lines;
}

std::vector<std::string> lastLines(const std::vector<std::string> &lines, size_t count)
{
    if (lines.size() < count)
        return lines;
    return std::vector<std::string>(lines.end() - static_cast<long>(count), lines.end());
}

} // namespace

TEST(ForeignHost, UnloadWritesTheLastLineOfEachModule)
{
    const std::vector<std::string> last = {
        "VTExit - end function",       "04- finalization - Main",
        "03- finalization - Typedef",  "01- finalization - Acquis",
        "finalization - Plate",        "xx- finalization - Postcomm",
    };
    EXPECT_EQ(lastLines(runHostToTheEnd("VT_UNLOAD_HOME", true), last.size()), last);
}

// A host that ends without VTExit: the windows and table connections VTInit made are
// released before Qt's own process-wide objects go, and the unload still runs in order.
TEST(ForeignHost, HostEndingWithoutExitUnloadsInOrder)
{
    const std::vector<std::string> last = {
        "VTInit --- end",             "04- finalization - Main",
        "03- finalization - Typedef", "01- finalization - Acquis",
        "finalization - Plate",       "xx- finalization - Postcomm",
    };
    EXPECT_EQ(lastLines(runHostToTheEnd("VT_UNLOAD_HOME_NO_EXIT", false), last.size()), last);
}
