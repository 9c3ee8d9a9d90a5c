# The patient search dialog among 100 000 patients: time per keystroke of its search box.
# Goal: under 50 ms.
if(TARGET equora_dialogs)
    find_package(Qt6 REQUIRED COMPONENTS Test)
    vt_add_benchmark(bench_patientsearch SOURCES practice/bench_patientsearch.cpp
                     LIBS equora_dialogs Qt6::Test Qt6::Widgets)
endif()
