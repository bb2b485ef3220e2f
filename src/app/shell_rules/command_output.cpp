#include "app/shell_rules/command_output.h"

#include <cerrno>
#include <system_error>

namespace zelvar {

bool printChecked(std::ostream& out, std::string_view text, std::ostream& errors) {
    // The failed write's own error number says why; a stream that failed before says nothing.
    errno = 0;
    out << text << std::flush;
    if (out) {
        return true;
    }
    const int error = errno;
    errors << "zelvar-reader: standard output: "
           << (error != 0 ? std::generic_category().message(error) : "cannot be written") << '\n'
           << std::flush;
    return false;
}

} // namespace zelvar
