#pragma once
// The main window: menu, toolbar and accelerators from the language library, the six-pane
// status bar, the MDI area with its painted background, the commands that belong to no view,
// dropped files and file opening by extension.
#include <QMainWindow>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "CFrameView.h"
#include "app/FileDispatch.h"

class CBkWnd;
class CChildFrame;
class QAction;
class QLabel;
class QMenu;
class QToolBar;

class CMainFrame : public QMainWindow {
    Q_OBJECT
  public:
    // Opens a data file of one kind into a new view that owns it; null when it does not load,
    // with the reason in *reason when the file says why.
    using FileLoader =
        std::function<std::unique_ptr<QWidget>(const QString& path, QString* reason)>;

    CMainFrame();
    ~CMainFrame() override;

    // Builds menu, toolbar, status bar and the MDI area; false when a resource is missing.
    bool Create();

    // Opens the file into a new child frame when its extension is known and its loader
    // succeeds; anything else is dropped without a message. A file already shown activates its
    // frame; a file another instance writes is refused with a message naming it.
    void OpenFile(const QString& path);
    void SetFileLoader(FileKind kind, FileLoader loader);
    // Sets a status-bar pane's text (0 the prompt pane, 1 to 5 the information panes).
    void SetStatusText(int pane, const QString& text);
    // A view's pane text, kept for the view and shown while the current child frame shows
    // that view's data (its own view, or a live chart of that view's acquisition): a view
    // behind another never writes over the panes of the one in front, and a frame that comes
    // to the front shows its view's latest texts, or the bare captions when its view has none.
    void SetViewStatusText(const QWidget* view, int pane, const QString& text);
    // A command of another area that the frame runs whatever view is active.
    void SetFrameCommand(uint32_t id, std::function<void()> run);
    // The action of a command id, for the toolbars of child frames.
    QAction* Command(uint32_t id);

    // A second start asked this instance to open the file "LastDir" holds.
    void OnReopenRequest();
    // Enables, disables and checks every command for the active view.
    void UpdateCommands();

  protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    struct FrameCommand {
        std::function<void()> run;
        std::function<bool()> checked;  // empty: not a check item
    };

    void AddFrameCommands();
    bool BuildMenuBar();
    void BuildToolBar();
    void BuildStatusBar();
    void FitPane(int pane);
    // Panes 1 to 5 as the current child frame's data has them.
    void ShowCurrentPanes();
    const QWidget* CurrentStatusSource() const;
    void ApplyAccelerators();
    void OnCommand(uint32_t id);
    CommandState QueryCommand(uint32_t id);
    CChildFrame* ActiveChild() const;
    // The child frame showing the file of that canonical path, or null.
    CChildFrame* FrameOfFile(const std::string& canonicalPath) const;
    void ListOpenWindows();

    void OnFileOpen();
    void OnLanguage(int language);
    void StartTool(const QString& name, const QStringList& arguments);
    void OnHelp();
    void OnAbout();
    void OnUpload();

    CBkWnd* m_mdi = nullptr;
    QToolBar* m_toolBar = nullptr;
    std::vector<QLabel*> m_panes;
    QMenu* m_windowMenu = nullptr;          // the popup that holds cascade and tile
    std::vector<QAction*> m_windowEntries;  // its list of open windows, made when it opens
    std::map<uint32_t, QAction*> m_actions;
    std::map<uint32_t, FrameCommand> m_frameCommands;
    std::map<FileKind, FileLoader> m_loaders;
    std::map<const QWidget*, QStringList> m_viewPanes;  // texts of panes 1 to 5 per view
    QString m_idleMessage;
};
