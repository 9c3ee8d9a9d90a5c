// Filling the host's record lists.
#pragma once

#include <cstdint>
#include <vector>

struct VTRecordList;

namespace vt {

// Replaces the content of list (NULL is ignored) with records, each a block of bytes laid
// out as the export that fills the list documents.
void recordListAssign(VTRecordList *list, std::vector<std::vector<uint8_t>> records);

// Appends records after what list already holds (NULL is ignored).
void recordListAppend(VTRecordList *list, std::vector<std::vector<uint8_t>> records);

// Same, from plain structures.
template <typename Record>
void recordListAssignRecords(VTRecordList *list, const std::vector<Record> &records)
{
    std::vector<std::vector<uint8_t>> blocks;
    blocks.reserve(records.size());
    for (const Record &r : records) {
        const auto *bytes = reinterpret_cast<const uint8_t *>(&r);
        blocks.emplace_back(bytes, bytes + sizeof(Record));
    }
    recordListAssign(list, std::move(blocks));
}

} // namespace vt
