// Interface libraries loaded by file name: the plug-in folder first, then the system path;
// symbols by name; the reason of a failure; unloading when released. The libraries are the
// simulated interface libraries of sim/interfacelibs.
#include "InterfaceLibrary.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <cstring>
#include <dlfcn.h>

using vt::platform::InterfaceLibrary;

namespace {

const QString kSimFolder = QStringLiteral(VT_BIN_DIR "/plugins");

using TestFn = int (*)(void);

class InterfaceLibraryTest : public ::testing::Test
{
protected:
    QString plugins() const { return m_folder.file(QStringLiteral("plugins")); }
    // Puts the simulated library simName into plugins/ as name (a link, or a copy).
    void install(const QString &simName, const QString &name, bool copy = false) const
    {
        QDir().mkpath(plugins());
        const QString from = QDir(kSimFolder).filePath(simName);
        const QString to = QDir(plugins()).filePath(name);
        ASSERT_TRUE(copy ? QFile::copy(from, to) : QFile::link(from, to)) << from.toStdString();
    }

    vt::test::TempAppFolder m_folder;
};

TEST_F(InterfaceLibraryTest, LoadsFromThePluginFolderAndLooksFunctionsUpByName)
{
    install(QStringLiteral("libHvMuxUSB.so"), QStringLiteral("libhvmuxusb.SO"));
    QString error;
    const auto library =
        InterfaceLibrary::load(QStringLiteral("libHvMuxUSB.so"), plugins(), &error);
    ASSERT_TRUE(library) << error.toStdString();
    EXPECT_TRUE(library->fromPluginFolder());
    EXPECT_EQ(library->loadedFrom(), QDir(plugins()).filePath(QStringLiteral("libhvmuxusb.SO")));
    const auto muxTest = library->function<TestFn>("muxTest");
    ASSERT_NE(muxTest, nullptr);
    EXPECT_EQ(muxTest(), 0);
    EXPECT_EQ(library->symbol("init_interface_plantix"), nullptr);
}

TEST_F(InterfaceLibraryTest, AFailureNamesTheFileAndTheLoadersReason)
{
    QDir().mkpath(plugins());
    m_folder.write(QStringLiteral("plugins/libstubdrv.so"), "not a shared library");
    for (const char *name : {"libNoSuchInterface.so", "libstubdrv.so", "../libstubdrv.so"}) {
        SCOPED_TRACE(name);
        QString error;
        EXPECT_FALSE(InterfaceLibrary::load(QString::fromLatin1(name), plugins(), &error));
        EXPECT_TRUE(error.startsWith(QString::fromLatin1(name) + QStringLiteral(": ")));
        EXPECT_GT(error.size(), static_cast<qsizetype>(std::strlen(name)) + 2);
    }
}

TEST_F(InterfaceLibraryTest, ReleasingTheObjectUnloadsTheLibrary)
{
    // A copy of its own, so that nothing else in the process holds this file.
    install(QStringLiteral("libhwgate.so"), QStringLiteral("libhwgate.so"), true);
    const QByteArray path = QFile::encodeName(QDir(plugins()).filePath("libhwgate.so"));
    auto library = InterfaceLibrary::load(QStringLiteral("libhwgate.so"), plugins());
    ASSERT_TRUE(library);
    void *probe = ::dlopen(path.constData(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(probe, nullptr);
    ::dlclose(probe);
    library.reset();
    probe = ::dlopen(path.constData(), RTLD_NOW | RTLD_NOLOAD);
    EXPECT_EQ(probe, nullptr);
    if (probe)
        ::dlclose(probe);
}

// Run by the test InterfaceLibrary_systempath, whose LD_LIBRARY_PATH holds the simulated
// libraries: the system path supplies a library missing from the plug-in folder, and never
// replaces one that is there.
class InterfaceLibrarySystemPath : public InterfaceLibraryTest
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("VT_IFLIB_ON_SYSTEM_PATH"))
            GTEST_SKIP() << "needs the simulated libraries on LD_LIBRARY_PATH";
    }
};

TEST_F(InterfaceLibrarySystemPath, FindsALibraryMissingFromThePluginFolder)
{
    QString error;
    const auto library =
        InterfaceLibrary::load(QStringLiteral("libHvMuxUSB.so"), plugins(), &error);
    ASSERT_TRUE(library) << error.toStdString();
    EXPECT_FALSE(library->fromPluginFolder());
    EXPECT_EQ(library->loadedFrom(), QStringLiteral("libHvMuxUSB.so"));
    EXPECT_NE(library->symbol("muxGetWert"), nullptr);
}

TEST_F(InterfaceLibrarySystemPath, ThePluginFolderComesFirst)
{
    // Another library under the same name: its functions are the ones found.
    install(QStringLiteral("libhwgate.so"), QStringLiteral("libHvMuxUSB.so"));
    const auto library = InterfaceLibrary::load(QStringLiteral("libHvMuxUSB.so"), plugins());
    ASSERT_TRUE(library);
    EXPECT_TRUE(library->fromPluginFolder());
    EXPECT_EQ(library->symbol("muxGetWert"), nullptr);
    EXPECT_NE(library->symbol("init_interface_plantix"), nullptr);
}

TEST_F(InterfaceLibrarySystemPath, ABrokenInstalledCopyIsReportedNotReplaced)
{
    QDir().mkpath(plugins());
    m_folder.write(QStringLiteral("plugins/libHvMuxUSB.so"), "not a shared library");
    QString error;
    EXPECT_FALSE(InterfaceLibrary::load(QStringLiteral("libHvMuxUSB.so"), plugins(), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("plugins/libHvMuxUSB.so"))) << error.toStdString();
}

} // namespace
