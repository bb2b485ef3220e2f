#include "tests/gui/settle.h"

#include <FL/Fl.H>
#include <FL/x.H>

namespace shelltest {

void settle() {
    // A few quiet rounds: the X server answers a map with exposes, which ask for redraws.
    for (int round = 0; round < 20; ++round) {
        Fl::flush();
        XSync(fl_display, False);
        if (Fl::wait(0.02) <= 0 && round >= 3) {
            break;
        }
    }
}

} // namespace shelltest
