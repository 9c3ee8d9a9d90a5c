/*
 * Veltra result codes: every result value that an export of veltra.h documents, by name.
 *
 * Success is 1 (or a positive count, length or identifier, as each export states); a
 * failure is a small negative number. The numbers are those the exports have always
 * returned, so one number can mean different things for different exports: each meaning
 * has its own name here, and the comment beside it names the exports that return it.
 * An export's comment in veltra.h lists which of these it can return; the value it
 * returns when something unexpected fails inside it (logged) is one of those.
 *
 * Plain C: macros only, so that any host (C, C++ or a foreign-function interface) can
 * use them; nothing here is a symbol of the library.
 */
#ifndef VELTRA_RESULTS_H
#define VELTRA_RESULTS_H

/* ---- Success --------------------------------------------------------------------- */
#define VT_OK                          1   /* done */
#define VT_OK_PLATE_LOADED             2   /* VTInit, VTTestPFVide, VTInitPlate: done, but the
                                              zero-load reading showed a loaded force plate */
#define VT_OK_SAMPLES_COPIED           0   /* VTLoadDataPost: the trial is current and its
                                              samples were copied */
#define VT_NOT_NOTIFICATION            0   /* VTNotificationRead: another event than the
                                              library's notification */

/* ---- Refusals that leave everything as it was ------------------------------------ */
#define VT_BUSY                      (-3)  /* an acquisition export is running (see veltra.h) */
#define VT_NOT_INITIALISED           (-10) /* before VTInit or after VTExit; nothing computed */

/* ---- Failures shared by several exports ------------------------------------------ */
#define VT_ERR_INTERNAL              (-1)  /* an unexpected failure inside the export (logged);
                                              outputs untouched (the exports that name it) */
#define VT_ERR_BAD_ARGUMENT          (-1)  /* an argument the export does not accept (NULL
                                              pointer, id 0, unknown option, key, item, kind
                                              or index); nothing changes */
#define VT_ERR_NO_DRAWING_WINDOW     (-2)  /* no drawing window is registered (VTInitDraw), or
                                              it was destroyed */
#define VT_ERR_CONFIG_UNREADABLE     (-9)  /* VTInit, VTInitPlate: VELTRA.INI exists but cannot
                                              be read (not a plain file, no permission, too
                                              large); logged and shown */
#define VT_ERR_PLATE_IN_USE          (-11) /* VTInit, VTInitPlate: the force plate's port is
                                              held by another process (VTGetForcePlateInfo
                                              VT_PLATE_INFO_HOLDER names it); logged and shown,
                                              nothing is sent to the plate */

/* ---- Lifecycle and configuration (VTInit, VTExit, VTSaveIni) ---------------------- */
#define VT_ERR_ALREADY_INITIALISED   (-2)  /* VTInit: already initialised; nothing changes */
#define VT_ERR_INIT_FAILED           (-3)  /* VTInit: a failure during initialisation (the
                                              tables among them); the library is closed again */
#define VT_ERR_PRESSURE_PLATE_SETUP  (-5)  /* VTInit: without force plate options, the pressure
                                              plate could not be set up */
#define VT_ERR_FORCE_PLATE_SILENT    (-6)  /* VTInit: the force plate was to be opened and did
                                              not answer; the library stays initialised */
#define VT_ERR_EXIT_REFUSED          (-1)  /* VTExit: an acquisition is running; nothing closed */
#define VT_ERR_EXIT_FAILED           (-3)  /* VTExit: an unexpected failure while closing
                                              (logged) */
#define VT_ERR_INI_NOT_WRITTEN       (-1)  /* VTSaveIni: VELTRA.INI could not be written; the
                                              file is unchanged */
#define VT_ERR_NO_CONFIG_FILE        (-8)  /* VTInitPlate: VELTRA.INI does not exist */

/* ---- Acquisition tables ---------------------------------------------------------- */
#define VT_ERR_DB_NOT_REGISTERED     (-1)  /* VTCheckDBVersion: the name is not registered, its
                                              folder does not exist, or it could not be
                                              recreated */
#define VT_ERR_DB_MISSING            (-2)  /* VTCheckDBVersion: no database or no table Version */
#define VT_ERR_DB_NO_VERSION         (-3)  /* VTCheckDBVersion: Version has no row "Data" */
#define VT_ERR_DB_VERSION_REFUSED    (-4)  /* VTCheckDBVersion: schema version below the minimum
                                              asked, or newer than this library */
#define VT_ERR_DB_TABLE_MISSING      (-5)  /* VTCheckDBVersion: a table listed in Version is
                                              missing */
#define VT_ERR_NO_ROW                (-1)  /* VTLoadData, VTDelete, VTNbImg, VTType, VTSize,
                                              VTGetDuree, VTGetTime, VTGetDelaiImage: no such
                                              acquisition, or it cannot be loaded */
#define VT_ERR_FREQ_NO_ROW             0   /* VTGetFreq: no such acquisition */
#define VT_ERR_NO_PLATE_ROW          (-2)  /* VTLoadData: no plate row for the acquisition's
                                              plate type, or a type outside 1..14 */
