// Record lists handed to the host.
#include "RecordList.h"

#include "Guard.h"
#include "veltra.h"

#include <cstring>

// The host holds only a pointer to this type, so its layout can change without affecting the C
// interface.
struct VTRecordList
{
    std::vector<std::vector<uint8_t>> records;
};

namespace vt {

void recordListAssign(VTRecordList *list, std::vector<std::vector<uint8_t>> records)
{
    // Moving hands over the record buffers without copying; the previous records are released.
    if (list != nullptr)
        list->records = std::move(records);
}

void recordListAppend(VTRecordList *list, std::vector<std::vector<uint8_t>> records)
{
    if (list == nullptr)
        return;
    for (auto &record : records)
        list->records.push_back(std::move(record));
}

} // namespace vt

VT_API VTRecordList *VTRecordListCreate(void)
{
    return vt::guarded("VTRecordListCreate", static_cast<VTRecordList *>(nullptr),
                       [] { return new VTRecordList; });
}

VT_API int32_t VTRecordListCount(const VTRecordList *list)
{
    if (list == nullptr)
        return VT_ERR_BAD_ARGUMENT;
    return static_cast<int32_t>(list->records.size());
}

// A null buf or a size of 0 asks for the length only. A short buffer gets the first bytes and the
// full length is still returned: a 12-byte record read with size 8 copies 8 and returns 12.
VT_API int32_t VTRecordListAt(const VTRecordList *list, int32_t index, void *buf, int32_t size)
{
    if (list == nullptr || index < 0 || static_cast<size_t>(index) >= list->records.size())
        return VT_ERR_BAD_ARGUMENT;
    const auto &record = list->records[static_cast<size_t>(index)];
    if (buf != nullptr && size > 0)
        std::memcpy(buf, record.data(), std::min(record.size(), static_cast<size_t>(size)));
    return static_cast<int32_t>(record.size());
}

VT_API void VTRecordListFree(VTRecordList *list)
{
    delete list;
}
