#pragma once
// How a printed data list text fits its cell. A text that fits at the page's font height is
// printed as it is. A longer caption shrinks for its own cell only, never below six points;
// past that it is cut at a character and ends with "…". The values of a column shrink
// together, so that they read alike, never below six points; there a value that its cell's
// margins leave no room for takes its whole cell, and one that does not fit even that gives
// way to "#" marks, since a cut would make it another number. A caption takes its whole cell
// before it is left out. Nothing is drawn that does not fit: text hidden by a clip would
// still be found and copied from the printed file.
#include <functional>
#include <string>
#include <vector>

#include "reports/ListPage.h"

// What the printer's fonts make of the texts: the device's resolution, a text as shown (UTF-8)
// and its width in device pixels in a font of the face and height (pixels); and how far the
// paper reaches right of the printed width, in device pixels.
struct ListRuler {
    int dpi = 0;
    int paperRight = 0;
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
// The one font height of a column's values (numbers, times or values as shown) in rects room
// pixels wide: the largest from height down at which every value fits, never below six points.
int ValuesHeight(const ListRuler& ruler, const std::vector<std::string>& values, int room,
                 int height, bool systemFace);
// A value's item at its column's height: in its rect where it fits there, else in its whole
// cell, which is the rect widened by inset on both sides; where it fits neither, "#" marks at
// six points in the rect, or in the whole cell where not one fits the rect. False when nothing
// of it fits.
bool FitValue(const ListRuler& ruler, ListItem& item, int inset, int height);
// A printed text item fitted to its rect, which is its cell narrowed by inset on both sides: a
// value as a column of its own; a caption on its own, in its whole cell where nothing of it
// fits the rect. False when nothing of it fits.
bool FitItem(const ListRuler& ruler, ListItem& item, int inset);
