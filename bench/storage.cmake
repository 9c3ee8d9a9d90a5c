# Storage of image sequences: compress, store, load and decompress a 512-image 48 x 48
# sequence and a 2000-image 256 x 64 walkway sequence, with zlib's default level against
# levels 1 and 9 and against storing the stream raw, in one run.
vt_add_benchmark(bench_storage SOURCES storage/bench_storage.cpp LIBS vtframe)
