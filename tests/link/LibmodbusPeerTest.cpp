// The link against a Modbus RTU server we did not write: libmodbus serves holding and
// input registers on one pseudo-terminal, a relay joins it to a second one, and the link
// reads through that one as "COM6".
#include <gtest/gtest.h>
#include <modbus/modbus.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

#include "LinkTestPort.h"
#include "RecordingSleeper.h"
#include "link/CModbusMaster.h"
#include "recsim/CPseudoTerminal.h"

namespace {

constexpr int kStation = 17;
// Registers 0 to 299 exist in both tables; the refusal test relies on 300 being the first one
// missing.
constexpr int kRegisters = 300;

// Neighbouring registers differ, and the two tables share no value (holding ends at 0x1381, input
// starts at 0xA000), so a wrong address or a wrong table shows in the data.
uint16_t HoldingValue(int i) {
    return static_cast<uint16_t>(0x1000 + 3 * i);
}
uint16_t InputValue(int i) {
    return static_cast<uint16_t>(0xA000 + 5 * i);
}

// Copies bytes between the master sides of two pseudo-terminals until stopped.
class Relay {
  public:
    Relay(int a, int b) : m_a(a), m_b(b), m_thread([this] { Run(); }) {}
    ~Relay() {
        // The flag has to be set before the join, or Run would never leave its loop.
        m_stop = true;
        m_thread.join();
    }

  private:
    void Run() {
        while (!m_stop) {
            pollfd fds[2] = {{m_a, POLLIN, 0}, {m_b, POLLIN, 0}};
            // The 10 ms limit bounds how long an idle relay takes to notice m_stop; a time-out or
            // an error just starts the next round.
            if (poll(fds, 2, 10) <= 0) {
                continue;
            }
            Copy(fds[0], m_b);
            Copy(fds[1], m_a);
        }
    }
    static void Copy(const pollfd& from, int to) {
        if ((from.revents & POLLIN) == 0) {
            return;
        }
        uint8_t buffer[512];
        const ssize_t got = read(from.fd, buffer, sizeof(buffer));
        if (got > 0) {
            (void)!write(to, buffer, static_cast<size_t>(got));
        }
    }

    int m_a;
    int m_b;
    std::atomic<bool> m_stop{false};
    // Declared last because members are initialised in declaration order: Run uses the descriptors
    // and the flag as soon as the thread starts.
    std::thread m_thread;
};

// libmodbus as the recorder: answers until stopped.
class LibmodbusServer {
  public:
    explicit LibmodbusServer(const std::string& device) {
        m_ctx = modbus_new_rtu(device.c_str(), 57600, 'N', 8, 1);
        m_map = modbus_mapping_new(0, 0, kRegisters, kRegisters);
        // If any step of the setup fails, no thread is started. Running() then returns false, and
        // the destructor releases whatever was created.
        if (m_ctx == nullptr || m_map == nullptr || modbus_set_slave(m_ctx, kStation) != 0 ||
            modbus_connect(m_ctx) != 0) {
            return;
        }
        for (int i = 0; i < kRegisters; ++i) {
            m_map->tab_registers[i] = HoldingValue(i);
            m_map->tab_input_registers[i] = InputValue(i);
        }
        // 50000 microseconds: modbus_receive gives up after 50 ms without a request, so Run gets
        // to look at m_stop and the destructor's join can finish.
        modbus_set_indication_timeout(m_ctx, 0, 50000);
        m_thread = std::thread([this] { Run(); });
    }
    ~LibmodbusServer() {
        m_stop = true;
        // The thread uses the context and the mapping, so it must have ended before they are
        // freed; it is not joinable when the setup failed.
        if (m_thread.joinable()) {
            m_thread.join();
        }
        if (m_ctx != nullptr) {
            modbus_close(m_ctx);
            modbus_free(m_ctx);
        }
        if (m_map != nullptr) {
            modbus_mapping_free(m_map);
        }
    }
    bool Running() const { return m_thread.joinable(); }

  private:
    void Run() {
        uint8_t query[MODBUS_RTU_MAX_ADU_LENGTH];
        while (!m_stop) {
            const int size = modbus_receive(m_ctx, query);
            // A time-out or error gives -1 and a request for another station gives 0; neither is
            // answered.
            if (size > 0) {
                modbus_reply(m_ctx, query, size, m_map);
            }
        }
    }

    modbus_t* m_ctx = nullptr;
    modbus_mapping_t* m_map = nullptr;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

std::vector<uint8_t> HighByteFirst(uint16_t (*value)(int), int first, int count) {
    std::vector<uint8_t> bytes;
    for (int i = first; i < first + count; ++i) {
        // Registers travel high byte first: holding register 10 is 0x101E and gives 10 1E.
        bytes.push_back(static_cast<uint8_t>(value(i) >> 8));
        bytes.push_back(static_cast<uint8_t>(value(i) & 0xFF));
    }
    return bytes;
}

class LibmodbusPeerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Both terminals must be open before the relay takes their master sides. The server then
        // opens the first slave side by its path, and the link opens the second through the name
        // COM6. Any failure ends SetUp, and the test body is not run.
        ASSERT_TRUE(m_serverSide.Open());
        ASSERT_TRUE(m_linkSide.Open());
        ASSERT_TRUE(m_linkSide.MakePortLink(m_port.Folder(), "COM6"));
        m_relay = std::make_unique<Relay>(m_serverSide.MasterFd(), m_linkSide.MasterFd());
        m_server = std::make_unique<LibmodbusServer>(m_serverSide.SlavePath());
        ASSERT_TRUE(m_server->Running());
        const _tagComParam param = LinkTestPort::Param("COM6", kStation, 2);
        ASSERT_EQ(m_link.Open(&param), 1);
    }

    RecordingSleeper m_sleeper;
    LinkTestPort m_port;
    CPseudoTerminal m_serverSide;
    CPseudoTerminal m_linkSide;
    // Members are destroyed in reverse order, so the link and the server go first and the relay
    // thread stops before the terminals whose descriptors it polls.
    std::unique_ptr<Relay> m_relay;
    std::unique_ptr<LibmodbusServer> m_server;
    CModbusMaster m_link;
};

TEST_F(LibmodbusPeerTest, ReadsHoldingRegisters) {
    std::vector<uint8_t> out(20);
    // The address is a register number but the length is in bytes: 20 bytes are registers 10 to
    // 19.
    ASSERT_EQ(m_link.ReadHoldingRegisters(10, 20, out.data()), 1);
    EXPECT_EQ(out, HighByteFirst(&HoldingValue, 10, 10));
}

TEST_F(LibmodbusPeerTest, ReadsInputRegisters) {
    // 240 bytes: within one page and within the 125 registers a standard server serves.
    std::vector<uint8_t> out(240);
    ASSERT_EQ(m_link.ReadInputRegisters(50, 240, out.data()), 1);
    EXPECT_EQ(out, HighByteFirst(&InputValue, 50, 120));
}

TEST_F(LibmodbusPeerTest, RefusalOfAnAddressOutsideTheMapIsAFailure) {
    std::vector<uint8_t> out(8, 0xEE);
    // Eight bytes from register 298 would need 298 to 301, two beyond the map. The server refuses
    // the whole request, and the buffer must keep its fill pattern.
    EXPECT_EQ(m_link.ReadHoldingRegisters(kRegisters - 2, 8, out.data()), 0);
    EXPECT_EQ(out, std::vector<uint8_t>(8, 0xEE));
}

}  // namespace
