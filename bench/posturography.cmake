# Posturography computations: the transform against FFTW on the same input and length, the
# full parameter computation of a 51.2 s trial at 40 Hz, and the centre-of-gravity
# estimate of eight trials by Gauss-Jordan inverse against the tridiagonal solve.
pkg_check_modules(VT_FFTW3F IMPORTED_TARGET fftw3f)
if(VT_FFTW3F_FOUND)
    vt_add_benchmark(bench_posturography
        SOURCES posturography/bench_posturography.cpp
                ${CMAKE_SOURCE_DIR}/tests/posturography/PosturoTestData.cpp
        LIBS vtposturo_math PkgConfig::VT_FFTW3F)
    target_include_directories(bench_posturography PRIVATE ${CMAKE_SOURCE_DIR}/tests/posturography)
else()
    message(STATUS "fftw3f not found: bench_posturography is not built")
endif()
