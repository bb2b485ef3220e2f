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
#include "tests/support/hang_guard.h"
#include "tests/support/loopback_listener.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"
#include "view/gl_view/gl_window.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Table_Row.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Window.H>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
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

// Runs the event loop, which carries the link on, until `done`; it wakes for the link's handle
// and time limits, so this waits for the link's signals.
void runUntil(const std::function<bool()>& done) {
    // Each turn waits at most a second and returns early on any event or timer, so 10000 turns
    // bound the wait. If `done` never becomes true, the loop ends at the cap and the assertion
    // below fails the test instead of hanging it.
    for (int turn = 0; turn < 10000 && !done(); ++turn) {
        Fl::wait(1.0);
    }
    // A fatal assertion in a void helper returns only from this helper, so the calling test goes
    // on after a failure here.
    ASSERT_TRUE(done());
}

// Compares the whole status line, so a line that only begins with `text` does not match.
bool statusIs(const std::string& text) {
    return statusText() == text;
}

// Runs the labelled child's callback directly, with no click event. The handler therefore finishes
// before this returns, and what it prints lands in a capture started just before.
void press(const char* label) {
    childLabelled(manager.window, label)->do_callback();
}

// Fills the window's fields and presses "Open Connection"; returns what it printed at once.
std::string openConnection(const char* host, const std::string& port, int transport) {
    // `transport` is an index into the choice: the first test shows 0 is TCP and 1 is UDP.
    manager.hostnameInput->value(host);
    manager.portInput->value(port.c_str());
    manager.connectionChoice->value(transport);
    // Only what the callback prints before it returns is captured. Anything the link prints later
    // appears while the loop runs.
    testing::internal::CaptureStdout();
    press("Open Connection");
    return testing::internal::GetCapturedStdout();
}

// Opens the connection and runs the loop until it has ended one way or the other.
void connectTo(const char* host, uint16_t port, int transport, const std::string& outcome) {
    // The immediate output is dropped, and a second capture swallows what the link prints while
    // the loop waits.
    openConnection(host, std::to_string(port), transport);
    testing::internal::CaptureStdout();
    // `outcome` must equal the whole final status line. A different ending, such as a refusal,
    // leaves runUntil turning until its cap.
    runUntil([&] { return statusIs(outcome); });
    testing::internal::GetCapturedStdout();
}

std::string takeMeasurement() {
    testing::internal::CaptureStdout();
    press("Request Measurement");
    return testing::internal::GetCapturedStdout();
}

std::string statusBufferText() {
    // Fl_Text_Buffer::text() returns an allocated copy that the caller must free. Copying it into
    // a std::string first lets it be freed at once.
    char* text = mainUi.statusBuffer->text();
    std::string copy(text);
    std::free(text);
    return copy;
}

// The request shows the view over the logo; the tests share the main window, so they put the
// logo back.
void restoreStartView() {
    // Later tests expect the logo shown and the status buffer empty. Settling lets the hide and
    // show take effect before the next check.
    mainUi.glWindow->hide();
    mainUi.logoBox->show();
    mainUi.statusBuffer->text("");
    settle();
}

// The expected frame comes from the same framing function the application calls, not from a fixed
// byte table.
Bytes expectedConfigMessage() {
    const auto payload = MeasurementConfig::measurementRequest().toBytes();
    // The payload sits at the front of a zeroed 4096-byte buffer. buildMessage is told that
    // payload.size() bytes of it are data, writes the frame back into the same buffer and returns
    // the frame's length.
    Bytes buffer(4096, 0);
    std::copy(payload.begin(), payload.end(), buffer.begin());
    // The framing function prints a line, which is captured and dropped so it stays out of the
    // test log.
    testing::internal::CaptureStdout();
    const auto length = buildMessage(0x0100007F, 0x0100007F, 0, MEASUREMENT_CONFIG.type,
                                     MEASUREMENT_CONFIG.id, buffer, payload.size(), Wrapping::kiss);
    testing::internal::GetCapturedStdout();
    // An empty optional gives length 0 and an empty buffer, so the size assertion of 90 fails
    // instead of comparing a wrong frame.
    buffer.resize(length.value_or(0));
    return buffer;
}

