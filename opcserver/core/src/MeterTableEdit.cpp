/*
 * Makes meter records and adds them to the table or deletes them, writing each change to the
 * settings file at once. Section numbers follow table positions, so an addition writes one section
 * and a deletion writes all the remaining ones again. A new entry has no branch until the address
 * space attaches one.
 */
#include "opcserver/MeterTableEdit.h"

#include <cstring>

#include "opcserver/MeterName.h"
#include "opcserver/OpcConfig.h"

// The address and the channel count are narrowed to a byte, so the caller has to keep them within
// 1 to 255 and 0 to 64.
std::unique_ptr<_tagStationInfo> MakeMeter(int address, const std::string& nameGbk,
                                           const std::string& descriptionGbk, int channels,
                                           bool hasTotals) {
    auto meter = NewStationInfo();
    meter->nAddr = static_cast<uint8_t>(address);
    const std::string name = CutMeterText(nameGbk);
    const std::string description = CutMeterText(descriptionGbk);
    std::memcpy(meter->strName, name.c_str(), name.size() + 1);
    std::memcpy(meter->strDes, description.c_str(), description.size() + 1);
    meter->nChnl = static_cast<uint8_t>(channels);
    meter->bIsAcc = hasTotals ? 1 : 0;
    return meter;
}

AddResult AddMeter(const std::string& path, CMeterTable& table,
                   std::unique_ptr<_tagStationInfo> meter) {
    if (table.size() >= kMaxMeters)
        return AddResult::TableFull;
    if (!IsStorableMeterName(meter->strName))
        return AddResult::BadName;
    for (const CMeter& other : table) {
        if (other.info->nAddr == meter->nAddr || SameMeterName(other.info->strName, meter->strName))
            return AddResult::Refused;
    }
    table.push_back({std::move(meter), nullptr});
    const int count = static_cast<int>(table.size());
    // Both writes are tried even if the first fails, and the meter stays in the table either way.
    const bool counted = SaveMeterCount(path, count);
    const bool saved = SaveMeter(path, count - 1, *table.back().info);
    return counted && saved ? AddResult::Added : AddResult::WriteFailed;
}

bool DeleteMeter(const std::string& path, CMeterTable& table, size_t index) {
    // The index has to be below the table's size.
    table.erase(table.begin() + static_cast<std::ptrdiff_t>(index));
    bool ok = SaveMeterCount(path, static_cast<int>(table.size()));
    // With 3 meters, deleting the first rewrites Jly0 and Jly1; the old Jly2 stays in the file,
    // but a count of 2 keeps it from being loaded.
    for (size_t i = 0; i < table.size(); ++i)
        ok = SaveMeter(path, static_cast<int>(i), *table[i].info) && ok;
    return ok;
}
