#include "CMainFrame.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <algorithm>

#include "CAboutDlg.h"
#include "CBkWnd.h"
#include "CChildFrame.h"
#include "CComUpDlg.h"
#include "MenuBuilder.h"
#include "app/CommandIds.h"
#include "app/FileDialogFilter.h"
#include "lang/LangText.h"
#include "platform/ProgramSettings.h"
#include "platform/WriterLock.h"
#include "settings/CQCom.h"
#include "settings/CQViewDef.h"

namespace {

// Toolbar 128: 0 stands for a separator.
struct ToolButton {
    uint32_t id;
    QStyle::StandardPixmap icon;
};
constexpr ToolButton kToolBar[] = {
    {cmd::kFileOpen, QStyle::SP_DialogOpenButton},
    {cmd::kRealtime, QStyle::SP_MediaPlay},
    {0, QStyle::SP_CustomBase},
    {cmd::kPrintPreview, QStyle::SP_FileDialogContentsView},
    {cmd::kDataList, QStyle::SP_FileDialogDetailedView},
    {cmd::kChannelStrip, QStyle::SP_FileDialogListView},
};

// Status bar panes: width in pixels; pane 0 (the prompt pane) has no border.
constexpr int kPaneWidths[] = {160, 300, 100, 320, 100, 1000};
constexpr int kPanePadding = 8;  // beside a text that sets the pane's width

// Open windows listed in the Window menu.
constexpr int kListedWindows = 9;

// How often the toolbar follows the state of the active view.
constexpr int kCommandUpdateMs = 250;

// Panes 1 to 5 without a value: the texts they start with.
QStringList PaneCaptions() {
    QStringList captions;
    for (uint32_t pane = 1; pane <= 5; ++pane)
        captions << ResString(res::kFirstPaneText + pane - 1);
    return captions;
}

QString ProgramFolder() {
    return QFile::decodeName(QByteArray::fromStdString(GetProgramFolder()));
}

// A data file of a known kind that does not load (damaged, truncated, not a data file) says
// so with its path, and why on a line of its own when the file tells.
void ShowOpenFailure(QWidget* parent, const QString& path, const QString& reason) {
    QString text = ResString(res::kOpenFailed).replace(QStringLiteral("%s"), path);
    if (!reason.isEmpty())
        text += '\n' + reason;
    QMessageBox::critical(parent, ResString(res::kNoticeCaption), text);
}

}  // namespace

CMainFrame::CMainFrame() {
    AddFrameCommands();
}

CMainFrame::~CMainFrame() {
    // The MDI area outlives this object's members while the base class tears it down.
    if (m_mdi != nullptr)
        m_mdi->disconnect(this);
    for (const auto& kept : m_viewPanes)
        disconnect(kept.first, nullptr, this, nullptr);
}

bool CMainFrame::Create() {
    setWindowTitle(ResString(res::kMainMenu));
    if (!BuildMenuBar())
        return false;
    BuildToolBar();
    BuildStatusBar();
    ApplyAccelerators();
    m_mdi = new CBkWnd(ResString(res::kMainMenu), this);
    setCentralWidget(m_mdi);
    connect(m_mdi, &QMdiArea::subWindowActivated, this, &CMainFrame::ShowCurrentPanes);
    connect(m_mdi, &QMdiArea::subWindowActivated, this, &CMainFrame::UpdateCommands);
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &CMainFrame::UpdateCommands);
    timer->start(kCommandUpdateMs);
    UpdateCommands();
    return true;
}

