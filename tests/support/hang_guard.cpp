/*
 * Arms SIGALRM while the guard lives: when the alarm fires, the handler prints a failure line to
 * stderr and exits with status 1, and destruction cancels the pending alarm.
 */
#include "tests/support/hang_guard.h"

#include <signal.h>
#include <unistd.h>

namespace testsupport {

namespace {

void reportHang(int) {
    constexpr char message[] = "\nFAIL: the test hung and was ended by its guard\n";
    // Only async-signal-safe calls here.
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, message, sizeof message - 1);
    _exit(1);
}

} // namespace

HangGuard::HangGuard(unsigned seconds) {
    signal(SIGALRM, reportHang);
    alarm(seconds);
}

HangGuard::~HangGuard() {
    alarm(0);
}

} // namespace testsupport
