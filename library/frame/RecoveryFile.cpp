/*
 * Turns a kept trial into the bytes of a recovery file and back. Encoding appends the magic, a
 * version and the fields in a fixed order, then a checksum over all of it; whether the trial holds
 * images decides the version. Decoding checks the magic and the checksum before it reads any
 * field, then lets the version choose the field list. Writer and reader share no description of
 * the layout, so a change to one field list needs the same change in the other.
 */
#include "RecoveryFile.h"

#include <QtEndian>

#include <zlib.h>

#include <cstring>

namespace vt {

namespace {

constexpr char kMagic[] = "VTRECOV1";
// The array itself has nine bytes; its terminating zero is not part of the file.
constexpr qsizetype kMagicBytes = 8;
constexpr qsizetype kChecksumBytes = 4;

uint32_t crc32Of(const char *data, qsizetype size)
{
    // With a null buffer zlib returns the starting value for a new checksum.
    uLong crc = ::crc32(0L, Z_NULL, 0);
    // zlib takes at most 4 GiB per call; the file is far smaller.
    crc = ::crc32(crc, reinterpret_cast<const Bytef *>(data), static_cast<uInt>(size));
    return static_cast<uint32_t>(crc);
}

// Callers name T explicitly because it fixes the field's width in the file, whatever the type of
// the value passed.
template <typename T>
void put(QByteArray &out, T value)
{
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof(T));
}

void putBytes(QByteArray &out, const QByteArray &bytes)
{
    put<uint32_t>(out, static_cast<uint32_t>(bytes.size()));
    out.append(bytes);
}

// Reads fields in order from the bytes before the checksum; any read past the end fails
// the whole decoding.
class Reader
{
public:
    Reader(const char *data, qsizetype size) : m_data(data), m_size(size) {}

    template <typename T>
    bool get(T *value)
    {
        // Compares what is left rather than adding to m_pos, which never passes m_size, so the
        // difference cannot go negative.
        if (m_size - m_pos < qsizetype(sizeof(T)))
            return false;
        *value = qFromLittleEndian<T>(m_data + m_pos);
        m_pos += qsizetype(sizeof(T));
        return true;
    }

    bool getBytes(QByteArray *bytes, uint32_t limit)
    {
        uint32_t count = 0;
        // The count comes from the file, so it is held against the limit and the remaining bytes
        // before anything is allocated for it.
        if (!get(&count) || count > limit || m_size - m_pos < qsizetype(count))
            return false;
        *bytes = QByteArray(m_data + m_pos, qsizetype(count));
        m_pos += qsizetype(count);
        return true;
    }

    bool getText(QString *text)
    {
        QByteArray bytes;
        if (!getBytes(&bytes, kMaxTextBytes))
            return false;
        *text = QString::fromUtf8(bytes);
        return true;
    }

    bool atEnd() const { return m_pos == m_size; }

private:
    const char *m_data;
    qsizetype m_size;
    qsizetype m_pos = 0;
};

// Returns the empty result so that a caller can set the reason and leave in one statement; why may
// be null.
std::optional<KeptTrial> refused(QString *why, const char *text)
{
    if (why)
        *why = QString::fromLatin1(text);
    return std::nullopt;
}

} // namespace

