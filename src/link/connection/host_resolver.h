// Looks a host name up on a worker thread, so that a slow name service never holds the GUI. The
// owner watches readyHandle() in its event loop and collects the answer once it turns readable.
//
// The program's look-ups run one at a time, on one worker: a look-up of a name that is under way
// or waiting already shares that one, another waits its turn, and a waiting one that no resolver
// wants any more is dropped before it starts. A name service that hangs therefore holds one
// thread and one signal, however often the user asks again.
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
    // Asks for an IPv4 address of `host`. Throws when no signal or worker can be made.
    explicit HostResolver(const std::string& host);
    // Lets go of the look-up without waiting for it: one that runs finishes on its own and its
    // answer is dropped, one that waits and that no one else wants never starts.
    ~HostResolver();
    HostResolver(const HostResolver&) = delete;
    HostResolver& operator=(const HostResolver&) = delete;

    // Turns readable once the answer is there.
    int readyHandle() const;

    // The answer once the look-up has ended; nothing while it waits or runs. Does not wait.
    std::optional<ResolvedHost> answer() const;

    struct Lookup;

  private:
    std::shared_ptr<Lookup> lookup;
};

} // namespace zelvar
