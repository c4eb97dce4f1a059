#pragma once
// Command ids of the main program's menus, toolbar and accelerators.
#include <cstdint>

namespace cmd {
// The frame's own commands.
constexpr uint32_t kFileOpen = 57601;
constexpr uint32_t kCloseWindow = 57602;
constexpr uint32_t kAppExit = 57665;
constexpr uint32_t kAppAbout = 57664;
constexpr uint32_t kWindowCascade = 57650;
constexpr uint32_t kWindowTile = 57651;
constexpr uint32_t kViewToolbar = 59392;
constexpr uint32_t kViewStatusBar = 59393;
constexpr uint32_t kRealtime = 32801;
constexpr uint32_t kSerialSettings = 32789;
constexpr uint32_t kDisplaySettings = 32803;
constexpr uint32_t kDeviceTool = 32805;
constexpr uint32_t kHelp = 32912;
constexpr uint32_t kUpload = 32838;
constexpr uint32_t kLanguageSimplified = 52929;
constexpr uint32_t kLanguageEnglish = 52930;
constexpr uint32_t kLanguageTraditional = 32997;

// Commands of the views.
constexpr uint32_t kSave = 57603;
constexpr uint32_t kCopy = 57634;
constexpr uint32_t kStdPrint = 57607;  // the class library's own print and preview
constexpr uint32_t kStdPrintPreview = 57609;
constexpr uint32_t kDataList = 32773;
constexpr uint32_t kStart = 32790;
constexpr uint32_t kStop = 32791;
constexpr uint32_t kRealtimeDataList = 32800;
constexpr uint32_t kFileInfo = 32804;
constexpr uint32_t kExcelExport = 32824;
constexpr uint32_t kSetStart = 32827;
constexpr uint32_t kSetEnd = 32828;
constexpr uint32_t kFullScreen = 32829;
constexpr uint32_t kSelectAll = 32833;
constexpr uint32_t kContinuousPrint = 32835;
constexpr uint32_t kPrint = 32836;
constexpr uint32_t kPrintPreview = 32837;
constexpr uint32_t kStopScroll = 32831;  // the live data list stops or starts following
constexpr uint32_t kStartScroll = 32832;
constexpr uint32_t kShowAll = 32840;
constexpr uint32_t kHideAll = 32841;
constexpr uint32_t kCumulative = 32842;
constexpr uint32_t kRealtimeTotals = 32843;
constexpr uint32_t kNextFour = 32844;
constexpr uint32_t kPrevFour = 32845;
constexpr uint32_t kFirstChannel = 32846;  // the channel strip's check boxes, one a channel
constexpr uint32_t kLastChannel = 32909;
constexpr uint32_t kStatistics = 32913;
constexpr uint32_t kAddLabel = 32915;
constexpr uint32_t kManageLabels = 32916;
constexpr uint32_t kGoTo = 32917;
constexpr uint32_t kRange = 32918;
constexpr uint32_t kFind = 32919;
constexpr uint32_t kFindNext = 32920;
constexpr uint32_t kLabelMode = 32921;
constexpr uint32_t kSelectMode = 32922;
constexpr uint32_t kChannelStrip = 32923;
constexpr uint32_t kDataFilter = 32927;       // the data list's record step
constexpr uint32_t kFirstRoundChart = 32928;  // the round-chart selection, one a channel
constexpr uint32_t kRoundChart = 32992;
constexpr uint32_t kBarChart = 32993;
constexpr uint32_t kValueLabel = 32994;
constexpr uint32_t kPasteurisation = 32995;

// The channel of a channel-strip command; -1 for any other command.
constexpr int ChannelOfCommand(int64_t id) {
    return id >= kFirstChannel && id <= kLastChannel ? static_cast<int>(id - kFirstChannel) : -1;
}
// One of the 64 entries of the round-chart selection.
constexpr bool IsRoundChartCommand(int64_t id) {
    return id >= kFirstRoundChart && id < kFirstRoundChart + 64;
}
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
constexpr uint32_t kFileInUse = 61440;      // the file's path follows on a line of its own
constexpr uint32_t kNoticeCaption = 61236;  // "提示..."
constexpr uint32_t kOpenFailed = 61430;     // "%s：无法打开", the path for %s
}  // namespace res
