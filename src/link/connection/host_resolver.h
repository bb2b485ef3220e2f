// Looks a host name up on a worker thread, so that a slow name service never holds the GUI. The
// owner watches readyHandle() in its event loop and collects the answer once it turns readable.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace zelvar {

struct ResolvedHost {
    std::optional<std::array<uint8_t, 4>> address; // the first IPv4 address, parts in order
    std::string error;                             // why there is none
};

class HostResolver {
  public:
    // Starts the look-up of an IPv4 address for `host`. Throws when no signal or worker can be
    // made.
    explicit HostResolver(const std::string& host);
    // Abandons the look-up without waiting for it: the worker finishes on its own and its
    // answer is dropped.
    ~HostResolver();
    HostResolver(const HostResolver&) = delete;
    HostResolver& operator=(const HostResolver&) = delete;

    // Turns readable once the answer is there.
    int readyHandle() const;

    // The answer once the look-up has ended; nothing while it runs. Does not wait.
    std::optional<ResolvedHost> answer() const;

    struct Shared;

  private:
    std::shared_ptr<Shared> shared;
};

} // namespace zelvar