TEST(ConfigurationManagerWindow, IsBuiltHiddenWithItsWidgetsAndTheConnectionsItemShowsIt) {
    Fl_Window* window = manager.window;
    EXPECT_FALSE(window->visible());
    EXPECT_EQ(window->parent(), nullptr);
    EXPECT_EQ(window->w(), 550);
    EXPECT_EQ(window->h(), 500);
    EXPECT_STREQ(window->label(), "Configuration Manager");
    // The short-named members point at the same widgets as the Input and Choice members.
    EXPECT_EQ(manager.hostname, manager.hostnameInput);
    EXPECT_EQ(manager.port, manager.portInput);
    EXPECT_EQ(manager.connection, manager.connectionChoice);

    struct Expected {
        std::string label;
        Rect rect;
        bool active;
    };
    // Each row holds a label, its x, y, width and height, and whether the widget starts active.
    // "Key Path", "Choose", "Close Connection" and "Cancel" start inactive.
    const std::vector<Expected> widgets{
        {"Hostname:", {100, 25, 160, 25}, true},
        {"Port:", {100, 55, 70, 25}, true},
        {"Connection:", {100, 85, 100, 25}, true},
        {"Key Path:", {100, 115, 200, 25}, false},
        {"Choose", {320, 115, 80, 25}, false},
        {"Name:", {420, 145, 100, 25}, true},
        {"Saved Configs", {50, 175, 300, 275}, true},
        {"Save", {370, 175, 75, 25}, true},
        {"Load", {370, 205, 75, 25}, true},
        {"Delete", {370, 235, 75, 25}, true},
        {"Close Connection", {370, 340, 170, 25}, false},
        {"Request Measurement", {370, 370, 170, 25}, true},
        {"Open Connection", {370, 400, 170, 25}, true},
        {"Cancel", {370, 430, 170, 25}, false},
    };
    // ASSERT_NE stops the test on a missing widget, because the next lines dereference it.
    // Streaming the label names the failing row.
    for (const auto& [label, rect, active] : widgets) {
        Fl_Widget* widget = childLabelled(window, label);
        ASSERT_NE(widget, nullptr) << label;
        EXPECT_EQ(geometry(widget), rect) << label;
        EXPECT_EQ(widget->active() != 0, active) << label;
    }
    // Later tests call rows() and select_row() on this widget, so it must be an Fl_Table_Row.
    EXPECT_NE(dynamic_cast<Fl_Table_Row*>(childLabelled(window, "Saved Configs")), nullptr);
    // The button's user data is the manager itself, so its callback can reach the window's state
    // through it.
    EXPECT_EQ(childLabelled(window, "Open Connection")->user_data(), &manager);
    EXPECT_STREQ(manager.hostnameInput->value(), "");
    EXPECT_STREQ(manager.portInput->value(), "");
    ASSERT_EQ(manager.connectionChoice->size(), 3); // two items and the end marker
    EXPECT_STREQ(manager.connectionChoice->menu()[0].label(), "TCP");
    EXPECT_STREQ(manager.connectionChoice->menu()[1].label(), "UDP");
    // The choice starts on index 0, the TCP entry.
    EXPECT_EQ(manager.connectionChoice->value(), 0);

    // The main menu's "Options/Connections..." shows the window.
    Fl_Menu_Bar* bar = mainUi.menuBar;
    // The ampersands are part of the menu path as find_item matches it; they mark the shortcut
    // letters.
    const Fl_Menu_Item* item = bar->find_item("&Options/&Connections...");
    ASSERT_NE(item, nullptr);
    // picked() runs the item's callback. Whatever it writes to stderr is captured and dropped.
    testing::internal::CaptureStderr();
    bar->picked(item);
    testing::internal::GetCapturedStderr();
    // Settling lets the toolkit show the window before visible() is checked.
    settle();
    EXPECT_TRUE(window->visible());
    // Inside the main window, clear of its menu bar.
    const Fl_Window& main = *mainUi.mainWindow;
    EXPECT_GE(window->x(), main.x());
    EXPECT_LE(window->x() + window->w(), main.x() + main.w());
    EXPECT_GE(window->y(), main.y() + bar->y() + bar->h());
    EXPECT_LE(window->y() + window->h(), main.y() + main.h());
    // The window is hidden again so the shared instance leaves this test as it was built.
    window->hide();
    settle();
}

