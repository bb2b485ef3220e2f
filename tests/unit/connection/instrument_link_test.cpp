#include "link/connection/connection_settings.h"
#include "link/connection/instrument_link.h"
#include "tests/support/hang_guard.h"
#include "tests/support/loopback_listener.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using testsupport::LoopbackListener;
using zelvar::InstrumentLink;
using zelvar::LinkLimits;
using zelvar::LinkState;
using zelvar::LinkTarget;
using zelvar::SendOutcome;
using zelvar::Transport;
using Bytes = std::vector<uint8_t>;

// A link whose lines are collected.
struct ToldLink {
    explicit ToldLink(LinkLimits limits = {}) : link(limits) {
        link.onStatus = [this](const std::string& line) { lines.push_back(line); };
    }
    InstrumentLink link;
    std::vector<std::string> lines;
};

// Runs the link as the event loop does: waits on its handle, then pumps, until `done`.
void runUntil(InstrumentLink& link, const std::function<bool()>& done) {
    for (int turn = 0; turn < 1000 && !done(); ++turn) {
        const InstrumentLink::Watch watch = link.watch();
        ASSERT_GE(watch.handle, 0) << "the link waits for nothing";
        pollfd ready{watch.handle,
                     static_cast<short>((watch.read ? POLLIN : 0) | (watch.write ? POLLOUT : 0)),
                     0};
        poll(&ready, 1, 20000);
        link.pump();
    }
    ASSERT_TRUE(done());
}

void connect(ToldLink& told, const LinkTarget& target) {
    told.link.open(target);
    runUntil(told.link, [&] { return told.link.state() != LinkState::connecting; });
}

std::string peerOf(const char* host, const LoopbackListener& listener) {
    return std::string(host) + ":" + std::to_string(listener.port()) + " over TCP";
}

TEST(InstrumentLink, APeerThatNeverReadsNeitherHoldsTheSenderNorGrowsTheQueueBeyondItsBound) {
    const testsupport::HangGuard guard(60);    // a send that blocks ends the test here
    LoopbackListener listener(Transport::tcp); // accepts nothing, reads nothing
    const LinkLimits limits{64 * 1024, std::chrono::seconds(10), std::chrono::seconds(5)};
    ToldLink told(limits);
    connect(told, {"127.0.0.1", listener.port(), Transport::tcp});
    ASSERT_EQ(told.link.state(), LinkState::connected);

    const Bytes block(16 * 1024, 0xC0);
    const auto start = InstrumentLink::Clock::now();
    SendOutcome outcome = told.link.send(block, start);
    for (int sent = 0; sent < 100000 && outcome == SendOutcome::queued; ++sent) {
        told.link.pump(start);
        outcome = told.link.send(block, start);
    }
    EXPECT_EQ(outcome, SendOutcome::queueFull);
    EXPECT_LE(told.link.queuedBytes(), limits.queueBytes);
    EXPECT_GT(told.link.queuedBytes(), limits.queueBytes - block.size());
    const std::string peer = peerOf("127.0.0.1", listener);
    EXPECT_EQ(told.lines.back(), peer + " is not reading: the message was not sent (" +
                                     std::to_string(told.link.queuedBytes()) + " bytes wait).");

    // Once nothing has been taken for the stall time, the user is told, once, and the link
    // stays open. The system may still take a last few bytes meanwhile, which restarts the wait.
    const std::size_t toldBefore = told.lines.size();
    auto now = start;
    for (int wait = 0; wait < 1000 && told.lines.size() == toldBefore; ++wait) {
        ASSERT_TRUE(told.link.deadline().has_value());
        now = *told.link.deadline();
        told.link.pump(now);
    }
    ASSERT_EQ(told.lines.size(), toldBefore + 1);
    EXPECT_EQ(told.lines.back(), peer + " is not reading what is sent (" +
                                     std::to_string(told.link.queuedBytes()) + " bytes wait).");
    EXPECT_FALSE(told.link.deadline().has_value());
    told.link.pump(now + limits.stallTime);
    EXPECT_EQ(told.lines.size(), toldBefore + 1);
    EXPECT_EQ(told.link.state(), LinkState::connected);

    // Once the peer reads, the queue drains.
    listener.accept();
    runUntil(told.link, [&] {
        while (listener.pending()) {
            listener.receiveSome();
        }
        return told.link.queuedBytes() == 0;
    });
    EXPECT_FALSE(told.link.watch().write);
}

