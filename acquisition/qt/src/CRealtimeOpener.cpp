#include "acquisition/CRealtimeOpener.h"

#include <QMdiArea>

#include "acquisition/CRCView.h"
#include "lang/LangText.h"

namespace {
constexpr uint32_t kFrameTitle = 61227;  // "实时数据采集"
}

CRealtimeOpener::CRealtimeOpener(QMdiArea* mdi, QObject* parent) : QObject(parent), m_mdi(mdi) {}

CChildFrame* CRealtimeOpener::Open() {
    if (m_frame) {
        m_mdi->setActiveSubWindow(m_frame);
        m_frame->showMaximized();
        return m_frame;
    }
    auto* view = new CRCView;
    connect(view, &CRCView::StatusText, this, &CRealtimeOpener::StatusText);
    m_frame = new CChildFrame(view, true, res::kRealtimeFrame);
    m_mdi->addSubWindow(m_frame);
    m_frame->setWindowTitle(ResString(kFrameTitle));
    m_frame->showMaximized();
    m_mdi->setActiveSubWindow(m_frame);
    return m_frame;
}
