// A recorded trial that could not be stored in the database, kept in a file of
// <app>/DATA/recovery/ until a later start stores it.
//
// File "<UTC yyyyMMdd-HHmmsszzz>-<process id>.vtrec", written beside as ".part" and renamed
// once complete. Every integer is little-endian:
//
//   offset  bytes  field
//   0       8      magic "VTRECOV1"
//   8       4      format version, 1 (uint32)
//   12      8      when the trial was kept, ms since 1970-01-01 UTC (int64)
//   20      4      TypeAcq (int32): 6 posturography, 4 coupled
//   24      4      Duree, ms (int32)
//   28      4      Frequence, samples per second (int32)
//   32      4      TypePatient (int32)
//   36      ...    six texts, each a byte count (uint32, at most kMaxTextBytes) and that
//                  many UTF-8 bytes: CodeType, Situation, Pointure, Taille, why the store
//                  failed, the database file it was meant for
//   ...     ...    Data: a byte count (uint32, at most kMaxDataBytes) and the samples
//                  exactly as Posturo.Data holds them
//   end-4   4      CRC-32 (zlib's, ISO-HDLC) of every byte before it (uint32)
//
// Nothing may follow the checksum. ID_Pla is always 0 and FK_Norm, FK_Stimu belong to the
// clinical program, so they are not kept.
//
// Format version 2 keeps a pressure-image acquisition (a row of Data) the same way:
//   0       8      magic "VTRECOV1"
//   8       4      format version, 2 (uint32)
//   12      8      when it was kept, ms since 1970-01-01 UTC (int64)
//   20      4      TypeAcq (int32)
//   24      4      NbImages (int32)
//   28      4      DimImage (int32)
//   32      4      ID_Pla (int32)
//   36      8      Poids, kg (IEEE double)
//   44      4      Frequence, images per second (int32)
//   48      4      VP (int32)
//   52      ...    two texts as above: why the store failed, the database file
//   ...     ...    the raw image stream: a byte count (uint32, at most kMaxImageDataBytes)
//                  and the bytes (never compressed)
//   end-4   4      CRC-32 of every byte before it (uint32)
#pragma once

#include "AcquisitionTables.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace vt {

inline constexpr char kRecoveryFileSuffix[] = ".vtrec";
inline constexpr uint32_t kRecoveryFormatVersion = 1;
inline constexpr uint32_t kRecoveryImagesFormatVersion = 2;
inline constexpr uint32_t kMaxTextBytes = 4096;
// A trial of 409.6 s at 40 Hz with four pairs per sample is 524288 bytes; far more is
// no trial.
inline constexpr uint32_t kMaxDataBytes = 16 * 1024 * 1024;
// 4072 images of the largest walkway image (8192 cells) with their maximum image.
inline constexpr uint32_t kMaxImageDataBytes = 4073u * 8192u;

struct KeptTrial
{
    int64_t keptAtMs = 0;          // ms since 1970-01-01 UTC
    PosturoRow row;                // id unused (format 1)
    std::optional<DataRow> images; // format 2: a pressure-image acquisition, raw stream
    QString reason;                // why the store failed
    QString databaseFile;          // where it was to be stored
};

// The bytes of a recovery file for trial.
QByteArray encodeKeptTrial(const KeptTrial &trial);

// Reads a recovery file's bytes; nothing (with the reason in *why) when they are not one
// whole, intact file of this format.
std::optional<KeptTrial> decodeKeptTrial(const QByteArray &bytes, QString *why = nullptr);

} // namespace vt