TEST(InstrumentLink, TellsRefusalTimeOutCancelAndALostConnection) {
    uint16_t closedPort = 0;
    {
        const LoopbackListener gone(Transport::tcp);
        closedPort = gone.port();
    }
    ToldLink refused;
    connect(refused, {"127.0.0.1", closedPort, Transport::tcp});
    const std::string closedPeer = "127.0.0.1:" + std::to_string(closedPort) + " over TCP";
    EXPECT_EQ(refused.lines,
              (std::vector<std::string>{"Connecting...", "Could not connect to " + closedPeer +
                                                             " (connect: Connection refused)."}));
    EXPECT_EQ(refused.link.state(), LinkState::closed);
    EXPECT_EQ(refused.link.watch().handle, -1);
    EXPECT_EQ(refused.link.send(Bytes{1}), SendOutcome::notConnected);

    // A listener whose queue of unaccepted connections is full lets further connects hang.
    LoopbackListener full(Transport::tcp);
    const auto fillers = testsupport::fillAcceptQueue(full);
    const std::string fullPeer = peerOf("127.0.0.1", full);
    for (const bool cancelled : {false, true}) {
        ToldLink hanging;
        const auto start = InstrumentLink::Clock::now();
        hanging.link.open({"127.0.0.1", full.port(), Transport::tcp}, start);
        hanging.link.pump(start);
        ASSERT_EQ(hanging.link.state(), LinkState::connecting);
        ASSERT_EQ(hanging.link.deadline(), start + LinkLimits{}.connectTime);
        if (cancelled) {
            hanging.link.cancel();
        } else {
            hanging.link.pump(start + LinkLimits{}.connectTime);
        }
        EXPECT_EQ(hanging.link.state(), LinkState::closed);
        EXPECT_EQ(hanging.lines.back(),
                  cancelled ? "Gave up connecting to " + fullPeer + "."
                            : "Could not connect to " + fullPeer + " (connect: timed out).");
    }

    LoopbackListener leaving(Transport::tcp);
    ToldLink lost;
    connect(lost, {"127.0.0.1", leaving.port(), Transport::tcp});
    leaving.accept();
    leaving.closeAll();
    runUntil(lost.link, [&] { return lost.link.state() == LinkState::closed; });
    EXPECT_EQ(lost.lines.back(), "Lost the connection to " + peerOf("127.0.0.1", leaving) +
                                     " (the peer closed the connection).");
}

TEST(InstrumentLink, ResolvesAHostNameOnAWorkerAndRefusesWhatIsNoHostName) {
    LoopbackListener listener(Transport::tcp);
    ToldLink named;
    named.link.open({"localhost", listener.port(), Transport::tcp});
    EXPECT_EQ(named.link.state(), LinkState::resolving);
    runUntil(named.link, [&] { return named.link.state() == LinkState::connected; });
    EXPECT_EQ(named.lines,
              (std::vector<std::string>{"Connecting...",
                                        "Connected to " + peerOf("localhost", listener) + "."}));
    listener.accept();
    const Bytes bytes{0xC0, 1, 2, 0xC0};
    EXPECT_EQ(named.link.send(bytes), SendOutcome::queued);
    EXPECT_EQ(listener.receive(bytes.size()), bytes);

    // Given up while the worker still looks the name up: its answer is dropped.
    ToldLink abandoned;
    abandoned.link.open({"localhost", listener.port(), Transport::tcp});
    abandoned.link.cancel();
    EXPECT_EQ(abandoned.lines.back(),
              "Gave up connecting to " + peerOf("localhost", listener) + ".");
    EXPECT_EQ(abandoned.link.watch().handle, -1);

    for (const char* hostile : {"", "local host", "-localhost", "a..b", "localhost\n", "a;rm -rf",
                                "1.2.3.4 ", "x/../y"}) {
        ToldLink refused;
        refused.link.open({hostile, 5000, Transport::tcp});
        EXPECT_EQ(refused.lines, (std::vector<std::string>{
                                     "Hostname must be an IPv4 address such as 127.0.0.1 or a "
                                     "host name such as localhost."}))
            << hostile;
        EXPECT_EQ(refused.link.state(), LinkState::closed);
    }
}

// Entries of a /proc folder of this process ("task": its threads, "fd": its descriptors).
std::size_t entriesOf(const char* folder) {
    const auto entries = std::filesystem::directory_iterator(folder);
    return static_cast<std::size_t>(std::distance(begin(entries), end(entries)));
}

// Whether a thread of this process waits in the open of a FIFO for a writer (the kernel's
// wait_for_partner), having counted itself among the FIFO's readers.
bool aThreadWaitsOnAFifo() {
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::string waitsIn;
        std::getline(std::ifstream(task.path() / "wchan"), waitsIn);
        if (waitsIn == "wait_for_partner") {
            return true;
        }
    }
    return false;
}