#define VT_ERR_LOAD_FAILED           (-3)  /* VTLoadData: an unexpected failure (logged) */
#define VT_ERR_NO_IMAGE_DATA         (-4)  /* VTLoadData: no usable image data */
#define VT_ERR_COUPLED_TRIAL_MISSING (-5)  /* VTLoadData: the posturography recording linked to
                                              a coupled acquisition cannot be loaded */

/* ---- Force plate (VTTestPFVide, VTReadCoefCalibration, VTInitPlate, VTStartAcquiCG) - */
#define VT_ERR_PLATE_ABSENT          (-2)  /* plate not present (not opened by VTInit or
                                              VTInitPlate, or not detected) */
#define VT_ERR_PORT_CLOSED           (-3)  /* its port is closed or cannot be opened or
                                              configured */
#define VT_ERR_NO_REPLY              (-5)  /* the plate did not reply */
#define VT_ERR_BAD_REPLY             (-6)  /* the plate's reply is malformed */

/* ---- Pressure plate ------------------------------------------------------------- */
#define VT_ERR_NO_GHOST_LIST         (-1)  /* VTBuildGhostList: the plate is neither QUADRIX
                                              nor HVLQUAD, or is not open or cannot start */
#define VT_ERR_PRESSURE_PLATE_CLOSED (-2)  /* VTReadPlateImage: no pressure plate is set up,
                                              or its device is not open */
#define VT_ERR_NO_IMAGE              (-5)  /* VTReadPlateImage: the plate delivered no image */

/* ---- Live centre-of-pressure window (VTLive) ------------------------------------ */
#define VT_LIVE_QUIT                   1   /* VTLive: closed with "&Quitter" */
#define VT_LIVE_CLOSED                 2   /* VTLive: closed by the host, its close box or
                                              VTExit, or not shown (no display) */

/* ---- Posturography --------------------------------------------------------------- */
#define VT_ERR_CANCELLED             (-3)  /* VTCreateEquorix, VTCreate: an acquisition is
                                              running, VTCancel came before VTValidate, or
                                              "&Annuler" was pressed */
#define VT_ERR_NOTHING_STORED        (-5)  /* VTCreateEquorix: nothing stored (bad parameters,
                                              plate failure, nothing decoded or recorded,
                                              situation "TEST", or neither stored nor kept) */
#define VT_ERR_TRIAL_KEPT            (-12) /* VTCreateEquorix, VTCreate: recorded but not
                                              stored; kept in <app>/DATA/recovery/ for the
                                              next VTInit */
#define VT_ERR_NO_FRAME              (-1)  /* VTReadCG: nothing, an acknowledgement or a bad
                                              frame was read */
#define VT_ERR_TRIAL_NOT_LOADED      (-1)  /* VTLoadMultiPost, VTDrawCG: a trial cannot be
                                              loaded */
#define VT_ERR_SAMPLE_OUT_OF_RANGE   (-2)  /* VTLoadDataPost: a sample lies beyond 1000 mm */
#define VT_ERR_NO_CURRENT_TRIAL      (-5)  /* VTDrawCG: no trial is loaded */

/* ---- Pressure image drawing (VTDraw and the multi-image drawings) ------------------ */
#define VT_NO_STEP_IMAGE               0   /* VTDraw: the image number lies outside a walkway
                                              (kind 5) acquisition; nothing drawn */
#define VT_ERR_ACQUISITION_NOT_LOADED (-1) /* VTDraw and the multi-image drawings: the
                                              acquisition cannot be loaded (the drawing
                                              window is cleared to the background) */
#define VT_ERR_BAD_IMAGE_NUMBER      (-5)  /* VTDraw and the multi-image drawings: no
                                              acquisition is loaded, or an image number is
                                              0 or beyond its images ("Invalid img nr : ...") */
#define VT_ERR_PICTURE_NOT_WRITTEN   (-4)  /* VTDrawMultiSave: the picture file could not be
                                              written (logged) */

/* ---- Podometric results (VTResult ... VTCalcResults2Zones) ------------------------ */
#define VT_ERR_RESULT_NOT_LOADABLE   (-1)  /* the acquisition asked for is not the current one
                                              and cannot be loaded */
#define VT_ERR_NO_RESULT             (-2)  /* VTResult: the image (or half) holds fewer than two
                                              units of load; VTResultMedial, VTGetAxisCoeff,
                                              VTGetAxisPoints, VTCalcResults2Zones: no zones or
                                              no foot axis; the records are 0 */
#define VT_ERR_NO_ACQUISITION        (-5)  /* no acquisition is loaded, or it holds no image of
                                              its plate ("Acqui not loaded" is shown) */

/* ---- Pressure-plate stabilometry (VTResultPost, VTInstabilitePost) ---------------- */
#define VT_ERR_NOT_POSITIONAL        (-5)  /* VTInstabilitePost: the acquisition is not a
                                              positional sequence (kind 2) */

/* ---- Podometric acquisition (VTCreate, VTCreateStepDyn, VTModifyStepDyn) -------- */
#define VT_ERR_PARAMS_CANCELLED      (-1)  /* VTCreate, VTCreateStepDyn: the parameters dialog
                                              was cancelled; VTCreate: the images could be
                                              neither stored nor kept (the operator was told) */
