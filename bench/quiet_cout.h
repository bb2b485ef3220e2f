// Sends std::cout to nowhere while it lives. The readers log their progress lines there; a
// benchmark silences them so that it measures the work, not the console.
#pragma once

#include <iostream>
#include <streambuf>

namespace bench {

class QuietCout {
  public:
    QuietCout() : saved(std::cout.rdbuf(&sink)) {}
    ~QuietCout() { std::cout.rdbuf(saved); }
    QuietCout(const QuietCout&) = delete;
    QuietCout& operator=(const QuietCout&) = delete;

  private:
    struct NullBuffer : std::streambuf {
        int_type overflow(int_type c) override { return traits_type::not_eof(c); }
        std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
    };

    NullBuffer sink;
    std::streambuf* saved;
};

} // namespace bench
