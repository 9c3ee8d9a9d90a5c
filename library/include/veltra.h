/*
 * Veltra: the acquisition library of the Equorix suite (force plate, pressure plates,
 * walkway, stored acquisitions, clinical results, drawing into host windows).
 *
 * This header is the whole public contract of the library. Every export is listed here,
 * grouped by family, with what it does, the direction and unit of each parameter and
 * every result code. What is not in this header is not public.
 *
 * Conventions shared by every export:
 * - C linkage; integers are int32_t unless stated, small counts int16_t, booleans uint8_t
 *   (0 false, anything else true), reals are 4-byte IEEE singles (float) unless stated.
 * - Texts are UTF-8 and zero-terminated.
 * - Output texts are written as (char *buf, int32_t size): at most size - 1 bytes plus a
 *   terminating zero; the export returns the full length of the text (without the zero),
 *   like snprintf, so a caller can retry with a larger buffer. buf may be NULL when size is 0.
 * - Buffers that the library fills are allocated by the caller with the documented size.
 * - A window handle (VTWindow) is a QWidget* of the host, passed as an opaque pointer.
 * - Results: 1 (or a positive count or identifier) for success, a small negative code for
 *   failure, as each export documents; veltra_results.h names every one of them. No
 *   exception or signal ever leaves an export: a failure inside is logged and turned into
 *   one of the failure codes the export documents (never a success value).
 * - Every export is called from the host's GUI thread. Long operations run inside the call
 *   and keep the host responsive by processing Qt events.
 * - VTInit must be the first call and VTExit the last.
 * - An acquisition export (VTCreateEquorix) keeps the host's events running from its call
 *   to its return, so the host's buttons may call other exports meanwhile. Those that use
 *   the force plate, the recording worker, the comparison slots or the tables then return
 *   VT_BUSY (-3) and change nothing (those without a result just do nothing):
 *   VTTestPFVide, VTReadCoefCalibration, VTInitPlate, VTSetProPlate,
 *   VTGetForcePlateInfo, VTStartAcquiCG, VTReadCG, VTStopAcquiCG, VTCreateEquorix,
 *   VTLoadMultiPost, VTLoadDataPost, VTCutPosturo, VTCalculPost, VTSetFilterPost,
 *   VTGraphPost, VTDrawCG, VTDrawMultiCG, VTDrawMultiCGColors, VTCheckDBVersion,
 *   VTLoadData, VTDelete, VTNbImg, VTType, VTSize, VTGetFreq, VTGetDuree, VTGetTime,
 *   VTGetDelaiImage, VTSetDateAcqui.
 *   VTExit returns -1 then. VTPause, VTCancel, VTValidate and VTGetInfoAcqui serve the
 *   running acquisition.
 * - The exports that compute from what VTInit sets up and VTExit releases (the comparison
 *   slots, the analysis streams, the current acquisition) return VT_NOT_INITIALISED (-10)
 *   before VTInit and after VTExit (VTSetFilterPost does nothing): VTLoadMultiPost,
 *   VTLoadDataPost, VTCalculPost, VTSetFilterPost, VTGraphPost, VTDrawCG, VTDrawMultiCG,
 *   VTDrawMultiCGColors, VTGetTime, VTGetDelaiImage.
 * - A host without a Qt application object may call every export: the library then creates
 *   its own on the calling thread (honouring QT_QPA_PLATFORM; "offscreen" when no display
 *   is reachable). Inside a Qt host it never creates a second one.
 */
#ifndef VELTRA_H
#define VELTRA_H

#include <stdint.h>

#include "veltra_results.h"

#if defined(_WIN32)
#  if defined(VT_BUILDING_LIBRARY)
#    define VT_EXPORT __declspec(dllexport)
#  else
#    define VT_EXPORT __declspec(dllimport)
#  endif
#else
#  define VT_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
#  define VT_API extern "C" VT_EXPORT
#else
#  define VT_API VT_EXPORT
#endif

/* Version of this header; VTGetVersion gives the version of the loaded library. */
#define VT_VERSION_MAJOR 6
#define VT_VERSION_MINOR 4
#define VT_VERSION_TEXT "6.40"

/* A host window: a QWidget* of the host, or NULL. */
typedef void *VTWindow;

/* ===================================================================================
 * Lifecycle, version, language
 * =================================================================================== */

/* Option bits of VTInit (argument options). Bits not listed have no effect. */
#define VT_OPT_PARAM_DYN      0x0001 /* create the dynamic-parameters dialog */
#define VT_OPT_PARAM_POS      0x0002 /* create the positional-parameters dialog */
#define VT_OPT_POSTURO        0x0004 /* posturography mode: force plate, posturography worker */
#define VT_OPT_PLATE_IN_PODO  0x0400 /* open the force plate although VT_OPT_POSTURO is clear */

/* Database name without posturography: the posturography table stays closed. */
#define VT_DB_NO_POSTURO "RURUVUZE"

/* Initialises the library. Must be the first call.
 *   instance  in   the host's module instance; not used (may be NULL).
 *   host      in   window that receives the notification events (may be NULL).
 *   database  in   database (alias) name under which the acquisition tables are opened,
 *                  "EQUORIX" for both programs; "RURUVUZE" opens no posturography table.
 *   options   in   VT_OPT_* bits; both programs pass VT_OPT_POSTURO.
 * Results:  1 ready; 2 ready, but the force plate's zero-load offsets showed a loaded plate;
 *          -2 already initialised (nothing changes); -3 failure during initialisation, the
 *          tables among them: the database name is not registered, or its database or one
 *          of the tables Plates, Data, RefValue, Norme (and Posturo unless "RURUVUZE") is
 *          missing (the library is closed again; the log says what failed); -5 (without
 *          force plate options) the pressure plate could not be set up; -6 the force plate
 *          was to be opened and did not answer; VT_ERR_CONFIG_UNREADABLE (-9, the library
 *          is closed again); VT_ERR_PLATE_IN_USE (-11, the force plate was to be opened and
 *          another process holds it: the library stays initialised without it, as after
 *          -6). */
VT_API int32_t VTInit(void *instance, VTWindow host, const char *database, int32_t options);

/* Closes what VTInit opened: the library's dialogs, then the recording worker (which halts
 * the force plate and closes its port), then the tables. Results: 1 closed; -1 an
 * acquisition is running (nothing is closed); -3 an unexpected failure while closing
 * (logged). A new VTInit is allowed afterwards. */
VT_API int32_t VTExit(void);

/* Writes the library version ("6.40", with the decimal separator of the user's locale)
 * into buf (see output texts). Returns the full length of the text; -1 after an unexpected
 * failure (logged). */
VT_API int32_t VTGetVersion(char *buf, int32_t size);

/* Selects the language of the library's texts and dialogs from a primary language
 * identifier (6 Danish, 7 German, 8 Greek, 9 English, 10 Spanish, 12 French, 16 Italian,
 * 17 Japanese, 19 Dutch, 21 Polish; any other selects English). Rebuilds the unit labels.
 * Returns 1 (true) also when the language files could not be switched (the failure is
 * shown to the user); 0 (false) when an unexpected failure stopped the call (logged). */
VT_API uint8_t VTTranslate(int32_t languageId);

/* Language slot in use (1 English, 2 Italian, 3 French, 4 Spanish, 5 Dutch, 6 German,
 * 7 Japanese, 8 Polish, 9 Greek, 10 Danish); -1 after an unexpected failure (logged). */
VT_API int32_t VTGetLanguageSlot(void);

/* Notification events. The library posts (never sends) a QEvent of the type returned by
 * VTNotificationEventType() to the host window; the event carries message, wParam and
 * lParam, read with VTNotificationRead. Messages:
 *   32537 video recording starts (wParam 1 or image number)
 *   32548 time stamp of that start (wParam 1 or image number; lParam ms since boot)
 *   32538 video recording ends
 *   32530 measurement window changed or cancelled: redraw
 *   32541 a library window was closed
 *   32529 the comparison window prints (wParam 8) */
#define VT_MSG_VIDEO_START     32537
#define VT_MSG_VIDEO_TIMESTAMP 32548
#define VT_MSG_VIDEO_END       32538
#define VT_MSG_MEASURE_CHANGED 32530
#define VT_MSG_WINDOW_CLOSED   32541
#define VT_MSG_COMPARE_PRINT   32529

/* QEvent::Type value of the library's notification events (registered once); -1 after an
 * unexpected failure (logged). */
VT_API int32_t VTNotificationEventType(void);

/* Reads a notification event (a QEvent* received by the host). Writes message, wParam and
 * lParam (any may be NULL). Returns 1 when event is a notification of the library, 0 when
 * it is another event, -1 when event is NULL (or after an unexpected failure, logged). */
VT_API int32_t VTNotificationRead(const void *event, int32_t *message, intptr_t *wParam,
                                  intptr_t *lParam);

/* ===================================================================================
 * Configuration: VELTRA.INI, display options, measuring units
 * =================================================================================== */

/* Sets a display option of the drawings (in memory only).
 *   option  in   1..29; options 1, 2 and 25 share one display mode (switching one on
 *                replaces the others, switching one off clears the mode).
 *   on      in   0 off, anything else on.
 * Results: 1 set; -1 unknown option number (nothing changes). */
VT_API int32_t VTConfig(int16_t option, uint8_t on);

/* Saves the display mode, options 3 to 16 and one unnumbered drawing flag into one memory
 * slot; VTRestoreConfig restores them (the load-time values when nothing was saved). */
VT_API void VTSaveConfig(void);
VT_API void VTRestoreConfig(void);

/* Sets a configuration value.
 *   key 0..28  VTConfig(key, value != 0) and its result.
 *   key 38     selects the language slot value directly (1..10, see VTGetLanguageSlot) and
 *              rebuilds the unit labels; 1.
 *   key 40     noise threshold of the configured plate's family, raw pressure 0..255
 *              (values outside are clamped); reloads the current acquisition so that it
 *              applies; 1.
 *   key 41     zoom of the image drawing in percent: 100..500, anything else sets 100; 1.
 *   key 42     pan of the image drawing in pixels: high 16 bits horizontal, low 16 bits
 *              vertical offset (each signed); 1.
 * Results: as above; -1 for any other key (29 included). */
VT_API int32_t VTSetConfiguration(int16_t key, int32_t value);

/* Reads a configuration value. key 39: 640 (drawing width, pixels); key 40: the current
 * noise threshold; keys 45 and 46: FPGA (45) or firmware (46) version of an open HVL-family
 * plate or walkway as major x 100 + minor. Results: the value; -1 for any other key or when
 * the version cannot be read. */
VT_API int32_t VTGetConfiguration(int16_t key);

/* Re-reads the posturography constants CG_Taille, CF_Pied and Axe_Pied ([POSTURO], in
 * hundredths) when VELTRA.INI exists. */
VT_API void VTConfigConstPost(void);

/* Writes into VELTRA.INI: Dynamic/Freq, DYNAMIC/Duration (whole seconds, rounded),
 * Config/UnitPressure and MesureSystem, Main/LastUser, PLATE/Filter, UsbFilter and
 * hvlFilter. Other lines of the file stay as they are. Results: 1 written; -1 the file
 * could not be written (it is then unchanged). */
VT_API int32_t VTSaveIni(void);

/* Pressure unit: 0 g/cm2, 1 kPa, 2 psi. Setting does not rebuild the labels and formats;
 * that happens at the next VTInit, VTTranslate or VTSetConfiguration key 38. Getting
 * returns -1 after an unexpected failure (logged), as do VTGetMesureSystem, the three
 * format exports and VTGetLastUser below. */
