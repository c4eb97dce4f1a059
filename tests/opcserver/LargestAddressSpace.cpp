/*
 * Names are converted to GBK before they are cut, because the length limit counts GBK bytes.
 */
#include "LargestAddressSpace.h"

#include "opcserver/MeterName.h"
#include "opcserver/MeterTableEdit.h"
#include "platform/CodePage.h"

std::string IniShapedMeterName(int station) {
    return CutMeterText(Utf8ToGbk("FT" + std::to_string(station) +
                                  "-热力公司一号换热站二次网供水总管电磁流量计北区东侧计量点甲"));
}

void FillLargestAddressSpace(CMeterTable* table) {
    // Channels come to 3 * 4 + 252 * 64 = 16,140, with two items each.
    for (int station = 1; station <= 255; ++station) {
        table->push_back(
            {MakeMeter(station, IniShapedMeterName(station), "", station <= 3 ? 4 : 64, true),
             nullptr});
    }
}