// In a process of its own whose /etc/hosts is a FIFO, so that every look-up by name hangs until
// the FIFO is written: 200 opens of a name leave one worker and one signal behind, and a link to
// another name gets its answer once the look-up under way ends. The exit status: 0 when all
// held, 77 when no mount namespace can be made here; what failed on standard error.
[[noreturn]] void lookUpWhileTheNameServiceHangs(const std::filesystem::path& fifo) {
    if (unshare(CLONE_NEWNS) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mkfifo(fifo.c_str(), 0644) != 0 ||
        mount(fifo.c_str(), "/etc/hosts", nullptr, MS_BIND, nullptr) != 0) {
        std::fprintf(stderr, "no mount namespace: %s\n", std::strerror(errno));
        _exit(77);
    }
    int failures = 0;
    const auto check = [&](bool held, const std::string& what) {
        if (!held) {
            std::fprintf(stderr, "%s\n", what.c_str());
            ++failures;
        }
    };
    LoopbackListener listener(Transport::tcp);
    const std::size_t threads = entriesOf("/proc/self/task");
    const std::size_t descriptors = entriesOf("/proc/self/fd");
    // As the Configuration Manager does: each "Open Connection" replaces the session. The first
    // look-up is under way, waiting on the FIFO, before the others come (a look-up every session
    // has let go of before it started is never started).
    auto told = std::make_unique<ToldLink>();
    for (int press = 0; press < 200; ++press) {
        told = std::make_unique<ToldLink>();
        told->link.open({"zelvar-hang.test", listener.port(), Transport::tcp});
        check(told->link.state() == LinkState::resolving, "not resolving");
        while (press == 0 && !aThreadWaitsOnAFifo()) {
            std::this_thread::yield();
        }
    }
    told = std::make_unique<ToldLink>();
    told->link.open({"zelvar-other.test", listener.port(), Transport::tcp});
    check(told->link.state() == LinkState::resolving, "the other name was not kept waiting");
    // A worker that found no look-up left may still be ending when the next one starts: wait
    // for the count to settle, which a pile of waiting workers never does.
    std::size_t threadsNow = entriesOf("/proc/self/task");
    for (int look = 0; look < 2000 && threadsNow > threads + 1; ++look) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        threadsNow = entriesOf("/proc/self/task");
    }
    const std::size_t descriptorsNow = entriesOf("/proc/self/fd");
    check(threadsNow <= threads + 1, "threads: " + std::to_string(threads) + " before, " +
                                         std::to_string(threadsNow) + " after");
    // The signal of the look-up under way and of the one waiting.
    check(descriptorsNow <= descriptors + 4, "descriptors: " + std::to_string(descriptors) +
                                                 " before, " + std::to_string(descriptorsNow) +
                                                 " after");

    // The name service answers from now on: a hosts file takes the FIFO's place, and the
    // look-up that waits in the FIFO's open is let go (it finds no hosts there).
    const std::filesystem::path hosts = fifo.parent_path() / "hosts.txt";
    std::ofstream(hosts) << "127.0.0.1 zelvar-hang.test zelvar-other.test\n";
    check(mount(hosts.c_str(), "/etc/hosts", nullptr, MS_BIND, nullptr) == 0, "no hosts file");
    ::close(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    runUntil(told->link, [&] { return told->link.state() != LinkState::resolving; });
    check(told->lines.back() ==
              "Connected to zelvar-other.test:" + std::to_string(listener.port()) + " over TCP.",
          "the other name: " + told->lines.back());
    std::fflush(stderr);
    _exit(failures == 0 && !::testing::Test::HasFailure() ? 0 : 1);
}

