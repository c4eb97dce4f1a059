#pragma once
// The footer line of a printed data list page: the device name at the left margin, the print
// time from the middle of the page and the page number 600 pixels from the right edge, or a
// margin after the print time where that reaches further. It stands there wherever its texts
// are apart there, by a space at least, and the page number starts on the page and ends on
// the paper. Elsewhere the three texts keep to the page's width, apart from each other, each
// as near its place as the others let it stand: they shrink, each as a caption does in its
// own room, in about the same proportion, never below six points. Where they do not fit even at six
// points the page number stays whole, the print time gives way to it and the device name to both:
// cut at a character and ended by "…", or left out. The page number is always printed.
#include "reports/ListCellFit.h"
#include "reports/ListPage.h"

struct ListFooter {
    int width = 0;       // the page's, in device pixels
    int top = 0;         // the line's top edge
    int margin = 0;      // the device name's left edge, and the print time's gap to the number
    int fontHeight = 0;  // the footer's font height in pixels (system face)
    ListText device;
    ListText printTime;
    ListText page;
};

// The footer's text items (TextAt), left to right; without a measure at the places above.
ListPage FooterItems(const ListFooter& footer, const ListRuler& ruler);
