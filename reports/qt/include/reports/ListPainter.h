#pragma once
// Draws a display list of the data list through the drawing helper: on the list's layer and
// on printed pages alike.
#include <QString>

#include "reports/ListCellFit.h"
#include "reports/ListPage.h"

class CGdiPainter;
class QPaintDevice;

// The shown text: string ids from the language library, stored bytes in the interface
// language.
QString ListTextToQString(const ListText& text);
void DrawListPage(CGdiPainter& painter, const ListPage& page);
// The printer's measure of the list's texts, and of its paper right of the printed width; the
// device outlives the ruler.
ListRuler PrinterRuler(QPaintDevice& device);
