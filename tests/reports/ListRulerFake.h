#pragma once
// A ruler for printed list texts without fonts: an ASCII character is half the font height
// wide, any other character the whole height; captions show as their names.
#include <string>

#include "reports/CListModel.h"
#include "reports/ListCellFit.h"

inline ListRuler FakeRuler(int dpi) {
    ListRuler ruler;
    ruler.dpi = dpi;
    ruler.shown = [](const ListText& text) {
        switch (text.kind) {
            case ListText::Caption:
                return std::string(text.caption == CListModel::kNumberCaption      ? "序号"
                                   : text.caption == CListModel::kPrintTimeCaption ? "打印时间："
                                                                                   : "时间") +
                       text.text;
            case ListText::Stored:
                return std::string(text.caption == CListModel::kDeviceCaption ? "设备名称：" : "") +
                       text.text + (text.unit.empty() ? "" : "(" + text.unit + ")");
            case ListText::Page:
                return "第" + std::to_string(text.number) + "页";
            default:
                return text.text;
        }
    };
    ruler.width = [](const std::string& text, int height, bool) {
        double w = 0;
        for (unsigned char c : text)
            if (c < 0x80)
                w += height / 2.0;
            else if ((c & 0xC0) != 0x80)
                w += height;
        return w;
    };
    return ruler;
}