VT_API int32_t VTGetUnitPressure(void);
VT_API void VTSetUnitPressure(int32_t value);

/* Length system: 0 or 2 metric, 1 imperial. Setting does not rebuild the labels (as
 * above). */
VT_API int32_t VTGetMesureSystem(void);
VT_API void VTSetMesureSystem(int32_t value);

/* Write the printf-style number format of pressures, surfaces and path lengths in the
 * current units into buf (see output texts; e.g. "%5.0f"). Return the full length; -1
 * after an unexpected failure (logged). */
VT_API int32_t VTGetPressureFormat(char *buf, int32_t size);
VT_API int32_t VTGetSurfFormat(char *buf, int32_t size);
VT_API int32_t VTGetPathFieldFormat(char *buf, int32_t size);

/* Positioning accessory on a QUADRIX or HVLQUAD plate: 0 none, 1 or 2 selects the cells it
 * covers (they then read 0). */
VT_API void VTSetPositioneur(int32_t value);

/* Last practitioner (a user key of the host), kept for the host and written by VTSaveIni.
 * VTGetLastUser returns it (99 when VELTRA.INI names none). */
VT_API void VTSetLastUser(int32_t value);
VT_API int32_t VTGetLastUser(void);

/* ===================================================================================
 * Record lists: lists of result records handed to the host. The host creates and frees
 * the list; an export that fills one replaces its content.
 * =================================================================================== */

typedef struct VTRecordList VTRecordList;

/* Creates an empty list. Returns NULL only when memory is exhausted. */
VT_API VTRecordList *VTRecordListCreate(void);

/* Number of records in the list; -1 when list is NULL. */
VT_API int32_t VTRecordListCount(const VTRecordList *list);

/* Copies record index (0-based) into buf (at most size bytes). Returns the record's full
 * size in bytes; -1 when list is NULL or index is out of range. */
VT_API int32_t VTRecordListAt(const VTRecordList *list, int32_t index, void *buf, int32_t size);

/* Frees the list; NULL is allowed. */
VT_API void VTRecordListFree(VTRecordList *list);

/* ===================================================================================
 * Acquisition tables: version check, loading, deletion, questions about a stored
 * acquisition. Pressure-image acquisitions live in the table Data, posturography
 * recordings in Posturo, in the database of the data folder that the database name stands
 * for (<app>/aliases.ini, [Aliases] NAME=folder; the file folder/equorix.sqlite).
 * "Posturography mode" below means VTInit was called with VT_OPT_POSTURO.
 * =================================================================================== */

/* Checks the schema of the database behind a database name and sets the data path.
 * May be called before VTInit.
 *   database    in  database name ("EQUORIX"); "RURUVUZE" skips the table check.
 *   recreate    in  non-zero: the name is registered anew on the folder DATA of the
 *                   application folder (created when missing, with the library's tables
 *                   when its database lacks them, an older schema migrated; a newer one
 *                   is left untouched), whatever it stood for before.
 *   minimumX10  in  lowest accepted schema version × 10 (the programs pass 25).
 * The check itself only reads the database (it never switches its journal).
 * Results: 1 ready; -1 the name is not registered, its folder does not exist, or it could
 *          not be recreated; -2 the folder has no database or no table Version; -3 Version
 *          has no row "Data", or an acquisition is running (VT_BUSY; nothing checked);
 *          -4 round(version × 10) is below minimumX10, or above the version of this
 *          library (a newer program's database, which VTInit does not open either); -5 a
 *          table listed in Version is missing. */
VT_API int32_t VTCheckDBVersion(const char *database, uint8_t recreate, int32_t minimumX10);

/* Makes acquisition id the current one and, when buffer is not NULL, copies its N recorded
 * images into buffer (N × VTSize(id) bytes, one byte per cell, the maximum images left out;
 * the caller allocates that much).
 *   id      in   ID_Acq of a row of Data.
 *   buffer  out  recorded images, or NULL.
 * Results: N (recorded images, both feet for a dynamic recording); -1 no such row; -2 no
 *          plate row for its plate type, or a type outside 1..14; -3 unexpected failure;
 *          -4 no usable image data (empty, corrupt or short data, an image count or size
 *          that is not positive, images that do not fit the plate); -5 the posturography
 *          recording linked to a coupled acquisition cannot be loaded. */
VT_API int32_t VTLoadData(int32_t id, uint8_t *buffer);

/* Deletes acquisition id from Data. Outside posturography mode the posturography recording
 * linked to a coupled acquisition (kind 4) is deleted first.
 * Results: 1 deleted; -1 no such row. */
VT_API int32_t VTDelete(int32_t id);

/* Number of images of acquisition id. Posturography mode: samples of the Posturo row,
 * duration ms × frequency / 1000 rounded to the nearest sample, but never more than its
 * data holds; every copy of the trial's samples into a caller's buffer (VTLoadDataPost,
 * VTGraphPost) stays within this count. Otherwise: recorded images (a dynamic recording
 * gives the images of one foot). -1 when the row does not exist. */
VT_API int32_t VTNbImg(int32_t id);

/* Kind of acquisition id (TypeAcq: 0 static, 1 dynamic, 2 positional, 4 coupled, 5 steps
 * or walkway, 6 posturography), from Posturo in posturography mode, Data otherwise.
 * -1 when the row does not exist. */
VT_API int32_t VTType(int32_t id);

/* Cells per image of acquisition id (Data); -1 when the row does not exist. */
VT_API int32_t VTSize(int32_t id);

/* Frequency of acquisition id in images (or samples) per second, from Posturo in
 * posturography mode, Data otherwise; 0 when the row does not exist. */
VT_API int32_t VTGetFreq(int32_t id);

/* Duration of acquisition id in seconds: posturography mode, the time its samples cover
 * (VTNbImg / frequency, which is the row's duration for every trial the library records;
 * 0 for a frequency of 0); otherwise 0 for a static image (or a frequency of 0), else
 * images / frequency. -1 when the row does not exist. */
VT_API double VTGetDuree(int32_t id);

/* Time of image number image (0-based, limited to 0..N; N/2 for a dynamic recording) of
 * acquisition id, in ms: round(1000 / frequency × image). Loads id when it is not the
 * current acquisition. 0 for a static image or a frequency of 0; -1 when id cannot be
 * loaded. */
VT_API int32_t VTGetTime(int32_t id, int32_t image);

/* Image period of acquisition id in ms (1000 / frequency, 0 below 1 image per second).
 * Loads id when it is not the current acquisition; -1 when it cannot be loaded. */
VT_API double VTGetDelaiImage(int32_t id);

/* Sets the date of the acquisition about to be loaded, as a day count (days since
 * 1899-12-30, fraction = time of day); the aged-plate correction compares it with the
 * configured date. */
VT_API void VTSetDateAcqui(double date);

/* ===================================================================================
 * Force plate service: the three-sensor force plate on its serial link
 * Result codes shared by these exports: 1 ok; 2 the plate was loaded when its zero was
 * read; -2 plate not present (not opened by VTInit or VTInitPlate); -3 port closed or
 * cannot be opened; -5 no reply; -6 malformed reply.
 * =================================================================================== */

/* Reads the zero-load offsets of the three sensors (no change to the port settings) and
 * writes them to VELTRA.INI (PlatePosturo/Offset0-2, zeros after a failure).
 * Results: 1; 2 loaded plate (a sensor read above its limit: 10000 on a serial plate,
 * 20000 on a USB plate); -2; -3; -5; -6. */
VT_API int32_t VTTestPFVide(void);

/* Reads the calibration from the plate's memory and saves it to VELTRA.INI
 * (PlatePosturo/CCalibration0-2, times 1000).
 *   coefficients  out  three floats: raw units per load unit of the sensors G (left),
 *                      D (right), C (front); the previous values after a failure.
 * In posturography mode the port reads block during the exchange and go back to the
 * configured read mode (PlatePosturo/VisuRealTime) afterwards.
 * Results: 1; -1 coefficients is NULL; -2; -3; -5; -6. */
VT_API int32_t VTReadCoefCalibration(float *coefficients);

/* Opens and initialises the force plate outside VTInit (port PlatePosturo/PortComm).
 *   useStoredHandle  in  non-zero: take the port over as configured, read the calibration
 *                        from the file instead of the plate ("Lecture Coeff" and the
 *                        calibration-in-plate flag are switched off) and use the stored
 *                        offsets; zero: read calibration and offsets from the plate.
 * On success the port switches to immediate reads (serial plate).
 * Results: 1; 2 loaded plate; -8 VELTRA.INI does not exist; -9 it cannot be read;
 * otherwise the failure of the initialisation (-2, -3, -5, -6, -11 in use by another
 * process). */
VT_API int32_t VTInitPlate(uint8_t useStoredHandle);

/* Sets (non-zero) or clears (0) the calibration-in-plate flag: when set, initialising the
 * plate reads the calibration from its memory even when PlatePosturo/"Lecture Coeff" is
 * off. The training program clears it before VTInit. */
VT_API void VTSetProPlate(int32_t flag);

/* Items of VTGetForcePlateInfo. */
#define VT_PLATE_INFO_LINK_TYPE        0 /* "1" serial plate, "2" USB plate */
#define VT_PLATE_INFO_FIRMWARE         1 /* firmware version (4 characters) */
#define VT_PLATE_INFO_IDENTIFICATION   2 /* identification text (11 characters) */
#define VT_PLATE_INFO_CALIBRATION_DATE 3 /* "dd/mm/yy" as read from the plate */
#define VT_PLATE_INFO_STATUS_VALUE     4 /* status value of the last status reading */
#define VT_PLATE_INFO_PORT             5 /* device path of the configured port */
#define VT_PLATE_INFO_HOLDER           6 /* process holding the port after a -11, "0" unknown */

/* Writes one fact about the force plate into buf (see output texts); texts read from the
 * plate are empty until the plate has been initialised. Returns the full length of the
 * text; -1 for an unknown item. */
VT_API int32_t VTGetForcePlateInfo(int32_t item, char *buf, int32_t size);

/* ===================================================================================
 * Pressure plate: the plate named in VELTRA.INI ([PLATE] NAME, Interface), set up by
 * VTInit from the plate table (its row of the same name). Images are one byte per cell
 * (raw pressure 0..255), row by row. Type numbers: 1 ARVEN, 2 SORVEN, 3 PLANO, 4 PLANOPCI,
 * 5 ARVENPCI, 6 SORVENPCI, 7 QUADRIX, 8 HV40, 9 HVLQUAD, 10 LANE64, 11 HVL40PCB,
 * 12 STRIDEX, 13 LANE128, 14 HVL64PCB. VTGetConfiguration keys 45 and 46 give the FPGA
 * and firmware versions of an HVL-family plate.
 * =================================================================================== */

/* Images per second that the plate delivers: read for half a second and counted (QUADRIX
 * starts measuring first; the HVL family answers 100 at once without measuring). Returns
 * 0 when the plate cannot measure or reads no images in this version; VT_BUSY (-3) while
 * an acquisition runs. */
VT_API int32_t VTScanSpeed(void);