TEST(HostLookups, OneRunsAtATimeHoweverOftenAHangingNameIsAskedFor) {
    {
        // The look-ups of this process have ended before it forks: the child starts with none.
        ToldLink ready;
        ready.link.open({"localhost", 9, Transport::tcp});
        runUntil(ready.link, [&] { return ready.link.state() != LinkState::resolving; });
    }
    const testsupport::TempFolder folder;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A child the guard's end of this process leaves behind would hold the test's output
        // open, and the run would wait for it.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        lookUpWhileTheNameServiceHangs(folder.file("hosts"));
    }
    int status = 0;
    {
        const testsupport::HangGuard guard(120);
        ASSERT_EQ(waitpid(child, &status, 0), child);
    }
    ASSERT_TRUE(WIFEXITED(status)) << "signal " << WTERMSIG(status);
    if (WEXITSTATUS(status) == 77) {
        GTEST_SKIP() << "no mount namespace can be made here";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(ConnectionSettings, SaveLoadAndDeleteRoundTripAndRefuseHostileNames) {
    const testsupport::TempFolder folder;
    const testsupport::ScopedVariable config("ZELVAR_CONFIG_DIR", folder.path().string());
    const std::string file = zelvar::connectionsFile();
    EXPECT_EQ(file, (folder.path() / "connections.txt").string());
    EXPECT_TRUE(zelvar::loadConnections(file).entries.empty());

    const std::vector<zelvar::SavedConnection> kept{
        {"bench 1", {"127.0.0.1", 5000, Transport::tcp}},
        {"../../etc/passwd", {"localhost", 65535, Transport::udp}},
        {"'; DROP TABLE x; --", {"instrument.local", 1, Transport::tcp}},
        {"Grüße", {"10.0.0.2", 80, Transport::udp}},
    };
    for (const auto& connection : kept) {
        EXPECT_EQ(zelvar::saveConnection(file, connection), "") << connection.name;
    }
    // Saving a name again replaces its settings in place.
    EXPECT_EQ(zelvar::saveConnection(file, {"bench 1", {"127.0.0.2", 6000, Transport::udp}}), "");
    auto expected = kept;
    expected[0].target = {"127.0.0.2", 6000, Transport::udp};

    struct Hostile {
        zelvar::SavedConnection connection;
        std::string why;
    };
    const std::vector<Hostile> refused{
        {{"", {"127.0.0.1", 1, Transport::tcp}}, "the name is empty"},
        {{"a\tb", {"127.0.0.1", 1, Transport::tcp}}, "the name holds a control character"},
        {{"a\nx\t1.2.3.4\t9\tTCP", {"127.0.0.1", 1, Transport::tcp}},
         "the name holds a control character"},
        {{" padded", {"127.0.0.1", 1, Transport::tcp}}, "the name starts or ends with a blank"},
        {{std::string(65, 'n'), {"127.0.0.1", 1, Transport::tcp}},
         "the name is longer than 64 characters"},
        {{"bad host", {"a\tb", 1, Transport::tcp}}, "the host or port is not valid"},
        {{"bad port", {"127.0.0.1", 0, Transport::tcp}}, "the host or port is not valid"},
    };
    for (const auto& [connection, why] : refused) {
        EXPECT_EQ(zelvar::saveConnection(file, connection),
                  "Cannot save the connection: " + why + ".");
    }

    const auto same = [](const zelvar::SavedConnection& a, const zelvar::SavedConnection& b) {
        return a.name == b.name && a.target.host == b.target.host &&
               a.target.port == b.target.port && a.target.transport == b.target.transport;
    };
    auto loaded = zelvar::loadConnections(file).entries;
    ASSERT_EQ(loaded.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_TRUE(same(loaded[i], expected[i])) << loaded[i].name;
    }

    EXPECT_EQ(zelvar::deleteConnection(file, "../../etc/passwd"), "");
    EXPECT_EQ(zelvar::deleteConnection(file, "nobody"), "No saved connection is named nobody.");
    expected.erase(expected.begin() + 1);
    loaded = zelvar::loadConnections(file).entries;
    ASSERT_EQ(loaded.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_TRUE(same(loaded[i], expected[i])) << loaded[i].name;
    }

    // Lines a hand-edited file may hold are skipped, the sound ones kept.
    {
        std::ofstream edited(file, std::ios::app);
        edited << "no tabs here\nx\tbad host\t5\tTCP\ny\t1.2.3.4\t99999\tTCP\nz\t1.2.3.4\t5\tSCTP\n"
               << "fine\t1.2.3.4\t5\tUDP\n";
    }
    loaded = zelvar::loadConnections(file).entries;
    ASSERT_EQ(loaded.size(), expected.size() + 1);
    EXPECT_EQ(loaded.back().name, "fine");
}

std::string contentsOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ConnectionSettings, SavingKeepsEveryLineItDoesNotOwnAndWritesThroughALink) {
    const testsupport::TempFolder folder;
    const std::string longName(65, 'n');
    // A hand-edited file: a comment, a line of another program, an entry whose name is too long
    // for this one, an entry with CR LF, and a last line without its line end.
    const std::string edited = "# bench PCs\n"
                               "bench\t10.0.0.7\t7000\tUDP\n"
                               "[proxy] host=10.0.0.1\n" +
                               longName +
                               "\t10.0.0.8\t80\tTCP\n"
                               "windows\t10.0.0.9\t81\tTCP\r\n"
                               "\n"
                               "trailing words";
    // connections.txt is a link into a folder of its own, as a shared setup links it.
    const std::filesystem::path target = folder.file("shared") / "connections.txt";
    std::filesystem::create_directory(target.parent_path());
    std::ofstream(target, std::ios::binary) << edited;
    const std::string file = folder.file("connections.txt").string();
    std::filesystem::create_symlink(target, file);

    const auto names = [&] {
        std::vector<std::string> listed;
        for (const auto& entry : zelvar::loadConnections(file).entries) {
            listed.push_back(entry.name);
        }
        return listed;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"bench", "windows"}));

    // A new entry goes at the end, a known one is replaced where it stands, a deleted one goes:
    // nothing else changes, byte for byte.
    EXPECT_EQ(zelvar::saveConnection(file, {"new", {"127.0.0.1", 5000, Transport::tcp}}), "");
    EXPECT_EQ(zelvar::saveConnection(file, {"bench", {"127.0.0.2", 6000, Transport::tcp}}), "");
    EXPECT_EQ(zelvar::deleteConnection(file, "windows"), "");
    EXPECT_TRUE(std::filesystem::is_symlink(file));
    EXPECT_EQ(contentsOf(target), "# bench PCs\n"
                                  "bench\t127.0.0.2\t6000\tTCP\n"
                                  "[proxy] host=10.0.0.1\n" +
                                      longName +
                                      "\t10.0.0.8\t80\tTCP\n"
                                      "\n"
                                      "trailing words\n"
                                      "new\t127.0.0.1\t5000\tTCP\n");
    EXPECT_EQ(zelvar::deleteConnection(file, "new"), "");
    EXPECT_EQ(names(), (std::vector<std::string>{"bench"}));
    EXPECT_TRUE(contentsOf(target).ends_with("\ntrailing words\n"));
}

