// Ends the test process when the code under test hangs (a blocking open, a loop that never
// ends), so the run fails at once with a line that says so instead of waiting for the test
// runner's time-out.
#pragma once

namespace testsupport {

class HangGuard {
  public:
    explicit HangGuard(unsigned seconds);
    ~HangGuard();
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;
};

} // namespace testsupport