/* Builds the ghost-cell list of a QUADRIX or HVLQUAD plate: with nothing on the plate,
 * reads ten images 100 ms apart, takes each cell's maximum, applies the column and
 * diagonal filters when [quadrix] fColonne and fDiagonale are on (with Filtered), and
 * writes the cells that still read non-zero to VELTRA.INI [quadrix] GhostTable (indices
 * joined by ","). The list applies from the next image on when [quadrix] Filtered and
 * fGhost are on. Returns the number of cells listed; VT_ERR_NO_GHOST_LIST (-1) the plate
 * is neither QUADRIX nor HVLQUAD, or is not open or cannot start; VT_BUSY (-3) while an
 * acquisition runs. */
VT_API int32_t VTBuildGhostList(void);

/* Sets the noise threshold (raw pressure): VTSetConfiguration(40, threshold & 0xFF).
 * The first argument is not used. Returns that call's result (1). */
VT_API int32_t VTSetFilter(int32_t ignored, int32_t threshold);

/* The current noise threshold (raw pressure 0..255); both return the same value. */
VT_API uint8_t VTGetFilter(void);
VT_API uint8_t VTGetUsbFilter(void);

/* Type number of the library's pressure plate (0 when none was set up). */
VT_API int32_t VTGetPlateAcq(void);

/* Type number of the plate of the current acquisition (0 when none is loaded). */
VT_API int32_t VTGetPlateMeasure(void);

/* Items of VTGetPressurePlateInfo. */
#define VT_PRESSURE_INFO_NAME             0 /* model name as the plate table spells it */
#define VT_PRESSURE_INFO_COLUMNS          1 /* cells per row */
#define VT_PRESSURE_INFO_ROWS             2 /* rows of cells */
#define VT_PRESSURE_INFO_MAX_RATE         3 /* images per second the model can deliver */
#define VT_PRESSURE_INFO_OPENED           4 /* "1" the plate's device is open, else "0" */
#define VT_PRESSURE_INFO_DEVICE_THRESHOLD 5 /* noise threshold the plate itself reports
                                               (HVL family; 2 when it cannot be read) */

/* Writes one fact about the library's pressure plate into buf (see output texts); the
 * texts are empty (numbers "0") until VTInit has set a plate up. Returns the full length
 * of the text; VT_ERR_BAD_ARGUMENT (-1) for an unknown item; VT_BUSY (-3) while an
 * acquisition runs. */
VT_API int32_t VTGetPressurePlateInfo(int32_t item, char *buf, int32_t size);

/* Reads one image from the pressure plate, corrected as every acquisition reads it (the
 * model's corrections, the positioning accessory, the ghost filters, the empty-image
 * rule), for service and diagnosis. A QUADRIX plate is started measuring first.
 *   buffer  out  columns x rows bytes (VTGetPressurePlateInfo), raw pressure, row by row.
 *   size    in   bytes available in buffer.
 * Results: 1 read; VT_ERR_BAD_ARGUMENT (-1) buffer NULL or smaller than one image;
 * VT_ERR_PRESSURE_PLATE_CLOSED (-2) no plate is set up or its device is not open;
 * VT_BUSY (-3) while an acquisition runs; VT_ERR_NO_IMAGE (-5) the plate delivered no
 * image (it stayed silent, sent a broken transfer or vanished); buffer is then as the
 * plate's reading left it. */
VT_API int32_t VTReadPlateImage(uint8_t *buffer, int32_t size);

/* ===================================================================================
 * Colour scale: the library-wide palette of 39 colours used by every drawing, and the
 * colour legends. A colour is an int32_t with red in the low byte, green in the second
 * and blue in the third byte. Entries: 0 background, 1..20 pressure classes (1 lowest),
 * 21 text, 22..34 and 36..37 overlay and pen colours (31 line colour, 33 foot colour),
 * 35 edit fields of the library's parameter dialogs, 38 free.
 * =================================================================================== */

/* Resets the palette to the library's default colours. */
VT_API void VTInitColors(void);

/* Sets palette entry index (in, 0..38) to color (in). Entry 35 also recolours the
 * duration and scan fields of the positional-parameters dialog.
 * Returns index; -1 when index is outside 0..38 (nothing changes). */
VT_API int32_t VTSetColor(uint8_t index, int32_t color);

/* Returns palette entry index (in, 0..38); -1 when index is outside 0..38. */
VT_API int32_t VTGetColor(uint8_t index);

/* Legend kinds (argument kind of the VTColorSample family): 5 seven reddish classes,
 * 6 seven bluish classes, any other value the twenty palette classes; kind 1 labels only
 * every labelStep-th cell and writes transparent labels in black. */

/* Draws a colour legend into the window (in; a host QWidget*, see VTInitDraw) over the
 * rectangle left, top, right, bottom (in, pixels; right and bottom excluded): cells
 * stacked from the top when the rectangle is at least as high as wide, else side by side
 * from the left, class 1 first. labelStep (in): 0 no labels, else each cell but the last
 * is labelled with its upper pressure percentage (kind 1: cells whose index is a multiple
 * of labelStep). transparent (in): non-zero draws labels without background (white text,
 * black for kind 1), else on the palette background in the text colour.
 * Does nothing for a NULL or destroyed window. */
VT_API void VTColorSample(VTWindow window, int32_t left, int32_t top, int32_t right,
                          int32_t bottom, int32_t labelStep, uint8_t transparent, uint8_t kind);

/* Same as VTColorSample, drawn with painter (in; an active QPainter* of the host).
 * Does nothing for a NULL or inactive painter. */
VT_API void VTColorSampleDC(void *painter, int32_t left, int32_t top, int32_t right,
                            int32_t bottom, int32_t labelStep, uint8_t transparent, uint8_t kind);

/* Writes a legend picture of width x height pixels (in) to fileName (in, UTF-8): white
 * picture, opaque labels black on white, the legend over the rectangle from (left, top)
 * to (width, height). A name ending in ".bmp" (any case) gives a BMP file, any other name
 * a JPEG file. Errors are ignored (no file is written). */
VT_API void VTColorSampleToFile(int32_t left, int32_t top, int32_t width, int32_t height,
                                int32_t labelStep, uint8_t transparent, uint8_t kind,
                                const char *fileName);

/* ===================================================================================
 * Drawing target: the host window into which pressure images and acquisition previews
 * are drawn. The library keeps a picture of each window it draws into and paints it on
 * the window's paint events; a destroyed window is forgotten at once. Exports that draw
 * into the drawing target return -2 while none is registered (or it was destroyed).
 * =================================================================================== */

/* Registers window (in; a host QWidget*; NULL clears the target) and the drawing
 * rectangle top, left, bottom, right (in, pixels of the window, bottom and right
 * excluded) as the drawing target. Ignored while the application is closing. */
VT_API void VTInitDraw(VTWindow window, int16_t top, int16_t left, int16_t bottom,
                       int16_t right);

/* ===================================================================================
 * Pressure image drawing: images of the current acquisition drawn into the drawing
 * target (VTInitDraw) as one dot per loaded cell, its colour the cell's pressure class
 * (VTSetColor entries 1..20) and its half-size class / 40 of the cell (at least the
 * minimum dot size). The resolution factor is the display mode of VTConfig (option 1:
 * each image doubled once, 2: twice, 25: three times; none: the plate's own cells), the
 * zoom percent and pan (pixels) those of VTSetConfiguration keys 41 and 42, the zoom
 * factor that of the last VTDrawCG (1 until then). Cells below the plate's noise
 * threshold, and cells of 0, are not drawn.
 * =================================================================================== */

/* Sets the dot style of every pressure image drawing (library-wide, kept until changed).
 *   shape          in  0 rectangles, 1 ellipses (default 0).
 *   minimumDotPx   in  lower bound of a dot's half-size, 0..64 pixels (default 1).
 *   ghost          in  non-zero: a silhouette is drawn underneath, full-cell dots in
 *                      colour 33 (the foot's maximum image for a two-foot dynamic
 *                      acquisition, the image itself otherwise); default 0.
 *   singleColour   in  non-zero: dots and silhouette outlined in colour 34 (default 0).
 * Results: 1; -1 a shape or size outside those ranges (nothing changes). */
VT_API int32_t VTSetDrawStyle(uint8_t shape, int32_t minimumDotPx, uint8_t ghost,
                              uint8_t singleColour);

/* Draws one image of acquisition id (loaded when it is not the current one; 0 = the
 * current one) into the drawing window.
 *   imageNumber  in  from 1. Kind 0 draws its image; kinds 1, 2 and 4 image imageNumber
 *                    of 1..N; kind 5 image imageNumber of its recorded images and their
 *                    maximum image (N + 1). Kind 1 (two feet, N images): imageNumber above
 *                    N/2 draws the foot's maximum image; part 2 draws image N/2 + n.
 *   part         in  1 left foot, 2 right foot, other values the whole acquisition.
 *   option       in  drawing options, kept with the acquisition: VT_DRAW_FOOT_GEOMETRY.
 * Other kinds draw nothing and return 1.
 * Results: 1; 0 an image number outside a kind-5 acquisition ("no img invalid" logged,
 * nothing drawn); -1 the acquisition cannot be loaded (window cleared); -2 no drawing
 * window; -5 no acquisition loaded ("Acqui not loaded : ...") or an image number 0 or
 * beyond N ("Invalid img nr : ..."), nothing drawn; -3 while an acquisition export runs;
 * -10 before VTInit or after VTExit. */
VT_API int32_t VTDraw(int32_t id, int32_t imageNumber, uint8_t part, int32_t option);

/* Drawing option bit: the foot geometry overlay. Over each footprint (one per image of a
 * two-foot dynamic acquisition or of part 1 or 2; otherwise the left and right halves of
 * the plate), its axis from the heel centre to the forefoot centre (the centres of the
 * loaded cells of the rear and front 30 % of its length) in colour 37, its two widest
 * cells across the axis marked, and in colour 21 its length along the axis, its width
 * across it (the current length unit) and the axis angle to the plate's front-to-back
 * direction in degrees, positive when the toes turn outwards. */
#define VT_DRAW_FOOT_GEOMETRY 0x0001

/* Draws count images of acquisition id side by side into the drawing window, each in an
 * equal column of the drawing rectangle, left to right.
 *   imageNumbers in  count image numbers, each as VTDraw's imageNumber.
 *   parts        in  count parts as VTDraw's part, or NULL (whole acquisition).
 *   count        in  1..16.
 *   option       in  as VTDraw (VT_DRAW_FOOT_GEOMETRY).
 * Results: 1; 0, -1, -2, -3, -5 and -10 as VTDraw (the first refused number decides;
 * nothing is drawn then); -1 also for a NULL imageNumbers or a count outside 1..16. */
VT_API int32_t VTDrawMulti(int32_t id, const int32_t *imageNumbers, const uint8_t *parts,
                           int32_t count, int32_t option);

/* Writes the picture of VTDrawMulti, width x height pixels (in, 1..8192 each) in the
 * printing colours (white background, black texts), to fileName (in, UTF-8): a name
 * ending in ".png" gives a PNG file, ".bmp" a BMP file (any case), any other name a JPEG
 * file. Needs no drawing window.
 * Results: 1; 0, -1, -3, -5 and -10 as VTDraw; -1 also for a NULL or empty file name, a
 * size outside 1..8192, a NULL imageNumbers or a count outside 1..16; -4 the file could
 * not be written (logged). */
VT_API int32_t VTDrawMultiSave(int32_t id, const int32_t *imageNumbers, const uint8_t *parts,
                               int32_t count, int32_t option, int32_t width, int32_t height,
                               const char *fileName);