// The size of the status box's text as the box lays it out: wrapped, when it wraps, to its
// width less the 3 pixels the toolkit keeps clear on each side of a left-aligned label.
struct Laid {
    // Goes in as the wrap width (0 for none) and comes back as the laid-out width.
    int w = 0;
    int h = 0;
};
Laid laidOut(const Fl_Box* box) {
    Laid laid;
    // For example, a wrapping box 500 pixels wide is measured at 494. A box that does not wrap
    // passes 0, so its text is measured unwrapped.
    laid.w = (box->align() & FL_ALIGN_WRAP) != 0 ? box->w() - 6 : 0;
    // measure_label reads w as the wrap width and writes back the width and height the text takes.
    box->measure_label(laid.w, laid.h);
    return laid;
}

// The port field holds five digits; each status line is shown whole, wrapped within the window,
// and whole in the tooltip too (a host name may make it longer than the window holds).
TEST(ConfigurationManagerWindow, ShowsAFiveDigitPortAndWholeStatusLines) {
    // 65535 is the largest valid port and has five digits, the widest value the field must show.
    manager.portInput->value("65535");
    manager.show();
    settle();
    EXPECT_TRUE(shelltest::showsWholeText(manager.portInput));
    manager.portInput->value("");
    // The longest IPv4 address with the largest port gives the longest numeric peer string.
    const std::string peer = "255.255.255.255:65535 over TCP";
    const std::vector<std::string> lines{
        "Lost the connection to " + peer + " (the peer closed the connection).",
        "Could not connect to " + peer + " (connect: Network is unreachable).",
        "Could not connect to instrument-7.lab.example.com:65535 over UDP (host look-up: Name "
        "or service not known).",
        "Hostname must be an IPv4 address such as 127.0.0.1 or a host name such as localhost.",
        "Cannot read connections.txt: it is not a regular file.",
    };
    // For each line, four things must hold: the tooltip and the label both hold it whole, its
    // laid-out size fits inside the box, and the box fits inside the window. Together these mean
    // no part is cut off.
    for (const std::string& line : lines) {
        showConnectionStatus(line);
        const Fl_Box* box = manager.statusBox;
        // Asserted first, because comparing a null char pointer with a std::string would build the
        // string from null.
        ASSERT_NE(box->tooltip(), nullptr);
        EXPECT_EQ(box->tooltip(), line);
        EXPECT_EQ(statusText(), line);
        const Laid laid = laidOut(box);
        // This fails if a box that does not wrap lays out a line wider than its inner width.
        EXPECT_LE(laid.w, box->w() - 6) << line;
        EXPECT_LE(laid.h, box->h()) << line;
        EXPECT_LE(box->x() + box->w(), manager.window->w());
        EXPECT_LE(box->y() + box->h(), manager.window->h());
    }
    // Clears the status so the last long line does not carry into the next test.
    showConnectionStatus("");
    manager.window->hide();
    settle();
}

// "Close Connection" is there while a connection is open; it ends it and says so.
TEST(ConfigurationManagerWindow, CloseConnectionEndsTheOpenConnectionAndSaysSo) {
    LoopbackListener listener(Transport::tcp);
    const std::string peer = "127.0.0.1:" + std::to_string(listener.port()) + " over TCP";
    // Close starts inactive while no connection is open.
    EXPECT_FALSE(manager.closeButton->active());
    connectTo("127.0.0.1", listener.port(), 0, "Connected to " + peer + ".");
    // A TCP connect completes against the listen queue before accept, so the window can report
    // "Connected" first. Accepting gives the test the socket on which it later sees the close.
    listener.accept();
    EXPECT_TRUE(manager.closeButton->active());
    // Cancel is active only while a connect is pending.
    EXPECT_FALSE(manager.cancelButton->active());

    testing::internal::CaptureStdout();
    press("Close Connection");
    // The printed line and the status line carry the same text; the print adds a newline.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Closed the connection to " + peer + ".\n");
    EXPECT_EQ(statusText(), "Closed the connection to " + peer + ".");
    ASSERT_NE(networkSession, nullptr);
    // The session object outlives the close, and its link reports the closed state.
    EXPECT_EQ(networkSession->link().state(), zelvar::LinkState::closed);
    EXPECT_FALSE(manager.closeButton->active());
    // The peer sees the connection end.
    EXPECT_TRUE(listener.receiveSome().empty());
    // Drops the session so the next test starts without one.
    replaceNetworkSession(nullptr);
}

