// CSerialPort on real pseudo-terminals: name resolution, exclusive open, line settings and
// the two-step read with its time-outs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include "LinkTestPort.h"
#include "TempFolder.h"
#include "link/CSerialPort.h"
#include "recsim/CPseudoTerminal.h"

namespace {

using Clock = std::chrono::steady_clock;

// Rounds down to whole milliseconds, so a lower bound checked with it is not met a fraction early.
long ElapsedMs(Clock::time_point since) {
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

class SerialPortTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_line.Open());
        ASSERT_TRUE(m_line.MakePortLink(m_port.Folder(), "COM3"));
    }

    // Opens COM3 at 57600 baud, where the time-outs stand as given.
    bool OpenPort(CSerialPort& port, int32_t interval, int32_t constant, int32_t parity = 0) {
        // The read multiplier is 0, so the constant alone is the total of each read step, whatever
        // the number of bytes asked. A test can therefore give both limits directly in
        // milliseconds.
        return port.Open("COM3", 57600, parity, interval, constant, 0, 200, 1) !=
               CSerialPort::kInvalidHandle;
    }

    // Sends bytes towards the port from the far end, in parts with gaps between them.
    std::thread SendLater(std::vector<std::vector<uint8_t>> parts, int gapMs) {
        // The thread owns the parts but uses the fixture's line, so every test joins it before
        // returning. The gap comes only between parts; the first goes out at once.
        return std::thread([this, parts = std::move(parts), gapMs] {
            for (size_t i = 0; i < parts.size(); ++i) {
                if (i > 0) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(gapMs));
                }
                (void)!write(m_line.MasterFd(), parts[i].data(), parts[i].size());
            }
        });
    }

    LinkTestPort m_port;
    CPseudoTerminal m_line;
};

TEST_F(SerialPortTest, ComNamesResolveToThePortsLinkOrTheSerialDevice) {
    EXPECT_EQ(CSerialPort::DevicePath("COM3"), m_port.Folder() + "ports/COM3");
    // Lower case is accepted and turned into the upper-case name of the link, which matters on a
    // case-sensitive file system.
    EXPECT_EQ(CSerialPort::DevicePath("com3"), m_port.Folder() + "ports/COM3");
    // Without a link in the folder, COMn falls back to the serial device numbered one lower, so
    // COM12 is ttyS11.
    EXPECT_EQ(CSerialPort::DevicePath("COM1"), "/dev/ttyS0");
    EXPECT_EQ(CSerialPort::DevicePath("COM12"), "/dev/ttyS11");
    // Only COM and a plain number pass: zero, a leading zero, trailing letters, a sign and too
    // many digits are refused. Device paths and "../" are refused too, so a setting cannot name a
    // file outside the ports folder.
    for (const char* name : {"", "COM", "COM0", "COM03", "COMX", "COM1a", "COM12345", "/dev/ttyS0",
                             "../COM3", "COM-1", "LPT1"}) {
        EXPECT_EQ(CSerialPort::DevicePath(name), "") << name;
        CSerialPort port;
        EXPECT_EQ(port.Open(name, 9600, 0, 20, 20, 5, 50, 5), CSerialPort::kInvalidHandle);
    }
}

TEST_F(SerialPortTest, OpenKeepsNameAndRateAndOwnsTheLineAlone) {
    CSerialPort port;
    ASSERT_TRUE(OpenPort(port, 20, 100));
    EXPECT_STREQ(port.m_szPortName, "COM3");
    EXPECT_EQ(port.m_nBaudrate, 57600);

    CSerialPort second;
    // Both objects are in the same process, so the exclusion must hold between two opens here and
    // not just between programs.
    EXPECT_FALSE(OpenPort(second, 20, 100)) << "a port in use must not open twice";

    EXPECT_EQ(port.Close(), 1);
    EXPECT_EQ(port.m_hComm, CSerialPort::kInvalidHandle);
    // A second Close finds no handle and reports 0, so closing twice does no harm.
    EXPECT_EQ(port.Close(), 0);
    EXPECT_TRUE(OpenPort(second, 20, 100)) << "a closed port opens again";
}

