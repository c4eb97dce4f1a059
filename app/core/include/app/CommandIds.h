#pragma once
// Command ids of the main program's menus, toolbar and accelerators.
#include <cstdint>

namespace cmd {
constexpr uint32_t kFileOpen = 57601;
constexpr uint32_t kCloseWindow = 57602;
constexpr uint32_t kAppExit = 57665;
constexpr uint32_t kAppAbout = 57664;
constexpr uint32_t kWindowCascade = 57650;
constexpr uint32_t kWindowTile = 57651;
constexpr uint32_t kViewToolbar = 59392;
constexpr uint32_t kViewStatusBar = 59393;
constexpr uint32_t kRealtime = 32801;
constexpr uint32_t kPrintPreview = 32837;
constexpr uint32_t kDataList = 32773;
constexpr uint32_t kChannelStrip = 32923;
constexpr uint32_t kSerialSettings = 32789;
constexpr uint32_t kDisplaySettings = 32803;
constexpr uint32_t kDeviceTool = 32805;
constexpr uint32_t kHelp = 32912;
constexpr uint32_t kUpload = 32838;
constexpr uint32_t kLanguageSimplified = 52929;
constexpr uint32_t kLanguageEnglish = 52930;
constexpr uint32_t kLanguageTraditional = 32997;
}  // namespace cmd

// Resource ids of the shell.
namespace res {
constexpr uint32_t kMainMenu = 128;       // also the accelerator table, title and program icon
constexpr uint32_t kHistoryFrame = 133;   // the history trend frame's icon
constexpr uint32_t kRealtimeFrame = 135;  // the real-time frame's icon
constexpr uint32_t kContextMenus = 158;   // the views' context menus, one popup each
constexpr uint32_t kAboutDialog = 100;
constexpr uint32_t kAboutTitle = 1000;      // control of the About dialog: title and version
constexpr uint32_t kIdleMessage = 57344;    // the prompt pane's text when no prompt is shown
constexpr uint32_t kFirstPaneText = 59143;  // panes 1 to 5: strings 59143 to 59147
constexpr uint32_t kOpenFilter = 61287;
constexpr uint32_t kHistoryTitle = 61228;
constexpr uint32_t kReportTitle = 61288;
constexpr uint32_t kFileInUse = 61440;  // the file's path follows on a line of its own
constexpr uint32_t kNoticeCaption = 61236;  // "提示..."
constexpr uint32_t kOpenFailed = 61430;     // "%s：无法打开", the path for %s
}  // namespace res