TEST(ConfigurationManagerWindow, RefusesABadPortOrHostAndKeepsTheSession) {
    // Starting with no session means a null session after each case shows that refused input
    // created none.
    replaceNetworkSession(nullptr);
    struct Case {
        const char* host;
        const char* port;
        const char* message;
    };
    const char* const badPort = "Port must be a number from 1 to 65535.";
    const char* const badHost =
        "Hostname must be an IPv4 address such as 127.0.0.1 or a host name such as localhost.";
    // Bad ports: empty, 0, 65536, a trailing letter and a sign. Bad hosts: an inner space, a
    // leading hyphen, empty, and a semicolon.
    const std::vector<Case> cases{
        {"127.0.0.1", "", badPort},      {"127.0.0.1", "0", badPort},
        {"127.0.0.1", "65536", badPort}, {"127.0.0.1", "80x", badPort},
        {"127.0.0.1", "-5", badPort},    {"1.2.3 4", "5000", badHost},
        {"-host", "5000", badHost},      {"", "5000", badHost},
        {"a;b", "5000", badHost},
    };
    for (const Case& c : cases) {
        // The refusal is printed at once with a newline and also shown as the status. Host and
        // port are streamed to name the failing case.
        EXPECT_EQ(openConnection(c.host, c.port, 0), std::string(c.message) + "\n")
            << c.host << " " << c.port;
        EXPECT_EQ(statusText(), c.message);
        EXPECT_EQ(networkSession, nullptr);
    }
}

TEST(ConfigurationManagerWindow, ShowsConnectingThenRefusalOrCancelWithoutHoldingTheLoop) {
    // The listener is destroyed at the end of the block, so the test connects to a port with
    // nothing listening and expects a refusal.
    uint16_t closedPort = 0;
    {
        LoopbackListener gone(Transport::tcp);
        closedPort = gone.port();
    }
    const std::string closedPeer = "127.0.0.1:" + std::to_string(closedPort) + " over TCP";
    // Only the first line is checked, since later lines may follow it.
    EXPECT_TRUE(
        openConnection("127.0.0.1", std::to_string(closedPort), 0).starts_with("Connecting...\n"));
    // Waits for any status other than "Connecting..." and then checks which one it is, so a wrong
    // outcome fails at once rather than spinning.
    runUntil([] { return !statusIs("Connecting..."); });
    EXPECT_EQ(statusText(),
              "Could not connect to " + closedPeer + " (connect: Connection refused).");
    EXPECT_FALSE(manager.cancelButton->active());

    // A listener whose queue of unaccepted connections is full lets the next connect hang: the
    // window says "Connecting..." and "Cancel" gives up.
    LoopbackListener full(Transport::tcp);
    // The fillers are held in a local for the rest of the test, which keeps the queue full.
    const auto fillers = testsupport::fillAcceptQueue(full);
    openConnection("127.0.0.1", std::to_string(full.port()), 0);
    // Settling runs pending events without waiting for the link. A status still at "Connecting..."
    // shows the connect is pending and has not blocked the loop.
    settle();
    EXPECT_EQ(statusText(), "Connecting...");
    EXPECT_TRUE(manager.cancelButton->active());
    testing::internal::CaptureStdout();
    press("Cancel");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Gave up connecting to 127.0.0.1:" + std::to_string(full.port()) + " over TCP.\n");
    EXPECT_FALSE(manager.cancelButton->active());
    // Drops the abandoned session.
    replaceNetworkSession(nullptr);
}

