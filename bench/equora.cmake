# The clinical program's start with 10 000 patients, from the single-instance guard to the
# login dialog on screen (start-up window, database check, practice tables). Goal: under
# 1.5 s.
if(TARGET equora_main AND TARGET equorix-db)
    vt_add_benchmark(bench_equorastart SOURCES equora/bench_equorastart.cpp
                     LIBS equora_main Qt6::Widgets)
    target_compile_definitions(bench_equorastart PRIVATE VT_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
    add_dependencies(bench_equorastart equorix-db)
endif()