namespace {

QByteArray encodeKeptImages(const KeptTrial &trial, const DataRow &r)
{
    QByteArray out(kMagic, kMagicBytes);
    put<uint32_t>(out, kRecoveryImagesFormatVersion);
    put<int64_t>(out, trial.keptAtMs);
    put<int32_t>(out, r.kind);
    put<int32_t>(out, r.imageCount);
    put<int32_t>(out, r.imageSize);
    put<int32_t>(out, r.plateType);
    // The weight travels as its 64-bit pattern, so put() gives it the same byte order as the
    // integers and no precision is lost.
    uint64_t weightBits = 0;
    std::memcpy(&weightBits, &r.weight, sizeof weightBits);
    put<uint64_t>(out, weightBits);
    put<int32_t>(out, r.frequencyHz);
    put<int32_t>(out, r.vp);
    // Cut to the limit that getText() enforces; a longer reason would make the whole file
    // unreadable.
    for (const QString *text : {&trial.reason, &trial.databaseFile})
        putBytes(out, text->toUtf8().left(kMaxTextBytes));
    putBytes(out, r.data);
    // Must stay the last append: the checksum covers everything already in out, magic and version
    // included.
    put<uint32_t>(out, crc32Of(out.constData(), out.size()));
    return out;
}

// Expects the reader just past the version. On failure *t may be partly filled, so the caller must
// drop it.
bool decodeKeptImages(Reader &in, KeptTrial *t)
{
    DataRow r;
    // The file holds the kind in 32 bits and the row in 16, so it is read into a wider local
    // first.
    int32_t kind = 0;
    uint64_t weightBits = 0;
    const bool complete = in.get(&t->keptAtMs) && in.get(&kind) && in.get(&r.imageCount) &&
                          in.get(&r.imageSize) && in.get(&r.plateType) && in.get(&weightBits) &&
                          in.get(&r.frequencyHz) && in.get(&r.vp) && in.getText(&t->reason) &&
                          in.getText(&t->databaseFile) && in.getBytes(&r.data, kMaxImageDataBytes);
    if (!complete || !in.atEnd())
        return false;
    r.kind = static_cast<int16_t>(kind);
    std::memcpy(&r.weight, &weightBits, sizeof weightBits);
    t->images = r;
    return true;
}

} // namespace

QByteArray encodeKeptTrial(const KeptTrial &trial)
{
    if (trial.images)
        return encodeKeptImages(trial, *trial.images);
    const PosturoRow &r = trial.row;
    QByteArray out(kMagic, kMagicBytes);
    put<uint32_t>(out, kRecoveryFormatVersion);
    put<int64_t>(out, trial.keptAtMs);
    put<int32_t>(out, r.kind);
    put<int32_t>(out, r.durationMs);
    put<int32_t>(out, r.frequencyHz);
    put<int32_t>(out, r.patientType);
    // These texts must keep the order in which decodeKeptTrial() reads them. With all six and the
    // data empty, the file is 36 + 6 x 4 + 4 + 4 = 68 bytes.
    for (const QString *text : {&r.codeType, &r.situation, &r.shoeSize, &r.heightCm,
                                &trial.reason, &trial.databaseFile})
        putBytes(out, text->toUtf8().left(kMaxTextBytes));
    putBytes(out, r.data);
    put<uint32_t>(out, crc32Of(out.constData(), out.size()));
    return out;
}

std::optional<KeptTrial> decodeKeptTrial(const QByteArray &bytes, QString *why)
{
    // At least 12 bytes are needed, which also keeps the body size below from going negative.
    if (bytes.size() < kMagicBytes + kChecksumBytes
        || std::memcmp(bytes.constData(), kMagic, kMagicBytes) != 0)
        return refused(why, "not a recovery file");
    const qsizetype body = bytes.size() - kChecksumBytes;
    if (qFromLittleEndian<uint32_t>(bytes.constData() + body)
        != crc32Of(bytes.constData(), body))
        return refused(why, "checksum mismatch");

    // The reader sees neither magic nor checksum, so atEnd() means that the fields fill the body
    // exactly.
    Reader in(bytes.constData() + kMagicBytes, body - kMagicBytes);
    uint32_t version = 0;
    if (!in.get(&version) ||
        (version != kRecoveryFormatVersion && version != kRecoveryImagesFormatVersion))
        return refused(why, "unknown format version");
    KeptTrial t;
    if (version == kRecoveryImagesFormatVersion) {
        if (!decodeKeptImages(in, &t))
            return refused(why, "truncated or malformed fields");
        return t;
    }
    PosturoRow &r = t.row;
    // get() takes each width from the row's own field, so changing a field's type in PosturoRow
    // would shift everything read after it.
    const bool complete = in.get(&t.keptAtMs) && in.get(&r.kind) && in.get(&r.durationMs)
                          && in.get(&r.frequencyHz) && in.get(&r.patientType)
                          && in.getText(&r.codeType) && in.getText(&r.situation)
                          && in.getText(&r.shoeSize) && in.getText(&r.heightCm)
                          && in.getText(&t.reason) && in.getText(&t.databaseFile)
                          && in.getBytes(&r.data, kMaxDataBytes);
    if (!complete || !in.atEnd())
        return refused(why, "truncated or malformed fields");
    return t;
}

} // namespace vt
