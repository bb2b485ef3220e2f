// Sets (or, given nothing, removes) an environment variable and restores it afterwards.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace testsupport {

// Records the variable's value, or that it was unset, before applying the new value. The
// destructor applies that record the same way, so a variable that was absent at first is unset
// again. Only the name pointer is kept, so its text must outlive the object.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, std::optional<std::string> value) : name(name) {
        if (const char* old = std::getenv(name)) {
            saved = old;
        }
        apply(value);
    }
    ~ScopedVariable() { apply(saved); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    void apply(const std::optional<std::string>& value) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    const char* name;
    std::optional<std::string> saved;
};

} // namespace testsupport
