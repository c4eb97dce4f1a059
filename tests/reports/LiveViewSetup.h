#pragma once
// A real-time view in its frame, maximised in a shown MDI area, as the main frame shows it: the
// windows it opens (lists, charts) become the area's other frames.
#include <QMdiArea>

#include "CChildFrame.h"
#include "acquisition/CRCView.h"

struct LiveView {
    CRCView* view;
    CChildFrame* frame;
};

inline LiveView ShowRealtimeView(QMdiArea& area) {
    auto* view = new CRCView;
    auto* frame = new CChildFrame(view);
    area.addSubWindow(frame);
    area.resize(1000, 700);
    area.show();
    frame->showMaximized();
    return {view, frame};
}