void CMainFrame::AddFrameCommands() {
    m_frameCommands[cmd::kFileOpen] = {[this] { OnFileOpen(); }, {}};
    m_frameCommands[cmd::kAppExit] = {[this] { close(); }, {}};
    m_frameCommands[cmd::kAppAbout] = {[this] { OnAbout(); }, {}};
    m_frameCommands[cmd::kWindowCascade] = {[this] { m_mdi->cascadeSubWindows(); }, {}};
    m_frameCommands[cmd::kWindowTile] = {[this] { m_mdi->tileSubWindows(); }, {}};
    m_frameCommands[cmd::kViewToolbar] = {[this] { m_toolBar->setHidden(!m_toolBar->isHidden()); },
                                          [this] { return !m_toolBar->isHidden(); }};
    m_frameCommands[cmd::kViewStatusBar] = {
        [this] { statusBar()->setHidden(!statusBar()->isHidden()); },
        [this] { return !statusBar()->isHidden(); }};
    m_frameCommands[cmd::kSerialSettings] = {[] { CQCom().ShowQWnd(GetInterfaceLanguage()); }, {}};
    m_frameCommands[cmd::kDisplaySettings] = {[] { CQViewDef().ShowQWnd(GetInterfaceLanguage()); },
                                              {}};
    m_frameCommands[cmd::kDeviceTool] = {[this] { StartTool("Crate", {}); }, {}};
    m_frameCommands[cmd::kHelp] = {[this] { OnHelp(); }, {}};
    m_frameCommands[cmd::kUpload] = {[this] { OnUpload(); }, {}};
    const uint32_t languages[] = {cmd::kLanguageSimplified, cmd::kLanguageEnglish,
                                  cmd::kLanguageTraditional};
    for (int language = 0; language < 3; ++language)
        m_frameCommands[languages[language]] = {
            [this, language] { OnLanguage(language); },
            [language] { return GetInterfaceLanguage() == language; }};
}

bool CMainFrame::BuildMenuBar() {
    const std::vector<LangMenuEntry> entries = LoadResMenu(res::kMainMenu);
    if (entries.empty())
        return false;
    for (size_t next = 0; next < entries.size();) {
        const LangMenuEntry& entry = entries[next++];
        if (entry.kind != LangMenuEntry::Popup)
            continue;
        QMenu* menu = menuBar()->addMenu(QString::fromStdString(entry.text));
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommands);
        AddMenuEntries(menu, entries, next, [this](const LangMenuEntry& item, QMenu*) {
            QAction* action = Command(item.id);
            action->setText(QString::fromStdString(item.text));
            return action;
        });
        if (menu->actions().contains(Command(cmd::kWindowCascade))) {
            m_windowMenu = menu;
            connect(menu, &QMenu::aboutToShow, this, &CMainFrame::ListOpenWindows);
        }
    }
    return true;
}

// Below the window commands, a separator and one numbered entry per open window in the
// order they were opened, the active one checked; choosing one activates it (restored when
// it was minimised). Nine entries at most, as the desktop's frames list them.
void CMainFrame::ListOpenWindows() {
    for (QAction* entry : m_windowEntries)
        delete entry;
    m_windowEntries.clear();
    const QList<QMdiSubWindow*> windows = m_mdi->subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty())
        return;
    m_windowEntries.push_back(m_windowMenu->addSeparator());
    for (int i = 0; i < std::min<int>(windows.size(), kListedWindows); ++i) {
        QMdiSubWindow* window = windows[i];
        QAction* entry = m_windowMenu->addAction(
            QStringLiteral("&%1 %2").arg(i + 1).arg(window->windowTitle().replace('&', "&&")));
        entry->setCheckable(true);
        entry->setChecked(window == m_mdi->activeSubWindow());
        connect(entry, &QAction::triggered, window, [this, window] {
            if (window->isMinimized())
                window->showNormal();
            m_mdi->setActiveSubWindow(window);
        });
        m_windowEntries.push_back(entry);
    }
}

void CMainFrame::BuildToolBar() {
    m_toolBar = addToolBar(QString());
    m_toolBar->setObjectName("toolBar");
    for (const ToolButton& button : kToolBar) {
        if (button.id == 0) {
            m_toolBar->addSeparator();
            continue;
        }
        QAction* action = Command(button.id);
        action->setIcon(style()->standardIcon(button.icon));
        m_toolBar->addAction(action);
    }
}

// The panes keep at least their widths and grow to fit their texts; a window narrower than
// all of them cuts off the last ones. The row of panes always has its full width (its panes
// never squeeze over each other), and the strip that holds it shows what the window has room
// for.
void CMainFrame::BuildStatusBar() {
    m_idleMessage = ResString(res::kIdleMessage);
    auto* strip = new QWidget(this);
    strip->setMinimumWidth(1);
    auto* row = new QWidget(strip);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    for (int pane = 0; pane < 6; ++pane) {
        QString text = pane == 0 ? m_idleMessage : ResString(res::kFirstPaneText + pane - 1);
        auto* label = new QLabel(text, row);
        if (pane != 0)
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        layout->addWidget(label);
        m_panes.push_back(label);
        FitPane(pane);
    }
    layout->activate();
    strip->setMinimumHeight(row->sizeHint().height());
    statusBar()->addWidget(strip, 1);
}

