// Loading and saving the current acquisition, and the other internal operations on the
// library's tables that the acquisition engines call.
//
// Result codes of loadAcquisition: N (recorded images) on success; -1 no row; -2 no plate
// row, or a plate type outside 1..14; -3 an unexpected failure; -4 no usable image data
// (empty, corrupt or short blob, image count or size not positive, images that do not
// fit the plate: columns x rows of its plate row, or for the walkway whole rows of its
// row count, the columns following from the stored size); -5 the linked posturography recording of a coupled row cannot be loaded.
// Every refusal writes one line to the log.
#pragma once

#include "AcquisitionTables.h"
#include "TAcqui.h"

#include <cstdint>

namespace vt {

// The tables opened by VTInit, or nullptr outside VTInit .. VTExit.
AcquisitionTables *openTables();

// The current acquisition.
TAcqui &currentAcquisition();

int32_t loadAcquisition(int32_t id);

// Appends the current acquisition as a new row (compressed when N × image size exceeds
// 200000 bytes) and makes the new ID_Acq current. Returns it, or -1 when the tables are not
// open or the write failed.
int32_t saveNewAcquisition();

// Rewrites the current acquisition's row, keeping its compressed or raw state. 1, or -1
// when the row is gone or the write failed.
int32_t saveModifiedAcquisition();

// Writes the eight phase times (ms) of row id. 1, or -1 when the row is gone.
int32_t writePhaseTimes(int32_t id, const std::array<int32_t, 8> &times);

// The three open steps of VTInit and their part of VTExit. They throw StorageError when a
// table cannot be opened (the name is not registered, the database or a table is missing),
// which makes VTInit fail.
void openTablesAtInit(const QString &databaseName);
void openPosturoAtInit();
void openStepTableAtInit();
void closeTables();

} // namespace vt
