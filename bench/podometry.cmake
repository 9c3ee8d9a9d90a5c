# Podometric results and drawing on a 64 x 64 plate: VTResult for every image of a
# 1000-image two-foot recording (the first call, which loads the recording and computes
# the results of the whole list, apart from the following calls), and VTDraw of one image
# into an 800 x 800 window at resolution factors 1 to 8 (frames per second), against the
# renderer alone.
vt_add_benchmark(bench_podometry SOURCES podometry/bench_podometry.cpp LIBS veltra_core)
