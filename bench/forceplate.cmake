# Force plate: frames decoded per second over a full 409.6 s recording at 40 Hz, against a
# decoder built on sscanf, and the centre-of-pressure formula per second in single
# precision against the same formula in double precision.
vt_add_benchmark(bench_forceplate
    SOURCES forceplate/bench_forceplate.cpp LIBS vtdevices)
