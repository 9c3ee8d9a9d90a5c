// Simulated plate interface libraries: libHvMuxUSB.so (the QUADRIX plate), libhwgate.so and
// libstubdrv.so (the plantix interface of the HV40 family; libstubdrv.so also carries the
// ARVEN interface). Each is a shared library exporting plain C functions, with
// pressure::PressureModel behind them; they are written from the functions' contracts
// below alone and share no code with the library that loads them.
//
// Exported functions (every result 0 = done unless stated; -1 = refused):
//
// libHvMuxUSB.so — a 64 × 64 sensor, 8 mm cells (the plate software reads its central
// 48 × 48 window). x is the column from the left edge, y the row from the front edge.
//   int muxTest(void)                  0 when a plate answers, -1 when none does
//   int muxOpen(void)                  0 when the plate is open and measuring can start
//   int muxSetPictures(int count)      pictures one measurement takes; 0 = until muxClose
//   int muxMeasure(void)               starts measuring (the picture count restarts at 0)
//   int muxGetPictures(int *count)     *count = pictures taken since muxMeasure; each call
//                                      while measuring lets `pictures` more be taken
//   int muxGetWert(int channel, int x, int y, int *value)
//                                      *value = reading (0..255) of cell (x, y), 0..63 each,
//                                      in the last picture taken; channel 0 only; -1 when
//                                      no picture was taken yet or an argument is out of range
//   int muxClose(void)                 stops measuring and closes the plate
//   int muxRelease(void)               releases the driver (closes the plate as well)
//   int muxGetDataSize(int *bytes)     *bytes = size of the last picture (4096)
//   int muxGetData(unsigned char *buffer, int size)
//                                      copies the last picture (row by row); answers the
//                                      count copied, -1 when no picture was taken yet
//
// libhwgate.so and libstubdrv.so — the plantix interface, card 0 only:
//   int init_interface_plantix(int card)
//                                      0 when the plate answers, -1 when it is absent
//   int acquisition_image_plantix4040(int card, unsigned char *buffer)
//                                      fills 1600 bytes: one 40 × 40 image, 10 mm cells;
//                                      -2 once the interface was lost (see reinit-every)
//                                      until init_interface_plantix succeeds again; -1
//                                      when the interface was never initialised
//   int acquisition_image_plantix(int card, unsigned char *buffer)
//                                      the same for the 32 × 32 mats (1024 bytes, 12 mm)
// libhwgate.so only (driver version 2):
//   int GetHwgateVersion(void)         driver version, major × 100 + minor: 200
//   int GetSerialNumber(char *buffer, int size)
//                                      writes the plate's serial number (at most size - 1
//                                      bytes and a zero) and answers its full length
//   int SetSerialNumber(const char *serial)
//                                      replaces the serial number (kept in memory)
// libstubdrv.so only (the ARVEN interface, 32 × 32 mats):
//   int init_interface_arven(int card) 0 when the mat answers, -1 when it is absent
//   int reglage_tension_sortie_arven(int card, int level)
//                                      sets the output voltage step (0..255)
//   int acquisition_image_arven(int card, unsigned char *buffer)
//                                      fills 1024 bytes: one 32 × 32 image
//
// Control for tests (exported by each of the three libraries, each library keeping its own
// settings):
//   int simSetOptions(const char *options)
//       Sets the options below and starts afresh (plate closed, interface not
//       initialised, image 0, call counts 0). options is "key=value" items separated by
//       ';'; a key not given takes its default. Answers 0, or -1 (nothing changed) for an
//       unknown key or a bad value.
//   int simQuery(const char *functionName)
//       Calls of an exported function since the options were last set (-1 for a name the
//       library does not export).
// Before the first simSetOptions, the options come from the environment variable
// VT_IFLIB_SIM_OPTIONS (same text), read at the first call into the library.
//
// Options:
//   scene=two-feet|one-foot|step|nobody   what stands on the plate (default two-feet)
//   seed=N                                 seed of the pressure model (default 1)
//   noise=0|1                              sparse readings on empty cells (default 1)
//   absent=0|1                             no plate answers (default 0)
//   reinit-every=N                         plantix: the interface is lost after every N
//                                          images delivered (default 0: never)
//   pictures=N                             QUADRIX: pictures taken at each muxGetPictures
//                                          while measuring (default 1; 0: the plate never
//                                          delivers a picture)
//
// The images are those of pressure::PressureModel with size 64 (plate side 512 mm), 40
// (400 mm) or 32 (384 mm), the scene, seed and noise above, from image index 0 on: a test
// builds the same model to know every reading. Every function may be called from any
// thread, until the library's own teardown (its static objects destroyed at process exit or
// unload): a call after it writes the function's name to stderr and aborts the process, as
// the host would otherwise run on destroyed objects.
#pragma once

#define SIM_EXPORT extern "C" __attribute__((visibility("default")))

SIM_EXPORT int simSetOptions(const char *options);
SIM_EXPORT int simQuery(const char *functionName);