/* The dynamic step display: image imageNumber (in, from 1, in recording order: for a
 * two-foot dynamic acquisition 1..N/2 the left foot, N/2 + 1..N the right foot) of
 * acquisition id drawn over the silhouette of its foot's maximum image (the style's
 * silhouette colours, whatever VTSetDrawStyle's ghost), with the path of the centre of
 * pressure from the foot's first image to this one (colour 31, 2 pixels) ending in a cross
 * (colour 37). option (in) as VTDraw.
 * Results: 1; 0, -1, -2, -3, -5 and -10 as VTDraw. */
VT_API int32_t VTDrawStepDyn(int32_t id, int32_t imageNumber, int32_t option);

/* ===================================================================================
 * Acquisition control: answers of the host while an acquisition export runs.
 * =================================================================================== */

/* Toggles the paused flag of the waiting phase. Returns the new state: 1 paused, 0 not;
 * -1 after an unexpected failure (logged; the flag is unchanged).
 * While paused, the preview of VTCreate holds its image and the waiting phase of
 * VTCreateEquorix goes on: a VTValidate takes effect once the pause is released, a
 * VTCancel ends the wait at once. Once a trial records, the flag is ignored: a recording
 * is not paused. */
VT_API int32_t VTPause(void);

/* Ends the waiting phase or the acquisition that is running (sets the idle flag); an
 * acquisition ended this way during its waiting phase returns -3. */
VT_API void VTCancel(void);

/* Ends the waiting phase (or the preview of VTCreate) of an acquisition export and starts
 * recording. */
VT_API void VTValidate(void);

/* ===================================================================================
 * Podometric acquisition: images of the pressure plate stored as rows of Data, and steps
 * recorded one by one in the step table TmpStep. The call runs the acquisition on the
 * caller's thread and keeps the host's events running (VTPause, VTCancel, VTValidate);
 * another acquisition export called meanwhile returns -3 and changes nothing. Before
 * VTInit and after VTExit these exports return VT_NOT_INITIALISED (-10).
 * =================================================================================== */

/* Acquires and stores pressure images.
 *   kind          in   0 static image, 1 one foot after the other (left, then right, each
 *                      step waited for, played back and confirmed by the operator), 2
 *                      positional sequence.
 *   weight        in   patient weight, kg (stored as Poids).
 *   option        in   200 with kind 2: only the maximum image is stored, as a static
 *                      image (kind 0, frequency 0); out: 1 when recorded with video, else 0
 *                      (may be NULL).
 *   noDialog      in   non-zero: the parameters dialog is not shown; the last values (or
 *                      those of VTSetParamAcq) are used.
 *   videoAllowed  in   non-zero: the dialog's video box can be ticked.
 * Kinds 0 and 2 first show the live preview in the drawing window until VTValidate (or
 * VTCancel); kind 1 starts at once. An HVL-family plate that stopped answering, or that
 * the system suspended, is set up again first.
 * Results: the new ID_Acq; -1 the parameters dialog was cancelled, kind is not 0, 1 or
 * 2, or the images could be neither stored nor kept (the operator is told); -2 no drawing window (VTInitDraw); -3 an acquisition is running (also
 * during a series of VTCreateStepDyn steps, until VTCancel), or VTCancel came first;
 * -5 the acquisition did not complete (the plate failed during it); -6 the plate does
 * not answer ("Plate-forme podo absente ou défectueuse !"), or a QUADRIX plate cannot
 * start measuring (before any preview); VT_ERR_TRIAL_KEPT (-12) the images were recorded
 * but not stored (the database stayed locked through a minute of retries, or storing
 * failed): they are kept in <app>/DATA/recovery/, the operator is told, and the next
 * VTInit offers to store them. */
VT_API int32_t VTCreate(uint8_t kind, float weight, int16_t *option, uint8_t noDialog,
                        uint8_t videoAllowed);

/* Records one step into the step table. The library stays busy for other acquisitions
 * (VTCreate returns -3) until the host ends the series with VTCancel.
 *   firstStep  in   non-zero for the first step of a series: the dynamic dialog is shown
 *                   (unless noDialog), and the scale of the series is taken from it.
 *   weight     in   patient weight, kg.
 *   foot       out  the recognised foot: 1 left, 2 right, 0 not recognised (may be NULL).
 *   results    in/out  receives one record per image of the step, appended: three floats,
 *                   surface, peak pressure and mean pressure in the configured units.
 *   noDialog   in   non-zero: no dialog.
 * Results: the step's ID_Acq in TmpStep; -1 the dialog was cancelled; -3 an acquisition
 * export is running; -6 the plate is neither a measuring QUADRIX nor of the HVL family;
 * -9 the capture failed or was cancelled (nothing stored). */
VT_API int32_t VTCreateStepDyn(uint8_t firstStep, float weight, uint8_t *foot,
                               VTRecordList *results, uint8_t noDialog);

/* Works on the step id of the step table, then recomputes the current acquisition's
 * results.
 *   operation  in   0 delete; 1 a left step becomes right; 2 a right step becomes left;
 *                   3 load it as the current acquisition; 4 store a two-foot recording
 *                   (kind 1) made of left step id and right step secondId, trimmed and
 *                   normalised; 5 store the step as a sequence (kind 5).
 * Results: 1, or the new ID_Acq (4, 5); -1 the step table is not open, a step is missing
 * (4: "Enregistrement 2 introuvable" is shown for secondId) or the operation is unknown;
 * -3 an acquisition export is running. */
VT_API int32_t VTModifyStepDyn(int32_t operation, int32_t id, int32_t secondId);

/* Sets the parameters of the next acquisitions without a dialog (video off).
 *   kind         in   1 or 5: dynamic (images per foot = durationS x frequencyHz);
 *                     2: positional (images = durationS x frequencyHz, 10 scans per image).
 *   durationS    in   seconds.   frequencyHz  in  images per second.
 * Results: 1; -1 another kind; -3 an acquisition is running. */
VT_API int32_t VTSetParamAcq(uint8_t kind, int32_t durationS, int32_t frequencyHz);

/* Opens the live centre-of-pressure window ("Centres de gravité") full screen over the
 * host window and returns when it closes. "&Commencer" traces the centre of pressure of
 * the patient on the pressure plate, one point per static image read, until the window
 * closes; the practitioner draws the rectangle of allowed positions with the mouse, and a
 * centre outside it is drawn red, shows the warning of the side it left by and, when
 * "Alarme sonore" is ticked, plays the lateral or antero-posterior alarm. Nothing is
 * stored. Meanwhile the library is busy: the other acquisition exports return -3;
 * VTCancel ends the trace, and VTExit closes the window first. Every close posts 32541
 * (VT_MSG_WINDOW_CLOSED) to the host window.
 *   reserved  in   not used (may be NULL).
 * Results: VT_LIVE_QUIT (1) closed with "&Quitter"; VT_LIVE_CLOSED (2) closed by the host,
 * the window's close box or VTExit, or not shown because nobody can see it (no display);
 * -3 an acquisition is running; -10 before VTInit or after VTExit. */
VT_API int32_t VTLive(void *reserved);

/* ===================================================================================
 * Coupled recordings: a pressure mat lying on the force plate, both recorded together
 * (library initialised without VT_OPT_POSTURO, with VT_OPT_PLATE_IN_PODO so that the
 * force plate is opened). A coupled sample is four (X, Y) pairs of 4-byte floats in mm:
 * the mat's centre of pressure of the whole image, of its left half and of its right half,
 * in the mat's frame (origin at the middle of the mat, X towards its right edge, Y towards
 * its front edge), then the force plate's centre of pressure in the force plate frame. The
 * mat lies centred across the plate with its back edge 11 mm in front of the sensors' base
 * line, so its Y moves into the force plate frame by rows x row pitch / 2 + 11 - 115.47 mm.
 * While VTCreateCouplage runs, the plate exports return -3 and change nothing.
 * =================================================================================== */

/* Records a coupled trial: the mat's preview until VTValidate (or VTCancel), then the
 * mat's images and the force plate's samples together with the progress dialog. Stores
 * the samples in Posturo (kind 4, durationMs x frequencyHz / 1000 samples of four pairs)
 * and the images in Data (kind 4, one image in frequencyHz / 5 kept, their frequency 5;
 * VP names the Posturo row), then checks the mat's drift against the force plate
 * (VTGetDeltaY, the drift log "_molta.log" and VELTRA.INI [Old]).
 *   durationMs ... heightCm  in  as VTCreateEquorix (durationMs at most 102400).
 *   weightKg         in  patient weight, kg (stored as Poids).
 *   noPressurePlate  in  non-zero: the images are blank (the force plate alone).
 * Results: the ID_Acq of the Data row; -1 the situation is "TEST" (recorded and shown, not
 * stored), or the trial could be neither stored nor kept (the operator is told); -2 no
 * drawing window (VTInitDraw); -3 an acquisition is running, VTCancel came first, or the
 * progress dialog's "&Annuler"; -5 the trial did not complete (bad parameters, a plate
 * failed: the operator is told), or the library is in posturography mode; -6 the mat is
 * not set up; VT_ERR_TRIAL_KEPT (-12) recorded, kept in <app>/DATA/recovery/ for a later
 * store. Before VTInit and after VTExit: VT_NOT_INITIALISED (-10). */
VT_API int32_t VTCreateCouplage(int32_t durationMs, int32_t frequencyHz, const char *typeCode,
                                const char *situation, int32_t patientType, int32_t shoeSize,
                                int32_t heightCm, float weightKg, uint8_t noPressurePlate);

/* dY of the last coupled trial recorded or loaded, mm: the mean Y of the force plate minus
 * the mean Y of the mat (whole image) moved into the force plate frame. 0 before any. */
VT_API double VTGetDeltaY(void);

/* Starts or stops the continuous mode of a QUADRIX mat; starting also switches the noise
 * threshold to the mat's own (PLATE/UsbFilter). Other mats: nothing to do.
 * Results: 1; -6 (VTStartAcqContinue) the mat does not start; -3 an acquisition runs. */
VT_API int32_t VTStartAcqContinue(void);
VT_API int32_t VTStopAcqContinue(void);

/* Reads one image of the mat and gives its centre of pressure and the load of each half.
 *   xCells, yCells  out  centre of pressure of the whole image, in cells from 0 (X column,
 *                        Y row from the front edge).
 *   left, right     out  sum of the loaded values of the left and right half.
 * Any pointer may be NULL. Results: 1; -1 no image was read (nothing written); -3 an
 * acquisition runs. */
VT_API int32_t VTReadPodoCG(float *xCells, float *yCells, float *left, float *right);

/* ===================================================================================
 * Posturography: recording on the force plate, live feed, comparison slots and
 * trajectory drawing. A sample is X then Y, 4-byte floats in mm, in the force plate frame
 * (origin at the centroid of the three sensors, X to the right, Y to the front).
 * =================================================================================== */

