// gtest first: the X11 headers, which some toolkit headers pull in, define None and Status.
#include <gtest/gtest.h>

#include "app/connection_window/configuration_manager.h"
#include "app/connection_window/measurement_request.h"
#include "app/connection_window/network_session.h"
#include "app/shell/main_menu.h"
#include "app/shell_state/main_ui.h"
#include "data/records/measurement_config.h"
#include "link/framing/message_frame.h"
#include "tests/gui/shell_fixture.h"
#include "tests/support/loopback_listener.h"
#include "view/gl_view/gl_window.h"

#include <FL/Fl_Box.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Table_Row.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Window.H>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using shelltest::childLabelled;
using shelltest::geometry;
using shelltest::Rect;
using shelltest::settle;
using testsupport::LoopbackListener;
using zelvar::Transport;

ConfigurationManager& manager = configurationManager;

std::string statusText() {
    return manager.statusBox->label() != nullptr ? manager.statusBox->label() : "";
}

// Fills the window's fields and presses "Open Connection"; returns what it printed.
std::string openConnection(const char* host, const std::string& port, int transport) {
    manager.hostnameInput->value(host);
    manager.portInput->value(port.c_str());
    manager.connectionChoice->value(transport);
    testing::internal::CaptureStdout();
    childLabelled(manager.window, "Open Connection")->do_callback();
    return testing::internal::GetCapturedStdout();
}

std::string takeMeasurement() {
    testing::internal::CaptureStdout();
    takeMeasurement_cb(nullptr, nullptr);
    return testing::internal::GetCapturedStdout();
}

std::string statusBufferText() {
    char* text = mainUi.statusBuffer->text();
    std::string copy(text);
    std::free(text);
    return copy;
}

// The request shows the view over the logo; the tests share the main window, so they put the
// logo back.
void restoreStartView() {
    mainUi.glWindow->hide();
    mainUi.logoBox->show();
    mainUi.statusBuffer->text("");
    settle();
}

Bytes expectedConfigMessage() {
    const auto payload = MeasurementConfig::measurementRequest().toBytes();
    Bytes buffer(4096, 0);
    std::copy(payload.begin(), payload.end(), buffer.begin());
    testing::internal::CaptureStdout();
    const auto length = buildMessage(0x0100007F, 0x0100007F, 0, MEASUREMENT_CONFIG.type,
                                     MEASUREMENT_CONFIG.id, buffer, payload.size(), Wrapping::kiss);
    testing::internal::GetCapturedStdout();
    buffer.resize(length.value_or(0));
    return buffer;
}

TEST(ConfigurationManagerWindow, IsBuiltHiddenWithItsWidgetsAndTheConnectionsLabelShowsIt) {
    Fl_Window* window = manager.window;
    EXPECT_FALSE(window->visible());
    EXPECT_EQ(window->parent(), nullptr);
    EXPECT_EQ(window->w(), 550);
    EXPECT_EQ(window->h(), 500);
    EXPECT_STREQ(window->label(), "Configuration Manager");
    EXPECT_EQ(manager.hostname, manager.hostnameInput);
    EXPECT_EQ(manager.port, manager.portInput);
    EXPECT_EQ(manager.connection, manager.connectionChoice);

    const std::vector<std::pair<std::string, Rect>> widgets{
        {"Hostname:", {100, 25, 160, 25}},   {"Port:", {100, 55, 50, 25}},
        {"Connection:", {100, 85, 100, 25}}, {"Key Path:", {100, 115, 200, 25}},
        {"Choose", {320, 115, 80, 25}},      {"Saved Configs", {50, 175, 300, 275}},
        {"Save", {370, 175, 75, 25}},        {"Load", {370, 205, 75, 25}},
        {"Delete", {370, 235, 75, 25}},      {"Open Connection", {370, 400, 150, 25}},
    };
    for (const auto& [label, rect] : widgets) {
        Fl_Widget* widget = childLabelled(window, label);
        ASSERT_NE(widget, nullptr) << label;
        EXPECT_EQ(geometry(widget), rect) << label;
    }
    EXPECT_NE(dynamic_cast<Fl_Table_Row*>(childLabelled(window, "Saved Configs")), nullptr);
    EXPECT_EQ(childLabelled(window, "Open Connection")->user_data(), &manager);
    EXPECT_STREQ(manager.hostnameInput->value(), "");
    EXPECT_STREQ(manager.portInput->value(), "");
    ASSERT_EQ(manager.connectionChoice->size(), 3); // two items and the end marker
    EXPECT_STREQ(manager.connectionChoice->menu()[0].label(), "TCP");
    EXPECT_STREQ(manager.connectionChoice->menu()[1].label(), "UDP");
    EXPECT_EQ(manager.connectionChoice->value(), 0);

    // No fixed menu item carries the label; a menu that does must reach the window.
    Fl_Menu_Bar extra(0, 0, 10, 10);
    extra.add("&Tools/&Connections", 0, menu_cb);
    testing::internal::CaptureStderr();
    extra.picked(extra.find_item("&Tools/&Connections"));
    testing::internal::GetCapturedStderr();
    settle();
    EXPECT_TRUE(window->visible());
    window->hide();
    settle();
}

