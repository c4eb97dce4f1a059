// The simulated line itself: a program that dies while it holds the line exclusively must not
// lock out the next one (on a pseudo-terminal the mark outlives the program that set it).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "SimulatedRecorder.h"
#include "link/CSerialPort.h"

namespace {

int ExclusiveMark(int fd) {
    int exclusive = -1;
    return ioctl(fd, TIOCGEXCL, &exclusive) == 0 ? exclusive : -1;
}

TEST(SimLine, AKilledProgramsExclusiveMarkIsTakenBack) {
    SimulatedRecorder recorder("demo-rtu10");
    const std::string device = CSerialPort::DevicePath("COM5");
    const int observer = open(device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(observer, 0);

    // What the kernel leaves of a program killed while its port was open: the descriptor
    // closed, the exclusive mark still set.
    const int killed = open(device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(killed, 0);
    ASSERT_EQ(ioctl(killed, TIOCEXCL), 0);
    ASSERT_EQ(ExclusiveMark(observer), 1);
    close(killed);

    for (int waited = 0; waited < 2000 && ExclusiveMark(observer) != 0; waited += 10) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(ExclusiveMark(observer), 0) << "the next program would find the line busy";
    close(observer);
}

}  // namespace