/* Records a trial and stores it in Posturo. The call waits (keeping the host responsive)
 * for VTValidate or VTCancel, then records with the progress dialog ("&Terminer" ends the
 * trial early and keeps it, "&Annuler" drops it) and, when PlatePosturo/VisuRealTime is
 * on, the live trajectory in the drawing window.
 *   durationMs   in  duration, ms (at most 409600).
 *   frequencyHz  in  5, 10, 20 or 40 samples per second.
 *   typeCode     in  protocol code (CodeType, at most 30 characters; may be NULL).
 *   situation    in  situation code (at most 10 characters); "TEST" records and shows the
 *                    trial but stores nothing.
 *   patientType  in  low byte used; shoeSize, heightCm in: low 16 bits used (cm).
 * Stores round(durationMs x frequencyHz / 1000) samples (halves up), or after "&Terminer"
 * the samples recorded, with Duree = samples x 1000 / frequency: the time they cover.
 * When a frame cannot be decoded the trial ends there: the samples before it are stored
 * with Duree shortened to match, and a warning ("Erreur traitement data : ...") tells the
 * operator.
 * Results: the new ID_Acq; -2 no drawing window (VTInitDraw); -3 an acquisition is
 * running, VTCancel came before VTValidate, or "&Annuler" was pressed; -5 nothing stored:
 * bad parameters ("Erreur Paramètres incorrects"), the plate failed or fell silent
 * ("Erreur init plate POSTURO"), not one frame could be decoded ("Erreur traitement
 * data"), nothing was recorded, or the situation is "TEST", or the trial could neither be
 * stored nor kept (shown to the operator); VT_ERR_TRIAL_KEPT (-12) the trial was recorded but
 * not stored: the database stayed locked by another program through a minute of retries
 * (the progress dialog says so meanwhile; its buttons and VTCancel end the waiting), or
 * storing failed. The samples are kept in <app>/DATA/recovery/, the operator is told, and
 * the next VTInit offers to store them (the stored trial gets a new ID_Acq, shown then). */
VT_API int32_t VTCreateEquorix(int32_t durationMs, int32_t frequencyHz, const char *typeCode,
                               const char *situation, int32_t patientType, int32_t shoeSize,
                               int32_t heightCm);

/* Values of the last recording (refreshed during a recording in live view).
 *   load         out  total load of the last frame (load unit of the calibration).
 *   inclination  out  antero-posterior sway angle of the last sample, degrees.
 *   lateral      out  lateral sway angle of the last sample, degrees.
 * Any pointer may be NULL. Returns the bits of the lateral angle (an IEEE single); -1 (all
 * bits set: a NaN, never an angle) after an unexpected failure (logged). */
VT_API int32_t VTGetInfoAcqui(float *load, float *inclination, float *lateral);

/* Live feed for the training program: VTStartAcquiCG starts streaming at 20 Hz; each
 * VTReadCG reads one fresh frame (blocking up to 1000 ms), discards what else waits on the
 * line and pauses 20 ms; VTStopAcquiCG halts the plate.
 * VTStartAcquiCG results: 1; -2 no plate detected; -3 the port cannot be opened or
 * configured.
 * VTReadCG: xMm, yMm out (mm; 0 and 0 when the load is below 1), load out (any may be
 * NULL). Results: 1 a frame was decoded; -1 nothing, an acknowledgement or a bad frame.
 * VTStopAcquiCG: 1; -1 an unexpected failure while halting (logged). */
VT_API int32_t VTStartAcquiCG(void);
VT_API int32_t VTReadCG(float *xMm, float *yMm, float *load);
VT_API int32_t VTStopAcquiCG(void);

/* Loads trials into the comparison slots.
 *   ids  in  one ID_Acq per slot (8 in posturography mode, 4 otherwise); 0 empties the
 *            slot; a slot already holding its identifier is kept.
 * Each loaded slot holds the samples and their centre-of-gravity estimate.
 * Results: 1; -1 a trial cannot be loaded (that slot is emptied, the drawing window is
 * cleared, the later slots are left as they were), or ids is NULL. */
VT_API int32_t VTLoadMultiPost(const int32_t *ids);

/* Makes the slot holding id the current trial and copies its samples.
 *   id           in   ID_Acq of a loaded slot (otherwise the current trial is used).
 *   destination  out  n x 2 floats (n = VTNbImg(id) samples), or NULL. At most that many
 *                     are written, also when the current trial is another one.
 * The slot's samples (filtered by VTSetFilterPost, if it was called) always replace the
 * current trial's, also when the check below fails.
 * Results: 0; -2 a sample lies beyond 1000 mm (logged; nothing copied to destination). */
VT_API int32_t VTLoadDataPost(int32_t id, float *destination);

/* Sets the analysis window of the parameters and graphs, in whole seconds (truncated;
 * start at least 0; swapped when the end comes first; 0 and 0 = the whole trial).
 * Returns the larger of the two bounds; -1 after an unexpected failure (logged; the window
 * is unchanged). */
VT_API int32_t VTCutPosturo(float firstS, float secondS);

/* Drawing options of the trajectories.
 *   options  in  bits: 0 or 4 the 90 % ellipse of each trajectory, 1 graduated grid,
 *                3 axes through the reference point, 5 foot outlines, 6 red centre mark,
 *                7 norm rectangle (Norme row of the trial's FK_Norm, else the first row).
 *   value    in  drawing value (kept).
 *   firstBitmap, secondBitmap  in  picture files drawn as background in modes 1 and 3;
 *                NULL or "" keeps the picture already loaded, a file that cannot be read
 *                leaves none (logged). */
VT_API void VTSetOutilsDraw(int32_t options, int32_t value, const char *firstBitmap,
                            const char *secondBitmap);

/* Draws the trajectory of trial id (loaded when it is not the current one; 0 = the
 * current one) into the drawing window: 440 mm across at zoom 1, origin in the middle and
 * 135.47/440 of the height above the bottom.
 *   count       in  samples to draw (low 16 bits); 0 or more than the trial holds shows
 *                   "Invalid img nr : ..." and draws 1.
 *   offsetX, offsetY in  pixels (low 16 bits, signed).
 *   zoom        in  1 = 440 mm across.
 *   referenceKind in 0 polygon centre, 1 foot line, 2 foot axis, 3 heel, 4 pressure mat.
 *   background  in  0 none, 1 first bitmap (the picture is also written to "_system.bmp"
 *                   in the application folder), 2 plain, 3 second bitmap.
 * Results: 1; -1 the trial cannot be loaded (window cleared); -2 no drawing window;
 * -5 no trial loaded ("Acqui not loaded : ..."). */
VT_API int32_t VTDrawCG(int32_t id, int32_t count, int32_t offsetX, int32_t offsetY,
                        float zoom, uint8_t referenceKind, uint8_t background);

/* Draws up to four trials together (ids: four ID_Acq, 0 for none; a loaded slot is used,
 * otherwise the trial is read), with the settings of VTDrawCG; loadId (in, or 0) becomes
 * the current trial. Results: 1; -2 no drawing window. */
VT_API int32_t VTDrawMultiCG(const int32_t *ids, int32_t loadId, int32_t offsetX,
                             int32_t offsetY, float zoom, uint8_t referenceKind,
                             uint8_t background);

/* Draws up to eight trials together, each in its own colours and up to its own sample, with
 * the settings of VTDrawCG; loadId (in, or 0) becomes the current trial.
 *   ids          in  eight ID_Acq, 0 for none (a loaded slot is used, otherwise the trial
 *                    is read).
 *   imageCounts  in  eight sample counts: trial i is drawn from its first sample to its
 *                    imageCounts[i]-th; 0 (or more than it holds) draws all of it.
 *   lineColors   in  eight trajectory colours (see VTSetColor); -1: trial i is not drawn.
 *   toolColors   in  eight colours of each trial's tools (ellipse); -1: its line colour.
 *   background   in  as VTDrawCG (1 also writes "_system.bmp").
 * A NULL imageCounts or toolColors array stands for eight 0 or -1; a NULL ids or
 * lineColors draws no trial. Results: 1; -2 no drawing window. */
VT_API int32_t VTDrawMultiCGColors(const int32_t *ids, const int32_t *imageCounts,
                                   const int32_t *lineColors, const int32_t *toolColors,
                                   int32_t loadId, int32_t offsetX, int32_t offsetY, float zoom,
                                   uint8_t referenceKind, uint8_t background);

/* Stabilometric and spectral parameters of a trial loaded in a comparison slot, over the
 * analysis window of VTCutPosturo, with the spectrum options of VTSetParamFFT.
 *   id             in   ID_Acq of a loaded slot (without one, the streams of the previous
 *                       call are used again).
 *   referenceKind  in   0 polygon centre, 1 foot line, 2 foot axis, 3 heel, 4 pressure mat.
 *   stabilo        out  41 floats (lengths in the length unit, areas in its square, speeds
 *                       per second, angles in degrees); entries that cannot be computed
 *                       (no samples, frequency or height) keep their values.
 *   spectral       out  46 floats: band shares (%), then 10 peak frequencies (Hz) and
 *                       10 peak amplitudes, X and Y each.
 * Either record may be NULL. Results: 1; -1 id is 0. */
VT_API int32_t VTCalculPost(int32_t id, uint8_t referenceKind, float *stabilo, float *spectral);

/* Reloads the slots (ids: one ID_Acq per slot, 0 empties it; a trial that cannot be loaded
 * clears the drawing window and ends the call) and filters each slot's samples in memory:
 * filterKind 0 none, 1 low-pass < 0.4 Hz, 2 high-pass > 0.4 Hz (21 taps, for 5, 10, 20
 * and 40 Hz only; other frequencies stay unfiltered). The stored trials do not change. */
VT_API void VTSetFilterPost(const int32_t *ids, uint8_t filterKind);

/* Spectrum options: outputKind 0 amplitude, 1 power, 2 real part, 3 imaginary part;
 * window 0 "Naturel", 1 "Triangle", 2 "Blackman", 3 "Cloche", 4 "Sinus", 5 "Cosinus",
 * 6 "Parzen", 7 "Hamming", 8 "Hanning". Values out of range leave that option unchanged. */
VT_API void VTSetParamFFT(uint8_t outputKind, uint8_t window);

/* Graph series of a loaded trial over the analysis window (n samples: the window's part of
 * the VTNbImg(id) samples; never more are written, whatever trial the series come from).
 *   graphKind  in   0 raw X and Y - Yref (n floats each); 7 the same, filtered; 3 spectra
 *                   of X and Y, raw (n floats each), 8 filtered; 1 position histograms
 *                   around the reference, 6 around the means (961 uint16 counts each, bins
 *                   -480..480 length units); 2 direction diagram (37 floats each);
 *                   4 normalised autocorrelation of X and of Y (n floats each);
 *                   5 normalised correlation of X with Y (n floats, first stream only).
 *   referenceKind in as for VTCalculPost.
 *   first, second out  caller buffers of those sizes (may be NULL).
 * Results: 1; -1 id is 0 or graphKind above 8. */
VT_API int32_t VTGraphPost(int32_t id, uint8_t graphKind, uint8_t referenceKind, void *first,
                           void *second);

