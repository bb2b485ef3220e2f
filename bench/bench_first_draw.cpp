// The 3D view on the instrument's full-size result (the large demo grid, 2064 x 1544), lit by its
// vertex normals as the main window has it: the first draw after a load (its time and peak
// memory), a warm frame of the same mesh (the camera turns, nothing is rebuilt), and a frame
// after a rebuild as the heat-map switch asks for it; the mesh drawn through its indices against
// the same mesh in the six-vertex layout of earlier versions, in turn; a frame while the surface is
// dragged against a warm one; a full frame drawn in slices against the same frame drawn in one
// call, on that grid and on an 8192 x 8192 one (g8k.res of write-frame-grids, in the folder
// ZELVAR_FRAME_GRIDS names). Reports "ratio rebuild_vs_frame" and the peak memory of the warm
// frames and of the rebuilds next to the first draw's (the rebuild writes the mesh into the
// buffers the first draw made, so it must stay below). Needs an X server (bench.sh runs it under
// Xvfb).
#include "bench/quiet_cout.h"
#include "bench/ratio_main.h"
#include "bench/six_vertex_frame.h"
#include "platform/allocation_tuning.h"
#include "view/gl_view/gl_window.h"

#include <FL/Fl.H>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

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

// Starts a new peak: VmHWM falls back to the memory resident now.
void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The file of that name in the folder the variable names, or "" when there is none.
std::string fileIn(const char* variable, const char* name) {
    const char* dir = std::getenv(variable);
    const std::string path = dir ? (std::filesystem::path(dir) / name).string() : "";
    return std::filesystem::exists(path) ? path : "";
}

// The view the three benchmarks share, made by the first.
std::unique_ptr<GLWindow> view;
double firstDrawPeak = 0.0;

