// The 3D view on the instrument's full-size result (the large demo grid, 2064 x 1544), lit by its
// vertex normals as the main window has it: the first draw after a load (its time and peak
// memory), a warm frame of the same mesh (the camera turns, nothing is rebuilt), and a frame
// after a rebuild as the heat-map switch asks for it; the mesh drawn through its indices against
// the same mesh in the six-vertex layout of earlier versions; a frame while the surface is
// dragged against a warm one. Reports "ratio rebuild_vs_frame" and the
// peak memory of the warm frames and of the rebuilds next to the first draw's (the rebuild writes
// the mesh into the buffers the first draw made, so it must stay below). Needs an X server
// (bench.sh runs it under Xvfb).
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

std::string largeDemoPath() {
    const char* dir = std::getenv("ZELVAR_DEMO_DIR");
    const std::string path = dir ? (std::filesystem::path(dir) / "large.res").string() : "";
    return std::filesystem::exists(path) ? path : "";
}

// The view the three benchmarks share, made by the first.
std::unique_ptr<GLWindow> view;
double firstDrawPeak = 0.0;

// Draws the pending frame and waits until the GL server has finished it; returns its seconds.
double drawFrame() {
    const auto start = std::chrono::steady_clock::now();
    view->redraw();
    view->flush();
    view->make_current();
    glFinish();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void firstDraw(benchmark::State& state) {
    const std::string path = largeDemoPath();
    if (path.empty()) {
        state.SkipWithError("no demo file: set ZELVAR_DEMO_DIR to a make-demo folder");
        return;
    }
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("no X display: run under tests/with-xvfb.sh");
        return;
    }
    const bench::QuietCout quiet;
    // The allocation settings the viewer gives itself first thing (bench.sh sets the huge pages
    // in the environment).
    zelvar::tuneAllocations(nullptr);
    for (auto _ : state) {
        view = std::make_unique<GLWindow>(0, 0, 1130, 775, "first draw");
        view->detailedRendering = true;
        view->show();
        while (!view->shown()) {
            Fl::wait(0.01);
        }
        // As the open action does: load, rebuild, draw at once.
        view->loadResFile(path.c_str());
        view->rebuildModel();
        drawFrame();
        if (!view->modelBound || view->res.width != 2064) {
            state.SkipWithError("the large result was not drawn");
            view.reset();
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

// The mesh alone, drawn through its indices as every frame draws it, until the GL server is done.
void indexedMesh(benchmark::State& state) {
    if (!view) {
        state.SkipWithError("the first draw did not happen");
        return;
    }
    const bench::QuietCout quiet;
    view->make_current();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        view->drawModel();
        glFinish();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

// The colours of the frame just drawn.
std::vector<unsigned char> framePixels() {
    std::vector<unsigned char> pixels(static_cast<size_t>(view->pixel_w()) * view->pixel_h() * 4);
    glReadPixels(0, 0, view->pixel_w(), view->pixel_h(), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// The same mesh in the six-vertex layout, drawn by glDrawArrays: the baseline of the indexed one,
// which must draw the same picture pixel for pixel on this grid too.
void sixVertexMesh(benchmark::State& state) {
    if (!view) {
        state.SkipWithError("the first draw did not happen");
        return;
    }
    const bench::QuietCout quiet;
    view->make_current();
    zelvar::SixVertexFrame sixVertices(*view);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        sixVertices.draw();
        glFinish();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    const std::vector<unsigned char> unindexed = framePixels();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    view->drawModel();
    const std::vector<unsigned char> indexed = framePixels();
    int64_t differing = 0;
    for (size_t i = 0; i < indexed.size(); i += 4) {
        differing += !std::equal(&indexed[i], &indexed[i] + 4, &unindexed[i]);
    }
    state.counters["pixels_differing"] = static_cast<double>(differing);
    if (differing != 0) {
        state.SkipWithError("the indexed mesh draws another picture than the six-vertex layout");
    }
}

void rebuildFrame(benchmark::State& state) {
    if (!view) {
        state.SkipWithError("the first draw did not happen");
        return;
    }
    const bench::QuietCout quiet;
    bool heatMap = view->heatMap;
    resetPeak();
    for (auto _ : state) {
        heatMap = !heatMap;
        view->colourByHeight(heatMap);
        state.SetIterationTime(drawFrame());
    }
    state.counters["peak_MB"] = statusMegabytes("VmHWM");
    state.counters["first_draw_peak_MB"] = firstDrawPeak;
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
BENCHMARK(indexedMesh)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(sixVertexMesh)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(rebuildFrame)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(movingFrame)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

const bench::Ratio rebuildRatio{"rebuild_vs_frame", "rebuildFrame", "warmFrame"};
const bench::Ratio indexedRatio{"warm_frame_indexed_vs_unindexed", "indexedMesh", "sixVertexMesh"};
const bench::Ratio movingRatio{"moving_frame_vs_full", "movingFrame", "warmFrame"};

} // namespace
