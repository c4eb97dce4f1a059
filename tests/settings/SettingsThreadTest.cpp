#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "TempFolder.h"
#include "settings/ComSettings.h"

namespace {

_tagComParam Param(const char* port, int address, int baudrate) {
    _tagComParam param = DefaultComParam();
    std::strcpy(param.szPort, port);
    param.nAddress = address;
    param.nBaudrate = baudrate;
    return param;
}

// The acquisition worker reads the serial parameters while the dialog saves them: every key
// it reads is the old or the new value, never a default from a half-written file.
TEST(SettingsThreads, WorkerReadsWhileTheSettingsAreSaved) {
    TempProgramFolder folder;
    const _tagComParam first = Param("COM3", 21, 19200);
    const _tagComParam second = Param("COM4", 22, 38400);
    ASSERT_TRUE(WriteComSettings(ComIniPath(), first));

    std::atomic<bool> saving{true};
    std::atomic<int> strayValues{0};
    std::thread worker([&]() {
        while (saving) {
            _tagComParam read{};
            ReadComSettings(ComIniPath(), read);
            const bool known =
                (read.nAddress == 21 || read.nAddress == 22) &&
                (read.nBaudrate == 19200 || read.nBaudrate == 38400) &&
                (std::strcmp(read.szPort, "COM3") == 0 || std::strcmp(read.szPort, "COM4") == 0);
            if (!known)
                ++strayValues;
        }
    });
    for (int round = 0; round < 20; ++round)
        WriteComSettings(ComIniPath(), round % 2 ? first : second);
    saving = false;
    worker.join();
    EXPECT_EQ(strayValues, 0);
}

}  // namespace
