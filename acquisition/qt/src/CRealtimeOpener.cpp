/*
 * Opens the real-time frame with its toolbar, or brings the existing one to the front. The frame
 * is held by a QPointer, which turns null when the frame is destroyed, so the next Open builds a
 * new view. Status texts pass through this object's own signal, so a listener stays connected from
 * one frame to the next.
 */
#include "acquisition/CRealtimeOpener.h"

#include <QLayout>
#include <QMdiArea>
#include <QStyle>
#include <QToolBar>

#include "CMainFrame.h"
#include "acquisition/CRCView.h"
#include "app/CommandIds.h"
#include "lang/LangText.h"

namespace {

constexpr uint32_t kFrameTitle = 61227;  // "实时数据采集"

// Toolbar 132 of the real-time frame: 0 stands for a separator.
struct ToolButton {
    uint32_t id;
    QStyle::StandardPixmap icon;
};
constexpr ToolButton kToolBar[] = {
    {cmd::kStart, QStyle::SP_MediaPlay},
    {cmd::kStop, QStyle::SP_MediaStop},
    {0, QStyle::SP_CustomBase},
    {cmd::kFileInfo, QStyle::SP_FileDialogInfoView},
    {cmd::kRealtimeDataList, QStyle::SP_FileDialogDetailedView},
    {cmd::kBarChart, QStyle::SP_ComputerIcon},
    {cmd::kRoundChart, QStyle::SP_DialogHelpButton},
    {0, QStyle::SP_CustomBase},
    {cmd::kSave, QStyle::SP_DialogSaveButton},
};

// The buttons are the main frame's commands, which go to the active frame's view and follow
// its state.
void AddToolBar(CChildFrame* frame, CMainFrame* main) {
    auto* bar = new QToolBar(frame);
    for (const ToolButton& button : kToolBar) {
        if (button.id == 0) {
            bar->addSeparator();
            continue;
        }
        // The icon is set on the main frame's own action, so it also applies wherever else that
        // action is shown.
        QAction* action = main->Command(button.id);
        action->setIcon(frame->style()->standardIcon(button.icon));
        bar->addAction(action);
    }
    // Index 0 puts the bar ahead of the frame's other content.
    if (auto* layout = qobject_cast<QBoxLayout*>(frame->layout()))
        layout->insertWidget(0, bar);
}

}  // namespace

CRealtimeOpener::CRealtimeOpener(QMdiArea* mdi, QObject* parent) : QObject(parent), m_mdi(mdi) {}

CChildFrame* CRealtimeOpener::Open() {
    if (m_frame) {
        m_mdi->setActiveSubWindow(m_frame);
        m_frame->showMaximized();
        return m_frame;
    }
    auto* view = new CRCView;
    // Connected before the frame is shown, because the view's show event already sends the pane
    // texts.
    connect(view, &CRCView::StatusText, this, &CRealtimeOpener::StatusText);
    m_frame = new CChildFrame(view, true, res::kRealtimeFrame);
    // In a window that is not a CMainFrame the cast gives null, and the frame opens without a
    // toolbar.
    if (auto* main = qobject_cast<CMainFrame*>(m_mdi->window()))
        AddToolBar(m_frame, main);
    m_mdi->addSubWindow(m_frame);
    m_frame->setWindowTitle(ResString(kFrameTitle));
    m_frame->showMaximized();
    m_mdi->setActiveSubWindow(m_frame);
    return m_frame;
}