/* ===================================================================================
 * Podometric results: surfaces, pressures, centres of pressure and zones of the images of
 * a pressure-plate acquisition. They work for any host, with or without Qt.
 *
 * Acquisition: id is the ID_Acq of a Data row; it is loaded (as VTLoadData does) when it
 * is not the current acquisition, which it then becomes.
 * Image numbers: from 1, low 16 bits used. A number of 0 or above the acquisition's
 * image count N shows "Invalid img nr : ..." naming the export and is replaced by 1. In a
 * two-foot dynamic acquisition (kind 1: the first N/2 images one foot, the next N/2 the
 * other, then each foot's maximum image) a number above N/2 designates a maximum image
 * (image N + 1 for part 1, N + 2 otherwise) and part 2 with a number up to N/2 designates
 * image N/2 + number.
 * Parts: 0 the whole image, 1 the left foot, 2 the right foot. In a two-foot dynamic
 * acquisition the part chooses the foot's image, which is taken whole; in the other kinds
 * parts 1 and 2 are the left columns 1..C/2 and the right columns C/2 + 1..C.
 * Units: surfaces in the surface unit (cm2 x the factor of VTGetMesureSystem: 1 or
 * 0.155 for in2), pressures in the pressure unit (g/cm2 x 1, 0.09807 kPa or 0.01422 psi),
 * as the unit labels were last rebuilt (VTInit, VTTranslate). Pressures relate the load
 * to the acquisition's heaviest image, which carries the whole weight. Cells and centres
 * are in cells from 0: X the column from the left edge, Y the row from the front edge
 * (row 1 of the image); multiply by the plate's cell pitch for millimetres.
 * A cell is loaded when its value is above the plate's noise threshold. Sides: zone 1 is
 * the lateral side of a foot (little toe), zone 2 the medial side (big toe).
 * Results shared by these exports: VT_NOT_INITIALISED (-10) before VTInit and after VTExit;
 * VT_BUSY (-3) while an acquisition runs; VT_ERR_BAD_ARGUMENT (-1) a NULL record or list,
 * a part above 2 (or as stated); VT_ERR_RESULT_NOT_LOADABLE (-1) the acquisition cannot
 * be loaded; VT_ERR_NO_ACQUISITION (-5) no acquisition or no image; VT_ERR_INTERNAL (-1)
 * an unexpected failure (logged).
 * =================================================================================== */

/* Results of one image or foot.
 *   record  out  3 floats: [0] loaded surface (surface unit, from the surface rounded to
 *                whole cm2), [1] peak pressure (the highest cell), [2] mean pressure.
 * Results: 1; VT_ERR_NO_RESULT (-2) fewer than two units of load (record 0). An image of
 * fewer than four loaded cells has a result but no surface or pressure (record 0). */
VT_API int32_t VTResult(int32_t id, int32_t image, uint8_t part, float *record);

/* Front/rear distribution of one image or foot, split at half the rows (VTResultDet) or
 * after round(rows x fraction) rows (VTResultRepart, fraction in 0..1): rows from the
 * front edge up to the split are the front, the others the rear.
 *   front, rear  out  3 floats each: [0] loaded surface (surface unit), [1] its load in %
 *                     of the whole image's load, [2] its share of front and rear together
 *                     (%; front share 0 and rear share 100 when only the rear is loaded,
 *                     both 0 without load). */
VT_API int32_t VTResultDet(int32_t id, int32_t image, uint8_t part, float *front, float *rear);
VT_API int32_t VTResultRepart(int32_t id, int32_t image, uint8_t part, float fraction,
                              float *front, float *rear);

/* Results of a rectangle of cells over one foot's images of the current acquisition (a
 * two-foot dynamic acquisition), then over its maximum image.
 *   unused       in   not used: the current acquisition is used.
 *   mode         in   1 the first N/2 images then image N + 1; any other value the last
 *                     N/2 images then image N + 2.
 *   firstRow, firstColumn  in  first cell of the rectangle, from 1; rowCount, columnCount
 *                     in  its size (clipped to the image).
 *   list         out  replaced by one 24-byte record per image, 6 floats: [0] loaded
 *                     surface (surface unit), [1] peak pressure, [2] mean pressure from
 *                     the load: sum x load scale (kg per value unit) / surface x 1000
 *                     (0 without load), [3] sum of the loaded values, [4] centre X,
 *                     [5] centre Y (cells from 0; -1 when the rectangle has no centre).
 * Results: 1; VT_ERR_NO_ACQUISITION (-5) no acquisition is loaded (the list is emptied). */
VT_API int32_t VTResultZone(int32_t unused, uint8_t mode, int32_t firstRow, int32_t firstColumn,
                            int32_t rowCount, int32_t columnCount, VTRecordList *list);

/* Extended zone results: as VTResultZone, of acquisition id, and every image when asked.
 *   mode  in  0 every recorded image then the maximum images; 1 and 2 (two-foot dynamic
 *             acquisitions; other kinds take 0) the first or last N/2 images then that
 *             foot's maximum image; above 2: VT_ERR_BAD_ARGUMENT.
 *   list  out  replaced by one 32-byte record per image, 8 floats: [0]..[5] as VTResultZone,
 *             [6] the rectangle's load in % of the image's load, [7] its highest value.
 * Results: 1, or the shared codes (the list is emptied). */
VT_API int32_t VTResultZoneExt(int32_t id, uint8_t mode, int32_t firstRow, int32_t firstColumn,
                               int32_t rowCount, int32_t columnCount, VTRecordList *list);

/* Medial/lateral zones of one foot image of a two-foot dynamic acquisition.
 *   medialFirst  in   0: zone1 receives the lateral zone, zone2 the medial zone;
 *                     otherwise the other way round.
 *   byAxis       in   0: each loaded cell goes to the side of the nearest centre of
 *                     pressure among the foot's own images (at or right of it: the right
 *                     side); otherwise the foot axis of the image splits the zones (see
 *                     VTGetAxisCoeff).
 *   zone1, zone2 out  3 floats each: [0] surface (surface unit), [1] peak pressure,
 *                     [2] mean pressure.
 * Results: 1; VT_ERR_NO_RESULT (-2) not a two-foot dynamic acquisition, or no zones
 * (records 0). */
VT_API int32_t VTResultMedial(int32_t id, int32_t image, uint8_t part, int32_t medialFirst,
                              int32_t byAxis, float *zone1, float *zone2);

/* Centre of pressure of every recorded image of a part, over the sequence.
 *   part      in   0 the whole images; 1, 2 a two-foot dynamic acquisition's first or second
 *                  N/2 images, in other kinds the centre of the left or right half.
 *   coords    out  X then Y per image (cells from 0; -1 and -1 for an image without load),
 *                  at most capacity pairs; may be NULL when capacity is 0.
 * Results: the number of images of the part (more than capacity when the buffer is too
 * small: only capacity pairs are written); the shared codes. */
VT_API int32_t VTGetCgCoord(int32_t id, uint8_t part, float *coords, int32_t capacity);

/* The foot axis of one image or foot: the line from the heel centre (the geometric centre
 * of the loaded cells of the footprint's rear 30 %) to the forefoot centre (its front
 * 30 %), the usual heel-to-second-toe axis, written X = slope x Y + intercept in cells.
 *   coefficients  out  2 floats: slope, intercept.
 *   points        out  4 floats: X, Y of the axis on the footprint's first (front) row,
 *                      then X, Y on its last (rear) row.
 * Results: 1; VT_ERR_NO_RESULT (-2) no axis: the footprint spans fewer than two rows
 * (output 0). */
VT_API int32_t VTGetAxisCoeff(int32_t id, int32_t image, uint8_t part, float *coefficients);
VT_API int32_t VTGetAxisPoints(int32_t id, int32_t image, uint8_t part, float *points);

/* Two-zone results of one image or foot: the footprint split by its foot axis into the
 * lateral zone (zone1) and the medial zone (zone2; cells on the axis count as medial).
 * The foot is that of the image in a two-foot dynamic acquisition, else the part's (1
 * left, 2 right), else (part 0) recognised from the footprint (its midfoot print lies on
 * the lateral side of the axis).
 *   zone1, zone2  out  4 floats each: [0] surface (surface unit), [1] share of the
 *                      footprint's load (%), [2] peak pressure, [3] mean pressure.
 * Results: 1; VT_ERR_NO_RESULT (-2) no axis (records 0). */
VT_API int32_t VTCalcResults2Zones(int32_t id, int32_t image, uint8_t part, float *zone1,
                                   float *zone2);

/* ===================================================================================
 * Stored image operations: edits, reads and exports of a stored pressure-plate acquisition
 * (a Data row), on the current acquisition unless an id is given (loaded, as VTLoadData
 * does, when it is not the current one). Image numbers are from 1; in a two-foot dynamic
 * acquisition (kind 1, N images: the first N/2 the left foot, the next N/2 the right, then
 * each foot's maximum image) a number above N/2 designates the foot's maximum image and
 * foot 2 adds N/2 to the others. Ranges of the edits: 0 every recorded image, 1 the first
 * half (the left foot), 2 the second half, any other value image 1 alone. A cell is loaded
 * when it is above the plate's noise threshold. The edits recompute the maximum images and
 * the results, and change the stored row only through VTSaveModif. Before VTInit and after
 * VTExit these exports return VT_NOT_INITIALISED (-10), while an acquisition runs VT_BUSY
 * (-3); the bool ones answer 0 then.
 * =================================================================================== */

#define VT_ERR_NOT_EDITABLE          (-1) /* no valid acquisition, or a move refused */
#define VT_ERR_REREAD_EMPTY          (-2) /* the recorded images of the row are empty */
#define VT_ERR_REREAD_INFLATE        (-3) /* the compressed images of the row do not inflate */
#define VT_ERR_NOT_SAVED             (-1) /* VTSaveModif, VTCreateIntermediateSeq: nothing
                                             stored, or the row read back differs */
#define VT_ERR_NO_SEQUENCE           (-1) /* VTCreateIntermediateSeq: nothing created */
#define VT_ERR_NOT_TWO_FEET          (-1) /* VTGetLastValidImgDyn: not a kind-1 acquisition */
#define VT_ERR_NOT_MEASURED          (-1) /* VTGetDureeImgDyn: no two-foot capture measured */
#define VT_ERR_EXPORT_NO_ACQUISITION (-1) /* VTExportMatrixDyn: no stored current acquisition */
#define VT_ERR_EXPORT_KIND           (-2) /* VTExportMatrixDyn: kind 3, or 6 and above */
#define VT_ERR_EXPORT_NOT_WRITTEN    (-3) /* VTExportMatrixDyn: a file could not be written */
#define VT_VALUE_OUTSIDE             (-1) /* VTGetValue: outside the image, or not loadable */

/* Moves every image of the range by one cell; direction (in) 0 left, 1 up, 2 right, 3 down.
 * The border line pushed out must hold no loaded cell in any image of the range; the line
 * freed on the other side becomes 0. An acquisition corrected for an aged plate first
 * rereads its recorded images.
 * Results: 1; VT_ERR_NOT_EDITABLE (-1) no valid acquisition, a direction outside 0..3, a
 * loaded border (nothing moves), or recorded images that cannot be reread. */
VT_API int32_t VTMove(int32_t range, int32_t direction);

/* Turns every image of the range a quarter: VTRotateLeft counter-clockwise, VTRotateRight
 * clockwise. A positional sequence (kind 2) of a LANE128 plate is turned by a half turn
 * instead (mirrored left-right with language slot 7), all its images.
 * Results: 1; VT_ERR_NOT_EDITABLE (-1) no valid acquisition; VT_ERR_REREAD_EMPTY (-2),
 * VT_ERR_REREAD_INFLATE (-3) an aged-plate acquisition whose images cannot be reread. */
VT_API int32_t VTRotateLeft(int32_t range);
VT_API int32_t VTRotateRight(int32_t range);

/* Centres the images of the range of acquisition id on a reference image (two-foot: range
 * 1 the left maximum image, 2 the right one, 0 no centring; kinds 2 and 4 the maximum
 * image; others image 1): vertically, then horizontally except for coupled acquisitions
 * (kind 4), one-cell moves until the loaded rows (columns) are centred or a move is
 * refused. Results: 1; VT_ERR_NOT_EDITABLE (-1) id cannot be loaded; -2, -3 as VTRotate. */
VT_API int32_t VTCenter(int32_t id, int32_t range);

/* Stores the edited images of the current acquisition in its row and reads them back.
 * Results: 1 stored and verified; VT_ERR_NOT_SAVED (-1) no current acquisition, its row is
 * gone, the write failed or the row read back differs. */
