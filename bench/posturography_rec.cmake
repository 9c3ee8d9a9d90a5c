# Comparison slots and trajectory drawing: loading eight 51.2 s trials at 40 Hz from the
# table into the slots (centre-of-gravity estimate included) with the Gauss-Jordan inverse
# against the tridiagonal solve, and drawing one trajectory of 2048 samples into a
# 600 x 600 window picture.
vt_add_benchmark(bench_posturoslots SOURCES posturography_rec/bench_posturoslots.cpp
                 LIBS veltra_core)
