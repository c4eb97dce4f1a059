#pragma once
// The largest address space a server may have, named as plant engineers name their meters in
// "OPCCfg.ini": a meter at every station, three of 4 channels and 252 of 64, all with totals
// (32,280 items).
#include <string>

#include "opcserver/StationInfo.h"

// The name of the meter at the station (GBK): its tag ("FT" and the station) and where it sits,
// cut to the 63 bytes a name holds: its items' identifiers are about 80 bytes.
std::string IniShapedMeterName(int station);

// The 255 meters, stations 1 to 255 in order, appended to the table.
void FillLargestAddressSpace(CMeterTable* table);