TEST(MeasurementRequest, SendsTheSaveRequestThenTheConfigurationByteForByte) {
    // The wire bytes expected for the first frame, compared whole. They are 25 bytes, the size
    // printed below.
    const Bytes save{0xC0, 0x00, 0x00, 0x7F, 0x00, 0x00, 0x01, 0x7F, 0x00, 0x00, 0x01, 0x00, 0x16,
                     0x00, 0x23, 0x00, 0x00, 0x00, 0x00, 0x00, 0x86, 0x95, 0xA6, 0xC9, 0xC0};
    const Bytes config = expectedConfigMessage();
    ASSERT_EQ(config.size(), 90U);
    // The same sequence is checked over both transports, and SCOPED_TRACE labels each failure with
    // its transport.
    for (const Transport transport : {Transport::tcp, Transport::udp}) {
        const bool tcp = transport == Transport::tcp;
        SCOPED_TRACE(tcp ? "TCP" : "UDP");
        LoopbackListener listener(transport);
        // The host is typed as a name here, and the peer string keeps the name as typed.
        const std::string peer =
            "localhost:" + std::to_string(listener.port()) + (tcp ? " over TCP" : " over UDP");
        connectTo("localhost", listener.port(), tcp ? 0 : 1, "Connected to " + peer + ".");
        ASSERT_NE(networkSession, nullptr);
        if (tcp) {
            // Only TCP has a connection to accept; the UDP listener receives datagrams directly.
            listener.accept();
        }

        const std::string printed = takeMeasurement();
        // The two reads fix the order: save request first, then configuration. No pending data
        // afterwards means nothing else was sent.
        EXPECT_EQ(listener.receive(save.size()), save);
        EXPECT_EQ(listener.receive(config.size()), config);
        EXPECT_FALSE(listener.pending());
        // The expected output gives both frame sizes, the 64-byte configuration payload, a blank
        // line and the summary line, in that order.
        EXPECT_EQ(printed, "KISS wrapper, size is: 25\n"
                           "Sent Save Image Request\n"
                           "KISS wrapper, size is: 90\n"
                           "Size of Measurement Config: 64\n"
                           "Message_size: 90\n"
                           "Measurement Request sent\n\n"
                           "Requested a measurement from " +
                               peer + ".\n");
        EXPECT_EQ(statusText(), "Requested a measurement from " + peer + ".");
        // A request writes to the main status buffer and swaps the logo for the GL view;
        // restoreStartView undoes this for the next transport.
        EXPECT_EQ(statusBufferText(), "Taking Measurement...");
        EXPECT_FALSE(mainUi.logoBox->visible());
        EXPECT_TRUE(mainUi.glWindow->visible());
        restoreStartView();
    }
    replaceNetworkSession(nullptr);
}

TEST(MeasurementRequest, WithoutAConnectionOrAfterThePeerLeftSendsNothingAndSaysSo) {
    // Refused while no session exists: the main window is left alone, with an empty buffer and the
    // logo shown.
    replaceNetworkSession(nullptr);
    const std::string none = "No connection to the instrument: the measurement was not requested.";
    EXPECT_EQ(takeMeasurement(), none + "\n");
    EXPECT_EQ(statusText(), none);
    EXPECT_EQ(statusBufferText(), "");
    EXPECT_TRUE(mainUi.logoBox->visible());

    const std::string closed =
        "The connection to the instrument is closed: the measurement was not requested.";
    for (const Transport transport : {Transport::tcp, Transport::udp}) {
        const bool tcp = transport == Transport::tcp;
        SCOPED_TRACE(tcp ? "TCP" : "UDP");
        LoopbackListener listener(transport);
        const std::string peer =
            "127.0.0.1:" + std::to_string(listener.port()) + (tcp ? " over TCP" : " over UDP");
        connectTo("127.0.0.1", listener.port(), tcp ? 0 : 1, "Connected to " + peer + ".");
        if (tcp) {
            listener.accept();
        }
        // Closing every listener socket makes the peer disappear from under the open link.
        listener.closeAll();
        // TCP sees the close by itself; UDP once a datagram is refused.
        testing::internal::CaptureStdout();
        // The capture covers both the UDP send and the loss report. The report is found with
        // find() because other lines come before it.
        if (!tcp) {
            press("Request Measurement");
        }
        // Waits on the link's state rather than on the status line, whose wording after "Lost the
        // connection" depends on the cause.
        runUntil([] { return networkSession->link().state() == zelvar::LinkState::closed; });
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_NE(printed.find("Lost the connection to " + peer + " ("), std::string::npos)
            << printed;
        // Once the link has closed, the request reports a closed connection rather than no
        // connection.
        EXPECT_EQ(takeMeasurement(), closed + "\n");
        EXPECT_EQ(statusText(), closed);
        restoreStartView();
    }
    replaceNetworkSession(nullptr);
}

