#include "reports/RegisterDataList.h"

#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "CChildFrame.h"
#include "CMainFrame.h"
#include "acquisition/CRCView.h"
#include "app/CommandIds.h"
#include "charts/CHCView.h"
#include "lang/LangText.h"
#include "reports/CQListView.h"

namespace {

constexpr uint32_t kHistoryListTitle = 61273;   // "历史数据列表"
constexpr uint32_t kRealtimeListTitle = 61261;  // "实时数据列表"
constexpr uint32_t kListFrame = 154;
constexpr uint32_t kLiveFrame = 155;

QMdiArea* AreaOf(QWidget& view) {
    auto* frame = qobject_cast<QMdiSubWindow*>(view.parentWidget());
    return frame ? frame->mdiArea() : nullptr;
}

// The list frame already open for the owner comes to the front; true when there was one.
bool ActivateOpen(QWidget* open) {
    auto* frame = qobject_cast<QMdiSubWindow*>(open);
    if (frame == nullptr)
        return false;
    if (frame->mdiArea())
        frame->mdiArea()->setActiveSubWindow(frame);
    frame->showMaximized();
    return true;
}

// A new list frame beside the owner's, or a window of its own when the owner has no area; it
// stays hidden until ShowListFrame.
CQListView* NewListFrame(QWidget& owner, CBorrowedWindows& borrowed, uint32_t command,
                         uint32_t frameResource, const QString& title) {
    auto* view = new CQListView;
    if (auto* main = qobject_cast<CMainFrame*>(owner.window()))
        QObject::connect(view, &CQListView::StatusText, main,
                         [main, view](int pane, const QString& text) {
                             main->SetViewStatusText(view, pane, text);
                         });
    auto* frame = new CChildFrame(view, false, frameResource);
    frame->setWindowTitle(title);
    if (QMdiArea* area = AreaOf(owner))
        area->addSubWindow(frame);
    borrowed.Set(command, frame);
    return view;
}

// The list comes to the front once it knows its file and its owner, so that its activation
// fills the status panes with its owner's texts.
void ShowListFrame(CQListView& view) {
    auto* frame = qobject_cast<QMdiSubWindow*>(view.parentWidget());
    frame->showMaximized();
    if (frame->mdiArea())
        frame->mdiArea()->setActiveSubWindow(frame);
}

void OpenHistoryList(CHCView& owner) {
    if (ActivateOpen(owner.Borrowed().Get(cmd::kDataList)) || owner.GetFile() == nullptr)
        return;
    const QString path = QFile::decodeName(QByteArray::fromStdString(owner.GetFile()->GetPath()));
    CQListView* view = NewListFrame(owner, owner.Borrowed(), cmd::kDataList, kListFrame,
                                    ResString(kHistoryListTitle) + " [" + path + "]");
    view->SetFile(owner.GetFile());
    view->SetHistoryOwner(&owner);
    ShowListFrame(*view);
}

void OpenRealtimeList(CRCView& owner) {
    if (ActivateOpen(owner.Borrowed().Get(cmd::kRealtimeDataList)))
        return;
    CQListView* view = NewListFrame(owner, owner.Borrowed(), cmd::kRealtimeDataList, kLiveFrame,
                                    ResString(kRealtimeListTitle));
    view->SetRealtimeOwner(&owner);
    view->SetFile(&owner.Source());
    ShowListFrame(*view);
}

}  // namespace

void RegisterDataListCommands() {
    HistoryCommandHooks::Set(cmd::kDataList,
                             {[](CHCView& v) { OpenHistoryList(v); },
                              [](const CHCView& v) { return v.GetFile() != nullptr; }});
    RealtimeCommandHooks::Set(cmd::kRealtimeDataList,
                              {[](CRCView& v) { OpenRealtimeList(v); },
                               [](const CRCView& v) { return v.Engine().IsStarted(); }});
}

void RegisterDataList(CMainFrame& frame) {
    RegisterDataListCommands();
    if (auto* area = frame.findChild<QMdiArea*>()) {
        QObject::connect(area, &QMdiArea::subWindowActivated, &frame, [](QMdiSubWindow* w) {
            if (auto* view = w ? qobject_cast<CQListView*>(w->widget()) : nullptr)
                view->OnActivateView();
        });
    }
}
