#pragma once
// How a set-up ended, and the text to show for a failure. The worker never shows a message:
// the user-interface thread does after joining it.
#include <cstdint>

// Texts of the acquisition, by string-table id.
inline constexpr uint32_t kTextOpenPortFailed = 61217;  // "打开串口失败！"
inline constexpr uint32_t kTextCommFailed = 61219;      // "通讯失败！"
inline constexpr uint32_t kTextTempFileFailed = 61221;  // "建立临时文件失败！"
inline constexpr uint32_t kTextNoDriver = 61248;  // "未知设备,可能缺少驱动程序..."
inline constexpr uint32_t kTextFileFull = 61262;  // "文件已满，已自动停止..."
inline constexpr uint32_t kTextCommLostStopped = 61284;  // "通讯失败，已停止实时采集！"
// "记录间隔超出数据文件能保存的范围..." (an "Interval" the file's header cannot hold)
inline constexpr uint32_t kTextIntervalTooLong = 61425;

struct SetupOutcome {
    enum Result { Done, Cancelled, Failed };

    Result result = Done;
    uint32_t message = 0;  // the text of a failure

    static SetupOutcome Fail(uint32_t message) { return {Failed, message}; }
};
