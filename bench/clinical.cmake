# The clinical program's measure set: loading eight 51.2 s measures end to end (tables,
# the library's comparison slots, parameters, pictures). Goal: under 100 ms.
if(TARGET vt_clinicalbed AND TARGET equora_records)
    vt_add_benchmark(bench_measureset SOURCES clinical/bench_measureset.cpp
                     LIBS equora_records vt_clinicalbed Qt6::Widgets)
endif()

# The graph page: switching between the six graph kinds with eight 51.2 s measures loaded,
# each switch drawn on the screen. Goal: under 100 ms per switch.
if(TARGET vt_clinicalbed AND TARGET equora_graphs)
    vt_add_benchmark(bench_graphswitch SOURCES clinical/bench_graphswitch.cpp
                     LIBS equora_graphs vt_clinicalbed Qt6::Widgets)
endif()
