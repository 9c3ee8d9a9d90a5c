# A 2000-image walk on a 4-module walkway (256 x 64 cells, 500 images per second): its full
# images rebuilt from the walkway's boxes, its gait results from the images and their
# maximum image, and both in turn, against the memory-bandwidth floor: copying the same
# bytes once.
vt_add_benchmark(bench_gait SOURCES walkway/bench_gait.cpp LIBS vtwalk_math pressuremodel)
