#pragma once
// Adding and deleting meters: the table and "OPCCfg.ini" together. The address space is the
// caller's (CServerCallback::AddMeter, RemoveMeter), as is stopping the service first.
#include <memory>
#include <string>

#include "opcserver/StationInfo.h"

// Refused: the same address or name (but for letter case) as a meter of the table. BadName:
// a name IsStorableMeterName refuses. TableFull: the table holds kMaxMeters already.
enum class AddResult { Added, Refused, BadName, TableFull, WriteFailed };

// A new record: texts cut to 63 bytes at a character boundary, not connected, never read.
std::unique_ptr<_tagStationInfo> MakeMeter(int address, const std::string& nameGbk,
                                           const std::string& descriptionGbk, int channels,
                                           bool hasTotals);

// Appends the meter and writes its section and the count, unless it is refused (see
// AddResult). Appended also when a write fails: WriteFailed says the meter is in the table
// but not in the file.
AddResult AddMeter(const std::string& path, CMeterTable& table,
                   std::unique_ptr<_tagStationInfo> meter);

// Takes the meter out of the table, then writes the count and every section from [Jly0]
// again. False when a write failed.
bool DeleteMeter(const std::string& path, CMeterTable& table, size_t index);
