# The database engines side by side, SQLite and PostgreSQL in one run: storing a 51.2 s
# trial, loading a measure set of eight measures, searching 100 000 patients by the first
# letters of the name (with the plan of the search checked for the name index). The
# PostgreSQL cases start a throw-away server with tools/pg-test-server.sh, or use the one
# $VT_BENCH_POSTGRES names.
if(TARGET practice)
    vt_add_benchmark(bench_engines SOURCES storage/bench_engines.cpp LIBS vtframe practice)
    target_compile_definitions(bench_engines PRIVATE VT_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endif()
