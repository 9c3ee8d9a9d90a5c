# Pressure plate: images per second that reading one image delivers from the simulated USB
# plate (40, 48 and 64 cells a side), and the library's own share of the time per image
# (the corrections of the model) against the plate's period at its maximum rate of 220
# images per second.
vt_add_benchmark(bench_plate SOURCES plate/bench_plate.cpp LIBS veltra_core usbplatesim)