VT_API int32_t VTSaveModif(void);

/* The cells of one image of acquisition id: *address (out) receives the image's columns x
 * rows bytes, row after row, owned by the library and valid until the next load or edit
 * (NULL on failure). A static image gives its only image.
 * Results: the image number used (its position in the stream, from 1);
 * VT_ERR_NOT_EDITABLE (-1) id cannot be loaded, address NULL, or an image number beyond
 * those of the kind (N, N + 1 with the maximum image, N + 2 for kind 1). */
VT_API int32_t VTGetMatrix(int32_t id, int16_t image, uint8_t foot, const uint8_t **address);

/* Pressure of the cell of image (foot as VTGetMatrix) under pixel x, y (in) of the drawing
 * window (VTInitDraw), at the acquisition's zoom and pan: the cell whose square holds the
 * point. In the pressure unit, 0 for a cell not loaded. A walk recorded on the walkway
 * reads its cells against its own load reference: the body weight per cell x value / the
 * walk's reference load (see VTResultSX).
 * Results: the pressure; VT_VALUE_OUTSIDE (-1) no drawing window, id cannot be loaded, or
 * a point beyond the last column or row; VT_ERR_BAD_IMAGE_NUMBER (-5) no acquisition
 * ("Acqui not loaded : ..." shown) or a number beyond the kind's ("Invalid img nr : ..."
 * shown): static 1, two-foot N + 2, kinds 2, 4, 5 N + 1, kind 6 N, kind 3 none. */
VT_API double VTGetValue(int32_t id, int16_t image, uint8_t foot, int32_t x, int32_t y);

/* Phase times of a step, ms, four per foot (foot 1 the first four, any other value the
 * last four), stored in the row of acquisition id. VTSetTimeDyn sets time index (1..4) to
 * value and stores the eight; VTGetTimeDyn gives the foot's four (t1..t4 out).
 * Results: 1; 0 id cannot be loaded, an index outside 1..4, a NULL output or a write
 * that failed. */
VT_API uint8_t VTSetTimeDyn(int32_t id, uint8_t foot, int32_t index, int32_t value);
VT_API uint8_t VTGetTimeDyn(int32_t id, uint8_t foot, int32_t *t1, int32_t *t2, int32_t *t3,
                            int32_t *t4);

/* The three phase percentages of the drawing of steps (default 33, 33, 34); p3 becomes
 * 100 - p1 - p2 when the three do not add up to 100. Results: 1. */
VT_API int32_t VTSetPhasePas(int32_t p1, int32_t p2, int32_t p3);

/* Keeps one foot of the current acquisition, reloaded first: foot (in) 1 the left half of
 * the plate (columns C/2 .. C - 1 cleared in every image), 2 the right half; the images
 * are centred horizontally then vertically, and the weight becomes the share of the last
 * image's load on that foot. 0 (or another value) reloads only. The foot is kept as the
 * acquisition's foot. Results: 1; VT_ERR_NOT_EDITABLE (-1) no acquisition to reload. */
VT_API int32_t VTRecupOneFoot(uint8_t foot);

/* Two-foot recordings whose halves both show the two feet: mode (in) 1 keeps the left foot
 * in the first half's images (their right half, columns C/2 .. C - 1, cleared) and the
 * right foot in the second half's (their left half cleared), recomputes both maximum
 * images and centres each half on its own (as VTCenter with ranges 1 and 2). Any other
 * mode reloads the current acquisition from its row.
 * Results: 1; VT_ERR_NOT_EDITABLE (-1) mode 1 without a valid two-foot acquisition, or no
 * row to reload. */
VT_API int32_t VTManageGlobalFoot(int32_t mode);

/* Stores a shorter sequence cut out of the current acquisition as a new row (which becomes
 * current): stored image indices (from 0) from1..to1 and from2..to2, lo the lower start
 * and hi the higher end; the new sequence holds image j for j = lo .. hi when it lies in
 * from1..to1 and an empty image otherwise; a two-foot acquisition then holds the right
 * foot's image N/2 + j when j lies in from2..to2. Each index of a two-foot acquisition must
 * be below N/2 (other kinds: to1 below N, to2 at most N/2). Normalised to 255, with its
 * maximum images, same kind, plate, frequency and weight.
 *   count     out  images of the new sequence (may be NULL).
 *   duration  out  count x image period, ms, truncated (may be NULL).
 * Results: the new ID_Acq; VT_ERR_NO_SEQUENCE (-1) no valid acquisition, indices refused,
 * or the row not stored and verified (the current acquisition is then unchanged). */
VT_API int32_t VTCreateIntermediateSeq(int32_t from1, int32_t to1, int32_t from2, int32_t to2,
                                       int32_t *count, int32_t *duration);

/* Images worth reading of a foot (in: 1 the left half, other values the right) of the
 * current two-foot acquisition: the position within the half of its last image with a
 * loaded cell besides cell 0, searched down to the second image (1 when none of those is).
 * Results: that count; VT_ERR_NOT_TWO_FEET (-1) not a kind-1 acquisition. */
VT_API int32_t VTGetLastValidImgDyn(int32_t foot);

/* Mean time per image of each foot (left, right out, ms) measured by the last two-foot
 * dynamic capture. Results: 1; VT_ERR_NOT_MEASURED (-1) either was not measured (both
 * written as -1), or a NULL output. */
VT_API int32_t VTGetDureeImgDyn(int32_t *left, int32_t *right);

/* Exports the images of the current acquisition into the folder "link" of the application
 * folder. format (in) 2 raw, any other value text. Files: kinds 1 and 5 "DynLF", kind 2
 * "Pos", others "St", with ".dat" (raw) or ".txt"; kind 1 writes the left half there and the
 * right half into "DynRF"; the others all N images. Text: per image a line "Picture<n>" (n
 * from 1), then per row each cell as a decimal number followed by ","; lines end with CR
 * LF. Raw: each cell one byte. Cells not loaded are written as 0. With them a picture of
 * 400 x 400 pixels as VTSaveToFile: "DynLF.bmp" and "DynRF.bmp" (each foot's maximum image),
 * "St.bmp" (image 1), "Pos.bmp" or, for kind 5, "DynLF.bmp" (the maximum image).
 * Results: 1; VT_ERR_EXPORT_NO_ACQUISITION (-1); VT_ERR_EXPORT_KIND (-2);
 * VT_ERR_EXPORT_NOT_WRITTEN (-3) a file could not be written (logged). */
VT_API int32_t VTExportMatrixDyn(int32_t format);

/* One image of acquisition id drawn in the printing colours into a picture of right - left
 * x bottom - top pixels (1..8192 each), written to fileName (UTF-8; ".png" PNG, ".bmp" BMP,
 * any other name JPEG; a name without a folder goes into the folder "link" of the
 * application folder, and a relative name may not leave it) or copied to the clipboard.
 * The current acquisition stays as it is. image and foot choose the image as VTGetValue;
 * drawingKind and option are kept for the drawing. A walk recorded on the walkway is drawn
 * one foot at a time: the 64 columns of the mat centred on one print, foot 1 the left
 * foot's print, 2 the right foot's (the one on the ground at that image, else the first
 * of that foot), any other value the print on the ground at that image (the whole mat
 * for the maximum image or an image with nobody on the mat). With display option 28 on,
 * VTSaveToFile also writes the colour scale (twenty labelled classes, 80 pixels wide, as
 * high as the picture, file colours) beside the file as "<name>_scale.<extension>".
 * Results: 1; 0 id cannot be loaded, a bad image number (message as VTGetValue, shown
 * for "VTSaveToFile" or "VTCopyToClip"), a size out of range, a file name refused or
 * not written. */
VT_API uint8_t VTSaveToFile(int32_t id, int32_t image, int32_t foot, int32_t drawingKind,
                            int32_t left, int32_t top, int32_t right, int32_t bottom,
                            const char *fileName, int32_t option);
VT_API uint8_t VTCopyToClipBoard(int32_t id, int32_t image, int32_t foot, int32_t drawingKind,
                                 int32_t left, int32_t top, int32_t right, int32_t bottom);

/* ===================================================================================
 * Walkway recording: the walkway STRIDEX (modules of 64 x 64 cells) records a sequence by
 * itself at the rate the library sets and hands it over afterwards; VTCreate records on
 * it too (static and positional recordings cut to a 64- or 128-column lane, walks over
 * the whole mat) when it is the plate of VELTRA.INI. A walk whose first image shows the
 * walker in the far half of the mat only is stored turned by 180 degrees: stored walks
 * start on the left. A walk is stored only when every image was handed over whole. */

/* Records a walk into the step table (TmpStep) and hands over its per-foot results.
 *   showDialog  in  1: the dynamic dialog (its video box disabled) sets the frequency
 *                   and duration; 0: the values last set by the dialog or VTSetParamAcq.
 *   weight      in  patient weight, kg.
 *   left, right in/out  the per-foot records of contacts 0 and 1 (VTResultSX index 0)
 *                   appended (none with fewer than two contacts); may be NULL.
 * The walk becomes the current acquisition (kind 5) with the new identifier.
 * Results: the new ID_Acq of TmpStep; VT_SX_DIALOG_CANCELLED (0); VT_ERR_SX_NOT_CONFIGURED
 * (-1); VT_ERR_SX_WALK_INCOMPLETE (-3, VTCancel, a walk that does not complete, a walkway
 * that stops answering); VT_ERR_SX_IMAGES_NOT_READ (-5); VT_ERR_TRIAL_KEPT (-12) the step
 * table refused the walk: it was stored as an acquisition of Data (or in a recovery file),
 * the log names it; VT_BUSY; VT_NOT_INITIALISED. */
VT_API int32_t VTCreateWalkSX(uint8_t showDialog, float weight, VTRecordList *left,
                              VTRecordList *right);

/* Reads the walkway's voltage table again (after a device wait).
 * Results: VT_OK_TENSION_READ (0); VT_ERR_SX_NO_WALKWAY (-2) no walkway is set up;
 * VT_ERR_SX_VOLTAGES_DEFAULT (-5) the walkway did not answer, the default table is in
 * place; VT_BUSY; VT_NOT_INITIALISED. */
VT_API int32_t VTReadTension(void);

/* ===================================================================================
 * Walkway gait results: the contacts (footprints) of a walk recorded on the walkway, which
 * foot touched first, the gait parameters and per-contact records.
 *
 * Acquisition: id is the ID_Acq of a stored walk (kind 5); it is loaded when it is not the
 * current acquisition, which it then becomes, and its results are computed once (again
 * when the pressure unit changes). Columns run along the walk (column 0 where it starts),
 * rows across it, row 0 on the walker's left. Contacts are numbered from 0 in the order
 * of the walk, at most 4; contacts 0 and 2 belong to the first foot. A left contact's
 * values come first in every pair below, whichever foot touched first.
 * Times are in ms, lengths in mm, surfaces in cm², pressures in the pressure unit.
 * Common results: VT_ERR_RESULT_NOT_LOADABLE (-1) the acquisition cannot be loaded or is a
 * static recording; VT_NOT_INITIALISED, VT_BUSY, VT_ERR_INTERNAL as everywhere. */