void CMainFrame::ApplyAccelerators() {
    for (const LangAccel& accel : LoadResAccelerators(res::kMainMenu))
        Command(accel.command)
            ->setShortcut(
                QKeySequence(QString::fromStdString(accel.keys), QKeySequence::PortableText));
}

QAction* CMainFrame::Command(uint32_t id) {
    auto it = m_actions.find(id);
    if (it != m_actions.end())
        return it->second;
    // The command's string: its prompt, then after "\n" its tool tip.
    const QStringList prompt = ResString(id).split('\n');
    auto* action = new QAction(prompt.value(1), this);
    action->setStatusTip(prompt.value(0));
    action->setToolTip(prompt.value(1));
    action->setEnabled(false);
    addAction(action);  // its keys work wherever the focus is in this window
    connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    m_actions[id] = action;
    return action;
}

void CMainFrame::OnCommand(uint32_t id) {
    CChildFrame* child = ActiveChild();
    if (child != nullptr && child->OnCommand(id))
        return;
    auto it = m_frameCommands.find(id);
    if (it != m_frameCommands.end())
        it->second.run();
    UpdateCommands();
}

CommandState CMainFrame::QueryCommand(uint32_t id) {
    CommandState state;
    CChildFrame* child = ActiveChild();
    if (child != nullptr && child->OnUpdateCommand(id, state))
        return state;
    auto it = m_frameCommands.find(id);
    if (it == m_frameCommands.end()) {
        state.enabled = false;  // no handler anywhere
        return state;
    }
    if (it->second.checked)
        state.checked = it->second.checked();
    return state;
}

void CMainFrame::UpdateCommands() {
    for (auto& [id, action] : m_actions) {
        const CommandState state = QueryCommand(id);
        action->setEnabled(state.enabled);
        action->setCheckable(state.checked.has_value());
        action->setChecked(state.checked.value_or(false));
    }
}

CChildFrame* CMainFrame::ActiveChild() const {
    return m_mdi ? qobject_cast<CChildFrame*>(m_mdi->activeSubWindow()) : nullptr;
}

void CMainFrame::SetFileLoader(FileKind kind, FileLoader loader) {
    m_loaders[kind] = std::move(loader);
}

// One window and one writer per file: a file shown already comes to the front, and a file
// that another instance writes is refused with its name.
void CMainFrame::OpenFile(const QString& path) {
    const std::string file = QFile::encodeName(path).toStdString();
    const FileKind kind = ClassifyDataFile(file);
    if (kind == FileKind::None)
        return;
    const std::string canonical = CanonicalPath(file);
    if (CChildFrame* shown = FrameOfFile(canonical)) {
        m_mdi->setActiveSubWindow(shown);
        return;
    }
    RestoreWriteBit(file);
    auto loader = m_loaders.find(kind);
    if (loader == m_loaders.end())
        return;
    if (WriterLock::IsHeld(file)) {
        QMessageBox::critical(this, ResString(res::kNoticeCaption),
                              ResString(res::kFileInUse) + '\n' + path);
        return;
    }
    QString reason;
    std::unique_ptr<QWidget> view = loader->second(path, &reason);
    if (!view) {
        ShowOpenFailure(this, path, reason);
        return;
    }
    auto* frame = new CChildFrame(view.release());
    frame->SetFilePath(canonical);
    m_mdi->addSubWindow(frame);
    frame->setWindowTitle(ResString(FrameTitleId(kind)) + " [" + path + "]");
    frame->showMaximized();
    m_mdi->setActiveSubWindow(frame);  // also while the main window is hidden or inactive
    WriteLastDir(file);
}

CChildFrame* CMainFrame::FrameOfFile(const std::string& canonicalPath) const {
    for (QMdiSubWindow* window : m_mdi->subWindowList()) {
        auto* child = qobject_cast<CChildFrame*>(window);
        if (child != nullptr && child->FilePath() == canonicalPath)
            return child;
    }
    return nullptr;
}

void CMainFrame::SetFrameCommand(uint32_t id, std::function<void()> run) {
    m_frameCommands[id] = {std::move(run), {}};
}

void CMainFrame::SetStatusText(int pane, const QString& text) {
    if (pane < 0 || pane >= static_cast<int>(m_panes.size()))
        return;
    m_panes[pane]->setText(text);
    FitPane(pane);
}