TEST(ConnectionSettings, AFileThatCannotBeReadIsNeitherWaitedOnNorReplaced) {
    const testsupport::TempFolder folder;
    const testsupport::HangGuard guard(60);
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
        std::string why;
    };
    const std::vector<Case> cases{
        {"a FIFO", [](const auto& file) { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); },
         "it is not a regular file"},
        {"a folder", [](const auto& file) { std::filesystem::create_directory(file); },
         "it is a folder"},
        {"a device behind a link",
         [](const auto& file) { std::filesystem::create_symlink("/dev/zero", file); },
         "it is not a regular file"},
        {"a file larger than 1 MB",
         [](const auto& file) {
             std::ofstream out(file, std::ios::binary);
             for (int line = 0; line < 40000; ++line) {
                 out << "bench " << line << "\t10.0.0.7\t7000\tUDP\n";
             }
         },
         "it is larger than 1 MB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const testsupport::TempFolder config;
        const std::filesystem::path file = config.file("connections.txt");
        c.make(file);
        const auto before = std::filesystem::symlink_status(file).type();
        const std::string told = "Cannot read connections.txt: " + c.why + ".";
        const zelvar::SavedConnections loaded = zelvar::loadConnections(file.string());
        EXPECT_TRUE(loaded.entries.empty());
        EXPECT_EQ(loaded.fault, told);
        EXPECT_EQ(zelvar::saveConnection(file.string(), {"x", {"127.0.0.1", 1, Transport::tcp}}),
                  told);
        EXPECT_EQ(zelvar::deleteConnection(file.string(), "bench 1"), told);
        EXPECT_EQ(std::filesystem::symlink_status(file).type(), before);
        EXPECT_EQ(config.names(), std::vector<std::string>{"connections.txt"});
    }
}

TEST(ConnectionSettings, TheFileLivesInTheUsersConfigurationFolder) {
    const testsupport::ScopedVariable chosen("ZELVAR_CONFIG_DIR", std::nullopt);
    const testsupport::ScopedVariable home("HOME", "/home/someone");
    const testsupport::ScopedVariable profile("USERPROFILE", std::nullopt);
    {
        const testsupport::ScopedVariable xdg("XDG_CONFIG_HOME", "/xdg");
        EXPECT_EQ(zelvar::connectionsFile(), "/xdg/zelvar-reader/connections.txt");
    }
    const testsupport::ScopedVariable xdg("XDG_CONFIG_HOME", "");
    EXPECT_EQ(zelvar::connectionsFile(), "/home/someone/.config/zelvar-reader/connections.txt");
}

} // namespace