/* Gait results of walk id, appended to list.
 *   index    in  -4: one record of 2 int32: speed (m/s) x 100 (heel to heel over the first
 *                    to the last heel strike) and cadence (steps per minute) x 100.
 *                -3: one record of 18 int32: step times L, R; stride times L, R; single
 *                    support L, R; double support L, R; support L, R; cycle L, R; step
 *                    lengths L, R; stride lengths L, R; then foot angles of contacts 0 and 1
 *                    (degrees x 100, out-toeing positive). Values that need a 4th contact
 *                    are 0 with 3 contacts or fewer.
 *                -1: per image of the contact (its first to one past its last image), a
 *                    24-byte record of 6 floats: contact surface, peak pressure of the
 *                    image, contact pressure, load of the image, -, contact force.
 *                1 .. N: image number (from 1): one record of the contact in that image:
 *                    surface, peak, pressure, load, -, 850.
 *                any other value (0 included): per image (the maximum image last), the
 *                    contact with the next contact of the same foot: surface, peak,
 *                    pressure, load, -, force in % of the walk's largest contact force.
 *                -9, -2: per image of the contact (its maximum image skipped), its outer
 *                    half (away from the mat's middle) minus its inner half, split along
 *                    its pressure-centre line: surface, peak, mean pressure, -, -, force;
 *                    -9 lets the cells on the line count in both halves, -2 does not (the
 *                    choice stays for later -5 requests).
 *                -5: the same images, outer over inner field by field (0 where the inner
 *                    field is not positive), then one record of the means (sums over the
 *                    images / (images - 1)). No records when the contact's first image has
 *                    no centre.
 *   contact  in  0 .. contacts - 1 (not read for -4 and -3).
 *   list     in/out  records appended.
 * Results: 1; VT_ERR_SX_TOO_FEW_CONTACTS (-1) fewer than 2 contacts; VT_ERR_SX_NO_CONTACT
 * (-2); VT_ERR_BAD_ARGUMENT (-1) list NULL. */
VT_API int32_t VTResultSX(int32_t id, int32_t index, int32_t contact, VTRecordList *list);

/* Which foot touched first (1 left, 2 right) and how many contacts (0-4) walk id has.
 * Results: 1; VT_ERR_BAD_ARGUMENT (-1) a NULL output. */
VT_API int32_t VTGetSummarySXCalculation(int32_t id, uint8_t *firstFoot, int32_t *contactCount);

/* Centre of pressure of a contact in one image of the current walk, from the mat's centre
 * in the length unit (y grows towards row 0, the walker's left).
 *   unused   in   not read.
 *   image    in   image index from 0 (N: the maximum image).
 *   x, y     out
 * Results: 1; VT_ERR_SX_IMAGE_OUT_OF_RANGE (-1) no walk is current or image beyond N;
 * VT_ERR_SX_NO_CONTACT (-2); VT_ERR_SX_ZONE_NOT_VALID (-3) the contact holds fewer than
 * two units of load in that image. */
VT_API int32_t VTGetCgCoordSX(int32_t unused, int16_t image, int32_t contact, float *x,
                              float *y);

/* Builds a two-foot dynamic recording (kind 1, LANE64: 64 x 64 cells) from two contacts of
 * walk id, the left foot's first: each half holds a contact's images from its first one,
 * 64 columns centred on the print, then each half's maximum image; stored as a new row.
 * With one contact the second half shows the next 64 columns of the same images.
 * Results: the new ID_Acq; VT_ERR_RESULT_NOT_LOADABLE (-1) the walk cannot be loaded, the
 * lane plate is unknown or the row could not be stored; VT_ERR_SX_NO_CONTACT (-2). The
 * walk stays the current acquisition. */
VT_API int32_t VTConvertTenD(int32_t id, int32_t contactA, int32_t contactB);

/* One contact of walk id (loaded when it is not current):
 *   values  out  7 int32: first and last column along the mat, top and bottom row (-1 when
 *                the search did not give them), first image and one past the last image in
 *                contact (from 0; -1 unknown), foot (1 left, 2 right).
 * Results: 1; VT_ERR_RESULT_NOT_LOADABLE (-1) the walk cannot be loaded or values NULL;
 * VT_ERR_SX_NO_CONTACT (-2). */
VT_API int32_t VTGetContactSX(int32_t id, int32_t contact, int32_t *values);

/* ===================================================================================
 * Walkway pictures. The walk is drawn with the pressure renderer (VTSetDrawStyle, the
 * display-mode byte and the palette), placed plainly in its rectangle (no zoom or pan).
 *
 * Phase chart: one band per foot (every contact of that foot from its first image to one
 * past its last, left red, right green), one of double support (contact i from its first
 * image to the end of contact i - 1) and one of single support (the end of contact i to
 * the start of contact i + 2), purple, on the palette's grey (entry 36), each bar labelled
 * with its duration "%d ms" (".. ms" for a rate below 1 Hz), the band names "Pied
 * gauche", "Pied droit", "Double Appui", "Simple Appui" on the left; image i of the N
 * recorded lies at x = round(i x width / N). The bands take 115 pixels of height from the
 * top; the picture's background is the palette's entry 0.
 * =================================================================================== */

/* Draws the maximum image of the walk id of the step table (the whole mat) into the
 * drawing window (VTInitDraw), or with toFile 1 into "_system.bmp" of the application
 * folder, the size of the drawing rectangle. The walk becomes the current acquisition with
 * the weight and rate of the one current before; display option 16 is switched on.
 * Results: VT_WALK_DRAWN (0); VT_ERR_NO_DRAWING_WINDOW (-2); VT_ERR_RESULT_NOT_LOADABLE
 * (-1) no such walk in the step table (the window is cleared); VT_ERR_SX_WALK_NOT_DRAWN
 * (-3) its results cannot be computed (message shown); VT_ERR_PICTURE_NOT_WRITTEN (-4). */
VT_API int32_t VTDrawWalkSX(int32_t id, int32_t unused1, int32_t unused2, uint8_t toFile);

/* The phase chart of walk id (loaded when it is not current), right - left x bottom - top
 * pixels (1 .. 8192 each), drawn at (left, top) of window (toFile 0), or written to
 * "_bGraph.bmp" of the application folder (toFile 1).
 * Results: 1; VT_ERR_BAD_ARGUMENT (-1) another toFile or a size out of range;
 * VT_ERR_RESULT_NOT_LOADABLE (-1) the walk cannot be loaded (the area is cleared);
 * VT_ERR_NO_DRAWING_WINDOW (-2) toFile 0 without a living window; VT_ERR_SX_NOT_A_WALK
 * (-3); VT_ERR_PICTURE_NOT_WRITTEN (-4). */
VT_API int32_t VTDisplaySXPhases(VTWindow window, int32_t left, int32_t top, int32_t right,
                                 int32_t bottom, int32_t id, uint8_t toFile);

/* The phase chart of walk id as a picture of width x height pixels (1 .. 8192 each):
 * VTSaveSXPhases writes it to fileName (UTF-8; ".png" PNG, ".bmp" BMP, any other name JPEG;
 * a relative name lies in the application folder and may not leave it), VTCopySXPhases
 * puts it on the clipboard.
 * Results: 1; VT_ERR_BAD_ARGUMENT (-1) a size out of range or no file name;
 * VT_ERR_RESULT_NOT_LOADABLE (-1); VT_ERR_SX_NOT_A_WALK (-3); VT_ERR_PICTURE_NOT_WRITTEN
 * (-4) not written or no clipboard. */
VT_API int32_t VTSaveSXPhases(int32_t id, int32_t width, int32_t height, const char *fileName);
VT_API int32_t VTCopySXPhases(int32_t id, int32_t width, int32_t height);

/* One foot of walk id (loaded when it is not current) at one image: the 64 columns of the
 * mat centred on one print, every row, over that print's silhouette in the maximum image,
 * with the path of the print's centre of pressure from its first image to this one (line
 * colour) ending in a red cross, and the foot's name and the time since its heel struck.
 *   image    in  image number, 1 .. N + 1 (N + 1: the maximum image).
 *   contact  in  the print (0 .. contacts - 1), or -1: the print on the ground at that
 *                image (of those in contact the last to strike; otherwise the next to
 *                strike, after the last one the last one).
 *   option   in  with contact -1: 1 only a left print, 2 only a right print (the last of
 *                that foot to have struck, else its first), any other value either foot.
 *   mode     in  1 and 3: a 400 x 400 picture written to "_system.bmp" of the application
 *                folder; 2: the same picture on the clipboard; any other value: the drawing
 *                window's rectangle.
 * Results: 1; VT_ERR_NO_DRAWING_WINDOW (-2); VT_ERR_SX_FOOT_NOT_LOADED (-3) (the window is
 * cleared); VT_ERR_SX_FOOT_NOT_A_WALK (-4); VT_ERR_BAD_IMAGE_NUMBER (-5) ("Invalid img
 * nr : ..." shown for "VTDrawSXFoot"); VT_ERR_SX_NO_PRINT (-6); VT_ERR_SX_FOOT_NOT_WRITTEN
 * (-7). */
VT_API int32_t VTDrawSXFoot(int32_t id, int16_t image, int32_t contact, int32_t option,
                            uint8_t mode);

/* ===================================================================================
 * Pressure-plate stabilometry: the path of the centre of pressure over the images of a
 * stored pressure-plate sequence. Only images holding at least two units of load count;
 * their global centres are converted to millimetres (cell x pitch, X from the left edge,
 * Y from the front edge) x the length unit (1, or 0.03937 for inches). Speeds are per
 * second over the sequence's duration: valid images x image interval.
 * Results shared by these exports: VT_OK (1); VT_NOT_INITIALISED (-10) before VTInit and
 * after VTExit; VT_BUSY (-3) while an acquisition runs; VT_ERR_BAD_ARGUMENT (-1) a NULL
 * record; VT_ERR_RESULT_NOT_LOADABLE (-1) the acquisition cannot be loaded;
 * VT_ERR_INTERNAL (-1) an unexpected failure (logged).
 * =================================================================================== */

/* Parameters of the sequence's path.
 *   id      in   ID_Acq of a pressure-plate acquisition.
 *   record  out  24 floats (lengths in the length unit, areas in its square: mm2, or in2):
 *                [0] path length; [1] area of the ellipse inscribed in the bounding box;
 *                [2] norm of the mean X and Y speeds; [3], [7] mean X, Y speed (sum of the
 *                absolute steps / duration); [4], [8] sample variance of the X, Y step
 *                speeds; [5], [22] and [9], [23] sample standard deviation of X, of Y;
 *                [6], [10] X, Y range; [11], [12] mean X, Y; [13], [14] first point;
 *                [15] bounding-box area; [16] pi x mean squared distance to the mean
 *                point; [17] share (%) of the steps in the most populated 3-degree
 *                direction sector; [18], [19] maximum X, Y; [20], [21] minimum X, Y.
 *                All 0 when no image holds a centre of pressure. */
VT_API int32_t VTResultPost(int32_t id, float *record);

/* Speed of each step of the path. */
typedef struct VTSpeedList
{
    int32_t count; /* in: floats the array holds; out: steps of the path (one fewer than
                      the valid images; more than the array held when it was too short) */
    float *speeds; /* out: per step, its length / the duration (length unit per second):
                      the list sums to the mean speed; at most the given count written */
} VTSpeedList;

/* Step speeds of a positional sequence.
 *   id      in   ID_Acq of a positional sequence (acquisition kind 2).
 *   speeds  in/out  the array and its size, see VTSpeedList.
 * Results: the shared codes; VT_ERR_BAD_ARGUMENT (-1) a negative count or a NULL array
 * with a positive count; VT_ERR_NOT_POSITIONAL (-5) another kind of acquisition. */
VT_API int32_t VTInstabilitePost(int32_t id, VTSpeedList *speeds);

#endif /* VELTRA_H */

