#pragma once
// Where measured texts go in the room a chart has for them: a label centred on its mark is
// moved just far enough to stay whole inside its strip, and labels that would then run into
// each other are thinned out. The Qt layer measures; these only place.
#include <functional>
#include <string>
#include <vector>

// The width of a text as it is drawn, measured by the caller.
using TextWidth = std::function<int(const std::string&)>;
// The height texts drawn together in one face are drawn at, measured by the caller.
using TextHeight = std::function<int(const std::vector<std::string>&)>;

// The format of a value axis's labels: "%.2f", or "%.2E" for every label once one of the values
// in "%.2f" is wider than `room`. Without a measure, "%.2f".
const char* ValueLabelFormat(const std::vector<double>& values, int room,
                             const TextWidth& textWidth);

// A label along one axis: its mark and its measured extent.
struct AxisLabel {
    int centre = 0;
    int extent = 0;
};

// The start of a text of `extent` centred on `centre`, moved into [low, high); a text longer
// than the room starts at low.
int KeepWithin(int centre, int extent, int low, int high);

// The starts of labels placed along [low, high) in the order given (by their marks), each kept
// within the room; -1 for a label left out because it would touch the one kept after it. The
// last label (the end of the axis) is always kept.
std::vector<int> PlaceAxisLabels(const std::vector<AxisLabel>& labels, int low, int high, int gap);