TEST(SerialLine, RawEightBitsWithTheGivenParity) {
    struct Case {
        int32_t parity;
        tcflag_t bits;
    };
    // Starts from the opposite of what the link needs: seven bits, two stop bits, flow control,
    // parity and line editing on, receiver off. Each check below then proves a change and not a
    // lucky default.
    termios cooked{};
    cooked.c_iflag = ICRNL | IXON | IXOFF | INPCK;
    cooked.c_oflag = OPOST | ONLCR;
    cooked.c_lflag = ICANON | ECHO | ISIG;
    cooked.c_cflag = CS7 | CSTOPB | CRTSCTS | PARENB;
    // 0 is no parity, 1 odd and 2 even. The case for 0 also shows that a PARENB left over from
    // earlier settings is cleared.
    for (const Case& c : {Case{0, 0}, Case{1, PARENB | PARODD}, Case{2, PARENB}}) {
        const termios tio = CSerialPort::LineSettings(cooked, 4800, c.parity);
        EXPECT_EQ(tio.c_cflag & (PARENB | PARODD), c.bits) << c.parity;
        // Compares the whole size field, as CS7 and CS8 share bits and testing a single bit could
        // mistake one for the other.
        EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
        EXPECT_EQ(tio.c_cflag & (CSTOPB | CRTSCTS), 0u);
        EXPECT_NE(tio.c_cflag & CREAD, 0u);
        EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG), 0u);
        EXPECT_EQ(tio.c_iflag & (IXON | IXOFF | ICRNL | INPCK), 0u);
        EXPECT_EQ(tio.c_oflag & OPOST, 0u);
        EXPECT_EQ(cfgetospeed(&tio), static_cast<speed_t>(B4800));
    }
    termios fast = cooked;
    cfsetospeed(&fast, B19200);
    // 12345 has no speed constant, so the B19200 set beforehand has to survive.
    const termios unknownRate = CSerialPort::LineSettings(fast, 12345, 0);
    EXPECT_EQ(cfgetospeed(&unknownRate), static_cast<speed_t>(B19200))
        << "an unknown rate keeps the speed";
}

TEST_F(SerialPortTest, OpenSetsTheLineRawAndAParityOutsideTheListFails) {
    // These values lie on both sides of the accepted 0 to 2. A failed open must also leave the
    // handle invalid, or a later Close or Write would act on it.
    for (int32_t parity : {-1, 3, 4}) {
        CSerialPort other;
        EXPECT_FALSE(OpenPort(other, 20, 100, parity)) << parity;
        EXPECT_EQ(other.m_hComm, CSerialPort::kInvalidHandle);
    }
    CSerialPort port;
    ASSERT_TRUE(OpenPort(port, 20, 100, 2));
    termios tio{};
    // Reads the settings back from the terminal itself, which shows that Open applied them and did
    // not just compute them.
    ASSERT_EQ(tcgetattr(port.m_hComm, &tio), 0);
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO), 0u);
    EXPECT_EQ(tio.c_iflag & (IXON | ICRNL), 0u);
    EXPECT_EQ(cfgetospeed(&tio), static_cast<speed_t>(B57600));
}

TEST_F(SerialPortTest, ALinkToNothingOrToAFileFailsWithoutFallingBack) {
    const std::string ports = m_port.Folder() + "ports/";
    // COM1 would resolve to /dev/ttyS0 if it had no link. A dangling link must still count as a
    // link, or the program would talk to a real device in place of the configured one.
    ASSERT_EQ(symlink((m_port.Folder() + "missing").c_str(), (ports + "COM1").c_str()), 0);
    WriteText(m_port.Folder() + "plain.txt", "not a line");
    // A regular file can be opened but is no terminal, so Open has to refuse it; the last check
    // shows that its content was not touched.
    ASSERT_EQ(symlink((m_port.Folder() + "plain.txt").c_str(), (ports + "COM2").c_str()), 0);
    for (const char* name : {"COM1", "COM2"}) {
        CSerialPort port;
        EXPECT_EQ(port.Open(name, 9600, 0, 20, 20, 5, 50, 5), CSerialPort::kInvalidHandle) << name;
    }
    EXPECT_EQ(ReadText(m_port.Folder() + "plain.txt"), "not a line");
}

TEST_F(SerialPortTest, WriteDiscardsStaleInputFirst) {
    CSerialPort port;
    ASSERT_TRUE(OpenPort(port, 20, 300));
    const uint8_t stale[] = {9, 9, 9, 9, 9, 9};
    ASSERT_EQ(write(m_line.MasterFd(), stale, sizeof(stale)), 6);
    // Gives the stale bytes time to reach the port's input queue; otherwise they could arrive
    // after the discard and be read as the reply.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));

    const uint8_t request[] = {1, 2, 3};
    EXPECT_EQ(port.Write(request, 3), 3);
    uint8_t seen[3] = {};
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(read(m_line.MasterFd(), seen, 3), 3);
    EXPECT_EQ(seen[2], 3);

    // The reply is sent only after the request has been seen, so the discard cannot take it. Had
    // the stale bytes stayed, the answer would begin with 9.
    std::thread reply = SendLater({{7, 6, 5, 4, 3, 2}}, 0);
    uint8_t answer[16] = {};
    EXPECT_EQ(port.Read(answer, sizeof(answer)), 6);
    EXPECT_EQ(answer[0], 7);
    reply.join();
}

