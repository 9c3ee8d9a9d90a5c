// Storing a recorded trial so that it is never lost.
//
// A write that finds the database locked by another program (a backup, a long query) is
// tried again with growing pauses for retryPeriodMs (a minute) while the progress dialog
// tells the operator; its Cancel, Stop or VTCancel ends the waiting early. A trial that
// still cannot be stored (lock kept, or any other storage failure) is kept in a recovery
// file of <app>/DATA/recovery/ (RecoveryFile.h), written, read back and compared before it
// is reported, and the operator is told where it is. Each later VTInit offers to store the
// kept trials (message helper question, default Yes) and removes a file only once its row
// is in the database; a process that finds a file locked by another leaves it alone.
#pragma once

#include "AcquisitionTables.h"
#include "veltra_results.h"

#include <QString>

#include <cstdint>

namespace vt {

struct StorePolicy
{
    int retryPeriodMs = 60000;  // keep trying this long after the first failure
    int firstPauseMs = 500;     // pause before the first retry, doubled after each
    int longestPauseMs = 8000;
    int attemptBusyMs = 1000;   // how long each retry waits for the lock
};

// The policy in use (tests shorten it).
StorePolicy &storePolicy();

// Folder of the recovery files: <app>/DATA/recovery.
QString recoveryFolder();

// Stores row (a posturography or coupled trial) in Posturo. Returns the new ID_Acq;
// VT_ERR_TRIAL_KEPT when it went into a recovery file (the operator was told);
// VT_ERR_NOTHING_STORED when even that failed (the operator was told). Marks an
// acquisition as running while it waits, so VTExit refuses meanwhile.
int32_t storeRecordedTrial(const PosturoRow &row);

// Stores row (a pressure-image acquisition whose data is the raw image stream, compressed
// here as every new row of Data) the same way: the new ID_Acq, VT_ERR_TRIAL_KEPT or
// VT_ERR_NOTHING_STORED.
int32_t storeAcquisitionRow(const DataRow &row);

// VTInit: offers each kept trial for storage (posturography trials only while Posturo is
// open).
void offerKeptTrials();

} // namespace vt
