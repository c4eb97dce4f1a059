#pragma once
// A drawn page of the data list as a display list: what the screen and the printer draw, in
// order, without a painter. Colours name the system colours the painter knows; texts name
// string ids or stored bytes, which the painter turns into display text.
#include <cstdint>
#include <string>
#include <vector>

#include "charts/ChartRect.h"

enum class ListColour { Black, Red, Face, Highlight, Shadow };

struct ListText {
    enum Kind {
        Plain,    // text: UTF-8 (numbers, times, values)
        Caption,  // the string of id caption, then text (UTF-8)
        Stored,   // the string of id caption when set, then text: stored (GBK) bytes, and
                  // unit in brackets when it is not empty
        Page,     // the string of id caption with its "%d" filled by number
    };
    Kind kind = Plain;
    uint32_t caption = 0;
    std::string text;
    std::string unit;
    long long number = 0;
    bool operator==(const ListText&) const = default;
};

struct ListItem {
    enum Kind {
        Fill,         // rect filled with colour
        Line,         // from (rect.left, rect.top) to (rect.right, rect.bottom), pen width
        DottedFrame,  // rect outlined by a dotted pen of colour, filled with fill
        TextIn,       // text centred on one line in rect
        TextAt,       // text left-aligned, its top-left corner at (rect.left, rect.top)
    };
    Kind kind = Fill;
    ChartRect rect;
    ListColour colour = ListColour::Black;
    ListColour fill = ListColour::Face;
    int width = 1;
    ListText text;
    // Fonts: the face of string 61264, or the system face, of this height in pixels.
    bool systemFace = false;
    int fontHeight = 0;
};

using ListPage = std::vector<ListItem>;