TEST_F(SerialPortTest, AGapLongerThanTheIntervalEndsTheReply) {
    CSerialPort port;
    ASSERT_TRUE(OpenPort(port, 30, 1000));
    // Seven bytes complete the first step of five and leave two to start the interval in the
    // second. The 300 ms gap is ten times the interval, yet well within the 1000 ms total, so only
    // the interval can end the read at 7.
    std::thread reply = SendLater({{1, 2, 3, 4, 5, 6, 7}, {8, 9, 10}}, 300);
    uint8_t answer[32] = {};
    EXPECT_EQ(port.Read(answer, sizeof(answer)), 7);
    reply.join();
}

TEST_F(SerialPortTest, AGapShorterThanTheIntervalKeepsTheReplyWhole) {
    CSerialPort port;
    ASSERT_TRUE(OpenPort(port, 400, 2000));
    // The 20 ms gap is far below the 400 ms interval, so the late three bytes still join the first
    // seven. The read then ends after 400 ms of silence, as the buffer has room for more.
    std::thread reply = SendLater({{1, 2, 3, 4, 5, 6, 7}, {8, 9, 10}}, 20);
    uint8_t answer[32] = {};
    EXPECT_EQ(port.Read(answer, sizeof(answer)), 10);
    EXPECT_EQ(answer[9], 10);
    reply.join();
}

TEST_F(SerialPortTest, FewerThanFiveBytesAreNoReply) {
    CSerialPort port;
    ASSERT_TRUE(OpenPort(port, 20, 150));
    // One byte short of the first step: its 150 ms total runs out and the four bytes are dropped
    // instead of being handed over.
    std::thread reply = SendLater({{1, 2, 3, 4}}, 0);
    uint8_t answer[8] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(port.Read(answer, sizeof(answer)), 0);
    EXPECT_EQ(answer[0], 0xEE) << "nothing is stored";
    reply.join();
}

TEST_F(SerialPortTest, AReplyLongerThanTheCapacityIsCutThere) {
    CSerialPort port;
    ASSERT_TRUE(OpenPort(port, 20, 300));
    std::thread reply = SendLater({{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}, 0);
    // The array is two bytes larger than the capacity passed to Read, so a store past the limit
    // hits the 0xEE fill and not foreign memory. Of twelve bytes sent, eight are kept.
    uint8_t answer[10] = {};
    memset(answer, 0xEE, sizeof(answer));
    EXPECT_EQ(port.Read(answer, 8), 8);
    EXPECT_EQ(answer[7], 8);
    EXPECT_EQ(answer[8], 0xEE);
    reply.join();
}

// Without a byte after the first five the interval never starts: the second step runs to
// its total time-out. A sixth byte starts the interval, which then ends the read early.
TEST_F(SerialPortTest, AFiveByteReplyWaitsForTheSecondStepsTotal) {
    CSerialPort port;
    ASSERT_TRUE(OpenPort(port, 10, 250));
    uint8_t answer[16] = {};
    std::thread five = SendLater({{1, 2, 3, 4, 5}}, 0);
    Clock::time_point start = Clock::now();
    EXPECT_EQ(port.Read(answer, sizeof(answer)), 5);
    // The first step ends as soon as its five bytes are in, and the second then waits its own full
    // 250 ms for a byte that does not come.
    EXPECT_GE(ElapsedMs(start), 250);
    five.join();

    // The line is held exclusively, so it must be closed before it can be opened with other
    // time-outs.
    port.Close();
    ASSERT_TRUE(OpenPort(port, 10, 5000));
    std::thread six = SendLater({{1, 2, 3, 4, 5, 6}}, 0);
    start = Clock::now();
    EXPECT_EQ(port.Read(answer, sizeof(answer)), 6);
    EXPECT_LT(ElapsedMs(start), 5000) << "the interval, not the total, ended the read";
    six.join();
}

TEST_F(SerialPortTest, ClosedPortNeitherWritesNorReads) {
    CSerialPort port;
    const uint8_t request[] = {1, 2, 3};
    uint8_t answer[8] = {};
    // Both calls on a port that was not opened return 0, the same value as for no reply, so
    // callers need no separate check.
    EXPECT_EQ(port.Write(request, 3), 0);
    EXPECT_EQ(port.Read(answer, sizeof(answer)), 0);
}

}  // namespace
