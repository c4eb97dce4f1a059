#pragma once
// How a printed data list text fits its cell. A text that fits at the page's font height is
// printed as it is. A longer one shrinks for its own cell only, never below six points; past
// that a caption is cut at a character and ends with "…", and a number, which a cut would make
// another number, gives way to "#" marks. A cell's margins give way before it is left empty.
// Nothing is drawn that does not fit: text hidden by a clip would still be found and copied
// from the printed file.
#include <functional>
#include <string>

#include "reports/ListPage.h"

// What the printer's fonts make of the texts: the device's resolution, a text as shown (UTF-8)
// and its width in device pixels in a font of the face and height (pixels).
struct ListRuler {
    int dpi = 0;
    std::function<std::string(const ListText&)> shown;
    std::function<double(const std::string& text, int height, bool systemFace)> width;

    // Without a measure nothing is fitted: the page keeps its texts and sizes as laid out.
    bool Measures() const { return dpi > 0 && shown && width; }
    // The smallest printed font height in pixels: six points.
    int Smallest() const;
    // The width a text needs, in whole pixels.
    int Needed(const std::string& text, int height, bool systemFace) const;
};

struct CellFit {
    std::string text;  // empty: nothing fits, nothing is drawn
    int height = 0;
};

// A caption (header) text in room pixels, from the font height down.
CellFit FitCaption(const ListRuler& ruler, const std::string& text, int room, int height,
                   bool systemFace);
// A number, time or value in room pixels, from the font height down.
CellFit FitNumber(const ListRuler& ruler, const std::string& text, int room, int height,
                  bool systemFace);
// A printed text item fitted to its rect, which is its cell narrowed by inset on both sides;
// where nothing fits the rect, the whole cell. False when nothing of it fits even there.
bool FitItem(const ListRuler& ruler, ListItem& item, int inset);