TEST(ConfigurationManagerWindow, RefusesABadPortOrHostAndKeepsTheSession) {
    replaceNetworkSession(nullptr);
    struct Case {
        const char* host;
        const char* port;
        const char* message;
    };
    const char* const badPort = "Port must be a number from 1 to 65535.";
    const char* const badHost = "Hostname must be an IPv4 address such as 127.0.0.1.";
    const std::vector<Case> cases{
        {"127.0.0.1", "", badPort},      {"127.0.0.1", "0", badPort},
        {"127.0.0.1", "65536", badPort}, {"127.0.0.1", "80x", badPort},
        {"127.0.0.1", "-5", badPort},    {"1.2.3", "5000", badHost},
        {"256.0.0.1", "5000", badHost},  {"", "5000", badHost},
        {"1.2.3.4.5", "5000", badHost},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(openConnection(c.host, c.port, 0), std::string(c.message) + "\n")
            << c.host << " " << c.port;
        EXPECT_EQ(statusText(), c.message);
        EXPECT_EQ(networkSession, nullptr);
    }
    uint16_t closedPort = 0;
    {
        LoopbackListener gone(Transport::tcp);
        closedPort = gone.port();
    }
    const std::string peer = "127.0.0.1:" + std::to_string(closedPort) + " over TCP";
    openConnection("127.0.0.1", std::to_string(closedPort), 0);
    EXPECT_EQ(statusText(), "Could not connect to " + peer + " (connect: Connection refused).");
    EXPECT_EQ(networkSession, nullptr);
}

TEST(MeasurementRequest, SendsTheSaveRequestThenTheConfigurationByteForByte) {
    const Bytes save{0xC0, 0x00, 0x00, 0x7F, 0x00, 0x00, 0x01, 0x7F, 0x00, 0x00, 0x01, 0x00, 0x16,
                     0x00, 0x23, 0x00, 0x00, 0x00, 0x00, 0x00, 0x86, 0x95, 0xA6, 0xC9, 0xC0};
    const Bytes config = expectedConfigMessage();
    ASSERT_EQ(config.size(), 90U);
    for (const Transport transport : {Transport::tcp, Transport::udp}) {
        const bool tcp = transport == Transport::tcp;
        SCOPED_TRACE(tcp ? "TCP" : "UDP");
        LoopbackListener listener(transport);
        const std::string port = std::to_string(listener.port());
        const std::string peer = "127.0.0.1:" + port + (tcp ? " over TCP" : " over UDP");
        EXPECT_EQ(openConnection("127.0.0.1", port, tcp ? 0 : 1),
                  "Connected to " + peer + ".\nSession Launched\n");
        EXPECT_EQ(statusText(), "Connected to " + peer + ".");
        ASSERT_NE(networkSession, nullptr);
        if (tcp) {
            listener.accept();
        }

        const std::string printed = takeMeasurement();
        EXPECT_EQ(listener.receive(save.size()), save);
        EXPECT_EQ(listener.receive(config.size()), config);
        EXPECT_FALSE(listener.pending());
        EXPECT_EQ(printed, "KISS wrapper, size is: 25\n"
                           "Sent Save Image Request\n"
                           "KISS wrapper, size is: 90\n"
                           "Size of Measurement Config: 64\n"
                           "Message_size: 90\n"
                           "Measurement Request sent\n\n");
        EXPECT_EQ(statusBufferText(), "Taking Measurement...");
        EXPECT_FALSE(mainUi.logoBox->visible());
        EXPECT_TRUE(mainUi.glWindow->visible());
        restoreStartView();
    }
    replaceNetworkSession(nullptr);
}

TEST(MeasurementRequest, WithoutAConnectionOrAfterThePeerLeftSendsNothingAndSaysSo) {
    replaceNetworkSession(nullptr);
    EXPECT_EQ(takeMeasurement(),
              "No connection to the instrument: the measurement was not requested.\n");
    EXPECT_EQ(statusBufferText(), "");
    EXPECT_TRUE(mainUi.logoBox->visible());

    const std::string closed =
        "The connection to the instrument is closed: the measurement was not requested.\n";
    {
        // A listener that takes the connection and closes it at once.
        LoopbackListener listener(Transport::tcp);
        openConnection("127.0.0.1", std::to_string(listener.port()), 0);
        ASSERT_NE(networkSession, nullptr);
        listener.accept();
        listener.closeAll();
        testsupport::waitUntilPeerGone(networkSession->socket);
        EXPECT_EQ(takeMeasurement(), closed);
        EXPECT_TRUE(mainUi.logoBox->visible());
    }
    {
        // Over UDP the refusal shows only when a send is refused; from then on the request
        // sends nothing.
        LoopbackListener listener(Transport::udp);
        openConnection("127.0.0.1", std::to_string(listener.port()), 1);
        ASSERT_NE(networkSession, nullptr);
        listener.closeAll();
        std::string printed;
        for (int call = 0; call < 10 && printed != closed; ++call) {
            printed = takeMeasurement();
        }
        EXPECT_EQ(printed, closed);
        restoreStartView();
    }
    replaceNetworkSession(nullptr);
}

} // namespace