TEST(ConfigurationManagerWindow, SavesLoadsAndDeletesNamedConnections) {
    // The folder and the variable are both held for the whole test, so the test reads and writes
    // only this folder's connections.txt.
    const testsupport::TempFolder folder;
    const testsupport::ScopedVariable config("ZELVAR_CONFIG_DIR", folder.path().string());
    // A connection saved before the window opens is listed when it opens.
    std::ofstream(folder.file("connections.txt")) << "bench\t10.0.0.7\t7000\tUDP\n";
    manager.show();
    settle();
    ASSERT_EQ(manager.saved.size(), 1U);
    EXPECT_EQ(manager.savedConfigs->rows(), 1);

    manager.nameInput->value("line 2");
    manager.hostnameInput->value("localhost");
    manager.portInput->value("5025");
    manager.connectionChoice->value(0);
    testing::internal::CaptureStdout();
    press("Save");
    manager.nameInput->value("bad\tname");
    press("Save");
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(statusText(), "Cannot save the connection: the name holds a control character.");
    ASSERT_EQ(manager.saved.size(), 2U);
    EXPECT_EQ(manager.savedConfigs->rows(), 2);
    // A new entry goes after the ones already listed.
    EXPECT_EQ(manager.saved[1].name, "line 2");

    // Load fills the fields from the selected row.
    testing::internal::CaptureStdout();
    // Load with no row selected only sets the status.
    press("Load");
    EXPECT_EQ(statusText(), "Select a saved connection to load.");
    manager.savedConfigs->select_row(0);
    press("Load");
    testing::internal::GetCapturedStdout();
    EXPECT_STREQ(manager.nameInput->value(), "bench");
    EXPECT_STREQ(manager.hostnameInput->value(), "10.0.0.7");
    EXPECT_STREQ(manager.portInput->value(), "7000");
    // A saved UDP entry loads as choice index 1.
    EXPECT_EQ(manager.connectionChoice->value(), 1);

    testing::internal::CaptureStdout();
    // Row 0, "bench", is still selected from the Load above.
    press("Delete");
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(statusText(), "Deleted the connection bench.");
    ASSERT_EQ(manager.saved.size(), 1U);
    EXPECT_EQ(manager.saved[0].name, "line 2");
    const auto onDisk = zelvar::loadConnections(folder.file("connections.txt").string()).entries;
    ASSERT_EQ(onDisk.size(), 1U);
    EXPECT_EQ(onDisk[0].target.host, "localhost");
    EXPECT_EQ(onDisk[0].target.port, 5025);
    manager.window->hide();
    settle();
}

TEST(ConfigurationManagerWindow, AConnectionsFileThatIsAFifoNeitherHoldsTheWindowNorIsReplaced) {
    const testsupport::TempFolder folder;
    const testsupport::ScopedVariable config("ZELVAR_CONFIG_DIR", folder.path().string());
    // A FIFO takes the place of the connections file.
    ASSERT_EQ(mkfifo(folder.file("connections.txt").c_str(), 0600), 0);
    // Opening the FIFO to read would wait for a writer for ever.
    const testsupport::HangGuard guard(60);
    // This stdout capture stays open until after the Save.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    mainUi.menuBar->picked(mainUi.menuBar->find_item("&Options/&Connections..."));
    testing::internal::GetCapturedStderr();
    settle();
    const std::string told = "Cannot read connections.txt: it is not a regular file.";
    EXPECT_TRUE(manager.window->visible());
    EXPECT_EQ(statusText(), told);
    // Nothing is loaded from the FIFO, and the table stays empty.
    EXPECT_TRUE(manager.saved.empty());
    EXPECT_EQ(manager.savedConfigs->rows(), 0);

    manager.nameInput->value("bench");
    manager.hostnameInput->value("10.0.0.7");
    manager.portInput->value("7000");
    // Save into a non-regular file is refused with the same message. Afterwards the FIFO is still
    // there and the folder holds no other file.
    press("Save");
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(statusText(), told);
    EXPECT_TRUE(std::filesystem::is_fifo(folder.file("connections.txt")));
    EXPECT_EQ(folder.names(), std::vector<std::string>{"connections.txt"});
    manager.window->hide();
    settle();
}

} // namespace
