# Podometric results and drawing on a 64 x 64 plate: VTResult for every image of a
# 1000-image two-foot recording (the first call, which loads the recording and computes
# the results of the whole list, apart from the following calls), and VTDraw of one image
# into an 800 x 800 window at resolution factors 1 to 8 (frames per second), against the
# renderer alone.
vt_add_benchmark(bench_podometry SOURCES podometry/bench_podometry.cpp LIBS veltra_core)
# The live preview of VTCreate fed by the simulated HVL64PCB plate paced at 220 images per
# second: images received per second and against those the simulator sent (none may be
# dropped), and the CPU time of the process over wall time (at most one core), drawing at
# resolution factors 1 and 4. Runs about ten seconds.
vt_add_benchmark(bench_podopreview SOURCES podometry/bench_podopreview.cpp
                 LIBS veltra_core usbplatesim)
