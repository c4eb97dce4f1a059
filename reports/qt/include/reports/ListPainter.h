#pragma once
// Draws a display list of the data list through the drawing helper: on the list's layer and
// on printed pages alike.
#include <QString>

#include "reports/ListPage.h"

class CGdiPainter;

// The shown text: string ids from the language library, stored bytes in the interface
// language.
QString ListTextToQString(const ListText& text);
void DrawListPage(CGdiPainter& painter, const ListPage& page);