// Seconds until the GL server has finished what `draw` asks of it.
template <typename Draw> double finishedSeconds(Draw draw) {
    const auto start = std::chrono::steady_clock::now();
    draw();
    glFinish();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Draws the pending frame and waits until the GL server has finished it; returns its seconds.
double drawFrame() {
    return finishedSeconds([] {
        view->redraw();
        view->flush();
        view->make_current();
    });
}

// A view the size of the main window's, lit by the vertex normals, showing the result at `path`
// drawn in one call; false when it was not drawn with every point.
bool showInView(const std::string& path, int width) {
    view = std::make_unique<GLWindow>(0, 0, 1130, 775, "first draw");
    view->detailedRendering = true;
    // Each flush draws its frame in one call, the time these benchmarks take.
    view->frameSliceMs = std::numeric_limits<double>::infinity();
    view->show();
    while (!view->shown()) {
        Fl::wait(0.01);
    }
    // As the open action does: load, rebuild, draw at once.
    view->loadResFile(path.c_str());
    view->rebuildModel();
    drawFrame();
    if (!view->modelBound || view->res.width != width || view->meshStep() != 1) {
        view.reset();
        return false;
    }
    return true;
}

// Why a benchmark of a view cannot run, or "".
std::string missingFor(const std::string& path, const char* file) {
    if (path.empty()) {
        return std::string("no ") + file;
    }
    if (std::getenv("DISPLAY") == nullptr) {
        return "no X display: run under tests/with-xvfb.sh";
    }
    return "";
}

void firstDraw(benchmark::State& state) {
    const std::string path = fileIn("ZELVAR_DEMO_DIR", "large.res");
    if (const std::string missing =
            missingFor(path, "demo file: set ZELVAR_DEMO_DIR to a make-demo folder");
        !missing.empty()) {
        state.SkipWithError(missing.c_str());
        return;
    }
    const bench::QuietCout quiet;
    // The allocation settings the viewer gives itself first thing (bench.sh sets the huge pages
    // in the environment).
    zelvar::tuneAllocations(nullptr);
    for (auto _ : state) {
        if (!showInView(path, 2064)) {
            state.SkipWithError("the large result was not drawn");
            break;
        }
    }
    firstDrawPeak = statusMegabytes("VmHWM");
    state.counters["peak_MB"] = firstDrawPeak;
    state.counters["resident_after_draw_MB"] = statusMegabytes("VmRSS");
}

void warmFrame(benchmark::State& state) {
    if (!view) {
        state.SkipWithError("the first draw did not happen");
        return;
    }
    const bench::QuietCout quiet;
    resetPeak();
    for (auto _ : state) {
        view->camera.zoom += 0.01f;
        state.SetIterationTime(drawFrame());
    }
    state.counters["peak_MB"] = statusMegabytes("VmHWM");
}

double median(std::vector<double> values) {
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// The colours of the frame just drawn.
std::vector<unsigned char> framePixels() {
    std::vector<unsigned char> pixels(static_cast<size_t>(view->pixel_w()) * view->pixel_h() * 4);
    glReadPixels(0, 0, view->pixel_w(), view->pixel_h(), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// The mesh alone drawn through its indices, as every frame draws it, against the same mesh in the
// six-vertex layout of earlier versions (glDrawArrays), which must draw the same picture pixel
// for pixel on this grid too. On a virtual machine the same frame can take a third longer on
// some CPUs than on others, and where the drawing thread lands changes from frame to frame: so
// the two layouts take turns, and the ratio is the median of each turn's indexed time over its
// six-vertex time (the medians of both are printed beside it). An untimed frame of each goes
// first, as the driver builds its shaders for a layout at its first draw.
void meshLayouts(benchmark::State& state) {
    if (!view) {
        state.SkipWithError("the first draw did not happen");
        return;
    }
    const bench::QuietCout quiet;
    view->make_current();
    zelvar::SixVertexFrame sixVertices(*view);
    const auto indexed = [] {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        view->drawModel();
    };
    const auto unindexed = [&sixVertices] { sixVertices.draw(); };
    finishedSeconds(indexed);
    finishedSeconds(unindexed);
    std::vector<double> indexedSeconds;
    std::vector<double> sixVertexSeconds;
    std::vector<double> turnRatios;
    for (auto _ : state) {
        indexedSeconds.push_back(finishedSeconds(indexed));
        sixVertexSeconds.push_back(finishedSeconds(unindexed));
        turnRatios.push_back(indexedSeconds.back() / sixVertexSeconds.back());
        state.SetIterationTime(indexedSeconds.back());
    }
    state.counters["indexed_ms"] = median(indexedSeconds) * 1000.0;
    state.counters["six_vertex_ms"] = median(sixVertexSeconds) * 1000.0;
    state.counters["indexed_vs_six_vertex"] = median(turnRatios);
    const std::vector<unsigned char> unindexedPixels = framePixels();
    indexed();
    const std::vector<unsigned char> indexedPixels = framePixels();
    int64_t differing = 0;
    for (size_t i = 0; i < indexedPixels.size(); i += 4) {
        differing += !std::equal(&indexedPixels[i], &indexedPixels[i] + 4, &unindexedPixels[i]);
    }
    state.counters["pixels_differing"] = static_cast<double>(differing);
    if (differing != 0) {
        state.SkipWithError("the indexed mesh draws another picture than the six-vertex layout");
    }
}

// A frame after a rebuild as the heat-map switch asks for it, against a warm frame of the same
// mesh: the two take turns, for the reason meshLayouts gives, and the ratio is the median of the
// turns' ratios.
void rebuildFrame(benchmark::State& state) {
    if (!view) {
        state.SkipWithError("the first draw did not happen");
        return;
    }
    const bench::QuietCout quiet;
    bool heatMap = view->heatMap;
    resetPeak();
    std::vector<double> turnRatios;
    for (auto _ : state) {
        view->camera.zoom += 0.01f;
        const double warm = drawFrame();
        heatMap = !heatMap;
        view->document.colourByHeight(heatMap);
        const double rebuilt = drawFrame();
        turnRatios.push_back(rebuilt / warm);
        state.SetIterationTime(rebuilt);
    }
    state.counters["rebuild_vs_warm"] = median(turnRatios);
    state.counters["peak_MB"] = statusMegabytes("VmHWM");
    state.counters["first_draw_peak_MB"] = firstDrawPeak;
}

// Seconds from the flush of a frame drawn in slices, as the viewer draws a slow full frame, until
// its last slice is drawn and shown.
double drawSlicedFrame() {
    const auto start = std::chrono::steady_clock::now();
    view->frameSliceMs = 100.0;
    view->redraw();
    view->flush();
    // As the viewer's loop does, it sleeps until the next slice is due (at most 2 ms after the
    // last one, when nothing else would wake it).
    while (view->slicesUnderWay()) {
        Fl::wait(0.002);
    }
    view->frameSliceMs = std::numeric_limits<double>::infinity();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The full frame drawn in slices against the same frame drawn in one call: the two take turns,
// for the reason meshLayouts gives, and the ratio is the median of the turns' ratios (the medians
// of both times are printed beside it).
void slicedTurns(benchmark::State& state) {
    const bench::QuietCout quiet;
    drawSlicedFrame(); // the first measures the renderer's rate
    std::vector<double> wholeSeconds;
    std::vector<double> slicedSeconds;
    std::vector<double> turnRatios;
    for (auto _ : state) {
        wholeSeconds.push_back(drawFrame());
        slicedSeconds.push_back(drawSlicedFrame());
        turnRatios.push_back(slicedSeconds.back() / wholeSeconds.back());
        state.SetIterationTime(slicedSeconds.back());
    }
    state.counters["one_call_ms"] = median(wholeSeconds) * 1000.0;
    state.counters["sliced_ms"] = median(slicedSeconds) * 1000.0;
    state.counters["sliced_vs_one_call"] = median(turnRatios);
}

void slicedFrame(benchmark::State& state) {
    if (!view) {
        state.SkipWithError("the first draw did not happen");
        return;
    }
    slicedTurns(state);
}

// The same on the 8192 x 8192 grid, in a view of its own once the large demo's is gone: about
// 5 GB with its normals.
void slicedFrame8k(benchmark::State& state) {
    const std::string path = fileIn("ZELVAR_FRAME_GRIDS", "g8k.res");
    if (const std::string missing = missingFor(
            path, "8192 x 8192 grid: set ZELVAR_FRAME_GRIDS to a write-frame-grids folder");
        !missing.empty()) {
        state.SkipWithError(missing.c_str());
        return;
    }
    {
        const bench::QuietCout quiet;
        if (!showInView(path, 8192)) {
            state.SkipWithError("the 8192 x 8192 result was not drawn with every point");
            return;
        }
    }
    slicedTurns(state);
    view.reset();
}

// Frames while the left button drags the surface round, after slow full frames.
void movingFrame(benchmark::State& state) {
    if (!view) {
        state.SkipWithError("the first draw did not happen");
        return;
    }
    const bench::QuietCout quiet;
    drawFrame(); // a full frame: its time decides the coarser mesh
    Fl::e_x = 500;
    Fl::e_y = 400;
    Fl::e_keysym = FL_Button + FL_LEFT_MOUSE;
    Fl::e_state = FL_BUTTON1;
    view->handle(FL_PUSH);
    for (auto _ : state) {
        Fl::e_x += 2;
        view->handle(FL_DRAG);
        state.SetIterationTime(drawFrame());
    }
    Fl::e_state = 0;
    view->handle(FL_RELEASE);
    state.counters["drawn_step"] = static_cast<double>(view->drawnStep());
    view.reset();
}

BENCHMARK(firstDraw)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(warmFrame)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
// The rebuilds before the six-vertex copy, whose memory stays in the heap: their peak is compared
// with the first draw's.
BENCHMARK(rebuildFrame)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(meshLayouts)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(slicedFrame)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(movingFrame)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(slicedFrame8k)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

const bench::CounterRatio rebuildRatio{"rebuild_vs_frame", "rebuildFrame", "rebuild_vs_warm"};
const bench::CounterRatio indexedRatio{"warm_frame_indexed_vs_unindexed", "meshLayouts",
                                       "indexed_vs_six_vertex"};
const bench::CounterRatio slicedRatio{"sliced_vs_one_call", "slicedFrame", "sliced_vs_one_call"};
const bench::CounterRatio sliced8kRatio{"sliced_vs_one_call_8k", "slicedFrame8k",
                                        "sliced_vs_one_call"};
const bench::Ratio movingRatio{"moving_frame_vs_full", "movingFrame", "warmFrame"};

} // namespace
