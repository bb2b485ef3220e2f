// Memory of the 3D view's first draw of the instrument's full-size result (the large demo grid,
// 2064 x 1544): loading it, building and uploading its mesh and drawing it, lit by its vertex
// normals as the main window has it. The mesh's temporary arrays are freed as soon as they are
// uploaded or used, so the peak holds at most four mesh-sized arrays (the normal array being
// uploaded beside the driver's copies of all three buffers), and the resident memory after the
// draw only the grid and the driver's copies. Needs an X server (bench.sh runs it under Xvfb).
#include "bench/quiet_cout.h"
#include "view/gl_window.h"

#include <FL/Fl.H>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// A "Vm..." line of /proc/self/status in megabytes; 0 when it cannot be read.
double statusMegabytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) {
            std::istringstream value(line.substr(field.size() + 1));
            double kilobytes = 0.0;
            value >> kilobytes;
            return kilobytes / 1024.0;
        }
    }
    return 0.0;
}

void firstDraw(benchmark::State& state) {
    const char* dir = std::getenv("ZELVAR_DEMO_DIR");
    const std::string path = dir ? (std::filesystem::path(dir) / "large.res").string() : "";
    if (path.empty() || !std::filesystem::exists(path)) {
        state.SkipWithError("no demo file: set ZELVAR_DEMO_DIR to a make-demo folder");
        return;
    }
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("no X display: run under tests/with-xvfb.sh");
        return;
    }
    double residentAfterDraw = 0.0;
    const bench::QuietCout quiet;
    for (auto _ : state) {
        GLWindow view(0, 0, 1130, 775, "first draw");
        view.detailedRendering = true;
        view.show();
        while (!view.shown()) {
            Fl::wait(0.01);
        }
        // As the open action does: load, mark the model for rebuilding, draw at once.
        view.loadResFile(path.c_str());
        view.modelBound = false;
        view.redraw();
        view.flush();
        view.make_current();
        glFinish();
        residentAfterDraw = statusMegabytes("VmRSS");
        if (!view.modelBound || view.res.width != 2064) {
            state.SkipWithError("the large result was not drawn");
            break;
        }
    }
    state.counters["peak_MB"] = statusMegabytes("VmHWM");
    state.counters["resident_after_draw_MB"] = residentAfterDraw;
}

BENCHMARK(firstDraw)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
