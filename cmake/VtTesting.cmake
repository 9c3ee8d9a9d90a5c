# vt_add_test(<name> SOURCES <files...> [LIBS <targets...>]
#             [LABELS unit|gui|integration [tsan]] [TIMEOUT <seconds>] [QT_APP] [NO_SUPPORT]
#             [POSTGRES | POSTGRES_ONLY])
#
# Builds one GoogleTest program and registers it with CTest in one line. QT_APP gives the
# program a main() that creates a QApplication first (for widgets, painting, events);
# otherwise GoogleTest's own main() is used. NO_SUPPORT leaves out the Qt-based test
# support (for programs that must not link Qt). Each test runs with
# QT_QPA_PLATFORM=offscreen and its own application folder (EQUORIX_HOME); VT_TEST_DATA
# points at tests/data, the only data a test reads. The label tsan marks the tests that
# also run under ThreadSanitizer (a build with VT_TSAN=ON builds them all with the target
# vt_tsan_tests). Every test finds the project's sanitizer suppressions in its environment.
# POSTGRES registers the program a second time as <name>_pg, label postgres, with
# VT_TEST_POSTGRES naming the test run's PostgreSQL server (tests/CMakeLists.txt starts
# it): the program then puts its databases on that server. POSTGRES_ONLY registers only
# that run. Without VT_TEST_POSTGRES (the sanitizer builds) neither is registered.
find_package(GTest REQUIRED)

option(VT_TEST_POSTGRES "Run the tests labelled postgres against a throw-away server" ON)
set(VT_PG_TEST_FOLDER "${CMAKE_BINARY_DIR}/pg-test")
set(VT_PG_TEST_ADDRESS "postgresql:///postgres?host=${VT_PG_TEST_FOLDER}")

set(VT_TEST_DATA_DIR "${CMAKE_SOURCE_DIR}/tests/data")
set(VT_SANITIZER_ENV
    "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp"
    "TSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/tsan.supp")
add_custom_target(vt_tsan_tests)

function(vt_add_test name)
    cmake_parse_arguments(ARG "QT_APP;NO_SUPPORT;POSTGRES;POSTGRES_ONLY" "TIMEOUT"
                          "SOURCES;LIBS;LABELS" ${ARGN})
    if(NOT ARG_LABELS)
        set(ARG_LABELS unit)
    endif()
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
    if(NOT ARG_NO_SUPPORT)
        target_link_libraries(${name} PRIVATE vt_testsupport)
    endif()
    if(ARG_QT_APP)
        target_link_libraries(${name} PRIVATE vt_qtmain)
    else()
        target_link_libraries(${name} PRIVATE GTest::gtest_main)
    endif()
    target_compile_definitions(${name} PRIVATE
        VT_TEST_DATA="${VT_TEST_DATA_DIR}" VT_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
    vt_set_warnings(${name})
    set(env "QT_QPA_PLATFORM=offscreen;QT_LOGGING_RULES=*.debug=false;${VT_SANITIZER_ENV}")
    if(NOT ARG_POSTGRES_ONLY)
        add_test(NAME ${name} COMMAND ${name})
        set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}" TIMEOUT ${ARG_TIMEOUT}
            ENVIRONMENT "${env};EQUORIX_HOME=${CMAKE_BINARY_DIR}/testhome/${name}")
        file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/testhome/${name}")
    endif()
    if(VT_TEST_POSTGRES AND (ARG_POSTGRES OR ARG_POSTGRES_ONLY))
        set(pg_labels ${ARG_LABELS})
        list(REMOVE_ITEM pg_labels tsan)
        list(APPEND pg_labels postgres)
        add_test(NAME ${name}_pg COMMAND ${name})
        set_tests_properties(${name}_pg PROPERTIES LABELS "${pg_labels}" TIMEOUT ${ARG_TIMEOUT}
            FIXTURES_REQUIRED pgserver
            ENVIRONMENT "${env};EQUORIX_HOME=${CMAKE_BINARY_DIR}/testhome/${name}_pg;VT_TEST_POSTGRES=${VT_PG_TEST_ADDRESS}")
        file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/testhome/${name}_pg")
    endif()
    if("tsan" IN_LIST ARG_LABELS)
        add_dependencies(vt_tsan_tests ${name})
    endif()
endfunction()

# vt_add_fuzz_target(<name> SOURCES <files...> [LIBS <targets...>] [CORPUS <dir>])
#
# A fuzz target defines LLVMFuzzerTestOneInput. In every build it is built with a small
# driver that replays each file of CORPUS (regressions and seeds kept in tests/data/fuzz)
# and registered with CTest as <name>_replay, so crashes once found stay fixed.
#
# With VT_FUZZ=ON (clang only) everything is compiled with coverage instrumentation and the
# address and undefined-behaviour sanitizers, so that libFuzzer sees the edges of the
# parsers themselves, not only those of the target; each target is also built as a
# libFuzzer program (<name>, all of them behind the target vt_fuzz_targets) and registered
# as <name>_fuzz (label fuzz): a run of VT_FUZZ_SECONDS that starts from CORPUS and keeps
# what it finds in <build>/fuzz-runs/<name>/corpus, crashes in <build>/fuzz-runs/<name>/.
option(VT_FUZZ "Build fuzz targets with libFuzzer (needs clang)" OFF)
set(VT_FUZZ_SECONDS 30 CACHE STRING "Length of each libFuzzer run of the fuzz label, in s")
if(VT_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "VT_FUZZ needs clang: -DCMAKE_CXX_COMPILER=clang++")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined
                        -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
    add_custom_target(vt_fuzz_targets)
endif()

function(vt_add_fuzz_target name)
    cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;LIBS" ${ARGN})
    add_executable(${name}_replay ${ARG_SOURCES} ${CMAKE_SOURCE_DIR}/fuzz/ReplayMain.cpp)
    target_link_libraries(${name}_replay PRIVATE ${ARG_LIBS})
    set_target_properties(${name}_replay PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
    vt_set_warnings(${name}_replay)
    add_test(NAME ${name}_replay COMMAND ${name}_replay ${ARG_CORPUS})
    set_tests_properties(${name}_replay PROPERTIES LABELS unit
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;EQUORIX_HOME=${CMAKE_BINARY_DIR}/testhome/${name};${VT_SANITIZER_ENV}")
    file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/testhome/${name}")
    if(VT_FUZZ)
        add_executable(${name} ${ARG_SOURCES})
        target_link_libraries(${name} PRIVATE ${ARG_LIBS})
        target_link_options(${name} PRIVATE -fsanitize=fuzzer)
        set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/fuzz")
        vt_set_warnings(${name})
        add_dependencies(vt_fuzz_targets ${name})
        set(work "${CMAKE_BINARY_DIR}/fuzz-runs/${name}")
        file(MAKE_DIRECTORY "${work}/corpus")
        # New inputs go to the first folder only: the kept corpus is read, never written.
        add_test(NAME ${name}_fuzz
                 COMMAND ${name} -max_total_time=${VT_FUZZ_SECONDS} -timeout=10
                         -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix=${work}/
                         ${work}/corpus ${ARG_CORPUS})
        set_tests_properties(${name}_fuzz PROPERTIES LABELS fuzz
            TIMEOUT 600
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;EQUORIX_HOME=${CMAKE_BINARY_DIR}/testhome/${name};${VT_SANITIZER_ENV}")
    endif()
endfunction()