// The pane's own width, or more when its text needs it in the font in use.
void CMainFrame::FitPane(int pane) {
    QLabel* label = m_panes[pane];
    const int needed = label->fontMetrics().horizontalAdvance(label->text()) +
                       2 * label->frameWidth() + kPanePadding;
    label->setFixedWidth(std::max(kPaneWidths[pane], needed));
}

void CMainFrame::SetViewStatusText(const QWidget* view, int pane, const QString& text) {
    if (view == nullptr || pane < 1 || pane >= static_cast<int>(m_panes.size()))
        return;
    auto [kept, added] = m_viewPanes.try_emplace(view, PaneCaptions());
    if (added)  // watching its end changes nothing of the view
        connect(const_cast<QWidget*>(view), &QObject::destroyed, this,
                [this, view] { m_viewPanes.erase(view); });
    kept->second[pane - 1] = text;
    if (CurrentStatusSource() == view)
        SetStatusText(pane, text);
}

const QWidget* CMainFrame::CurrentStatusSource() const {
    QMdiSubWindow* current = m_mdi ? m_mdi->currentSubWindow() : nullptr;
    if (auto* child = qobject_cast<CChildFrame*>(current))
        return child->StatusSource();
    return current ? current->widget() : nullptr;
}

// The current frame rather than the active one: a dialog over the main window leaves the
// panes as they are.
void CMainFrame::ShowCurrentPanes() {
    auto kept = m_viewPanes.find(CurrentStatusSource());
    const QStringList texts = kept != m_viewPanes.end() ? kept->second : PaneCaptions();
    for (int pane = 1; pane < static_cast<int>(m_panes.size()); ++pane)
        SetStatusText(pane, texts.value(pane - 1));
}

void CMainFrame::OnReopenRequest() {
    showMaximized();
    raise();
    activateWindow();
    OpenFile(QFile::decodeName(QByteArray::fromStdString(ReadLastDir())));
}

void CMainFrame::OnFileOpen() {
    const QString folder = QFile::decodeName(QByteArray::fromStdString(ReadLastDirFolder()));
    const std::string filter = FileDialogFilter(LoadResString(res::kOpenFilter),
                                                {"PLR", "RDZ", "PLR", "RDZ", "ARF", "ARF"});
    const QString path =
        QFileDialog::getOpenFileName(nullptr, QString(), folder, QString::fromStdString(filter));
    if (!path.isEmpty())
        OpenFile(path);
}

// The close may be refused (unsaved real-time data, the save question answered Cancel): the
// program then runs on in its language, with "Language" as it was. The restart tool waits for
// this instance to end, so it only starts once the close went through.
void CMainFrame::OnLanguage(int language) {
    if (language == GetInterfaceLanguage() || !close())
        return;
    WriteLanguageSetting(language);
    SetInterfaceLanguage(language);
    StartTool("Turnkey", {});
}

void CMainFrame::StartTool(const QString& name, const QStringList& arguments) {
    QProcess::startDetached(ProgramFolder() + name, arguments);  // a missing tool: nothing
}

void CMainFrame::OnHelp() {
    const QString file = GetInterfaceLanguage() == 0 ? "Chelp.chm" : "Ehelp.chm";
    StartTool("hh", {ProgramFolder() + file});
}

void CMainFrame::OnUpload() {
    CComUpDlg dialog(this);
    dialog.SetOwner(this, [this](const QString& path) { OpenFile(path); });
    dialog.exec();
}

void CMainFrame::OnAbout() {
    CAboutDlg dialog(this);
    dialog.exec();
}

bool CMainFrame::event(QEvent* event) {
    if (event->type() == QEvent::StatusTip && !m_panes.empty()) {
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        SetStatusText(0, tip.isEmpty() ? m_idleMessage : tip);
        return true;
    }
    return QMainWindow::event(event);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // A frame with unsaved real-time data may keep the program open.
    for (QMdiSubWindow* window : m_mdi ? m_mdi->subWindowList() : QList<QMdiSubWindow*>{}) {
        auto* child = qobject_cast<CChildFrame*>(window);
        if (child != nullptr && !child->CanClose()) {
            event->ignore();
            return;
        }
    }
    QMainWindow::closeEvent(event);
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            OpenFile(url.toLocalFile());
    event->acceptProposedAction();
}
