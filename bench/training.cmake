# The games' centre-of-pressure feed from the simulated force plate to a picture moved on
# screen: the sampling loop's rate and the frame-to-screen delay. Goals: at least 45
# samples per second, under 40 ms.
if(TARGET ludora_feed AND TARGET equorix-db)
    vt_add_benchmark(bench_copfeed SOURCES training/bench_copfeed.cpp
                     LIBS ludora_feed forceplatesim Qt6::Widgets)
    target_compile_definitions(bench_copfeed PRIVATE VT_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
    add_dependencies(bench_copfeed equorix-db)
endif()