#define VT_ERR_NOT_ACQUIRED          (-5)  /* VTCreate: the acquisition did not complete (the
                                              plate failed during it, nothing read); nothing
                                              stored */
#define VT_ERR_PODO_PLATE_SILENT     (-6)  /* VTCreate: the pressure plate does not answer and
                                              cannot be set up again ("Plate-forme podo absente
                                              ou défectueuse !"), or a QUADRIX cannot start
                                              measuring; VTCreateStepDyn: the plate is neither
                                              a measuring QUADRIX nor of the HVL family */
#define VT_ERR_STEP_NOT_CAPTURED     (-9)  /* VTCreateStepDyn: the step capture failed or was
                                              cancelled; nothing stored */
#define VT_ERR_NO_STEP               (-1)  /* VTModifyStepDyn: the step table is not open, the
                                              step is missing, or the operation is unknown */

/* ---- Coupled recordings (VTCreateCouplage, VTStartAcqContinue, VTReadPodoCG) ---- */
#define VT_TEST_TRIAL_NOT_STORED     (-1)  /* VTCreateCouplage: a "TEST" trial, recorded and
                                              shown but not stored */
#define VT_ERR_CONTINUOUS_NOT_STARTED (-6) /* VTStartAcqContinue: the mat's continuous mode
                                              does not start */
#define VT_ERR_NO_PODO_IMAGE         (-1)  /* VTReadPodoCG: no image was read */

/* ---- Walkway gait results (VTResultSX ... VTConvertTenD) ------------------------ */
#define VT_ERR_SX_TOO_FEW_CONTACTS   (-1)  /* VTResultSX: the walk has fewer than two contacts */
#define VT_ERR_SX_IMAGE_OUT_OF_RANGE (-1)  /* VTGetCgCoordSX: no walk is current, or the image
                                              lies beyond its images */
#define VT_ERR_SX_NO_CONTACT         (-2)  /* VTResultSX, VTGetCgCoordSX, VTConvertTenD: the
                                              contact number lies beyond the walk's contacts */
#define VT_ERR_SX_ZONE_NOT_VALID     (-3)  /* VTGetCgCoordSX: the contact's zone holds fewer
                                              than two units of load in that image */

/* ---- Walkway pictures (VTDrawWalkSX, VTDisplaySXPhases, VTSaveSXPhases, VTCopySXPhases,
 *      VTDrawSXFoot) -------------------------------------------------------------------- */
#define VT_WALK_DRAWN                  0   /* VTDrawWalkSX: drawn (or written) */
#define VT_ERR_SX_WALK_NOT_DRAWN     (-3)  /* VTDrawWalkSX: the walk's results cannot be
                                              computed (message shown) */
#define VT_ERR_SX_NOT_A_WALK         (-3)  /* VTDisplaySXPhases, VTSaveSXPhases, VTCopySXPhases:
                                              the recording is not a walk (kind 5) */
#define VT_ERR_SX_FOOT_NOT_LOADED    (-3)  /* VTDrawSXFoot: the walk cannot be loaded (the
                                              drawing window is cleared) */
#define VT_ERR_SX_FOOT_NOT_A_WALK    (-4)  /* VTDrawSXFoot: the recording is not a walk */
#define VT_ERR_SX_NO_PRINT           (-6)  /* VTDrawSXFoot: the print asked for does not exist,
                                              or the walk has none */
#define VT_ERR_SX_FOOT_NOT_WRITTEN   (-7)  /* VTDrawSXFoot: the picture could not be written or
                                              copied */

/* ---- Walkway recording (VTCreateWalkSX, VTReadTension) ------------------------------ */
#define VT_SX_DIALOG_CANCELLED         0   /* VTCreateWalkSX: the dynamic dialog was cancelled */
#define VT_ERR_SX_NOT_CONFIGURED     (-1)  /* VTCreateWalkSX: no walkway is set up, the walk
                                              asked for holds no image, or the walkway
                                              refused its configuration or start */
#define VT_ERR_SX_WALK_INCOMPLETE    (-3)  /* VTCreateWalkSX: cancelled, the walk did not
                                              complete in time, or the walkway stopped
                                              answering; the walkway was told to stop */
#define VT_ERR_SX_IMAGES_NOT_READ    (-5)  /* VTCreateWalkSX: the walkway's blocks could not be
                                              read or rebuilt (a box beyond the mat, a block
                                              shorter than its counters); nothing stored */
#define VT_OK_TENSION_READ             0   /* VTReadTension: the voltage table was read */
#define VT_ERR_SX_NO_WALKWAY         (-2)  /* VTReadTension: no walkway is set up */
#define VT_ERR_SX_VOLTAGES_DEFAULT   (-5)  /* VTReadTension: the walkway did not answer; the
                                              default table is in place */

/* Earlier spelling of VT_ERR_TRIAL_KEPT, kept for hosts written against it. */
#define VT_TRIAL_KEPT VT_ERR_TRIAL_KEPT

#endif /* VELTRA_RESULTS_H */
