/*
 * Runs an export function on a worker thread while a modal window shows its percentage and a
 * Cancel button. The worker reports through an ExportWatch callback. That callback stores the
 * count in shared atomics, wakes the event loop when the percentage changes, and returns false
 * once cancel is set. The calling thread waits on events until done is set, then joins the worker.
 * If no thread can be started, the export runs on the calling thread after the window is hidden.
 */
#include "app/shell/export_progress.h"

#include "app/shell_rules/shown_name.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Progress.H>

#include <atomic>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

namespace {

// What the worker and the window share.
struct Progress {
    // Set before the worker starts and never changed afterwards.
    std::size_t points = 0;
    std::atomic<std::size_t> written{0};
    std::atomic<bool> cancel{false};
    std::atomic<bool> done{false};
};

int percentOf(std::size_t written, std::size_t points) {
    // Zero points counts as 100 %. 250 of 1000 gives 25; 999 of 1000 gives 99.9, truncated to 99.
    return points == 0 ? 100 : static_cast<int>(written * 100.0 / static_cast<double>(points));
}

std::string writeCatching(const std::function<std::string(const zelvar::ExportWatch&)>& write,
                          const zelvar::ExportWatch& watch) {
    // Running out of memory becomes the system's message text, returned as the reason; other
    // exceptions pass through.
    try {
        return write(watch);
    } catch (const std::bad_alloc&) {
        return std::make_error_code(std::errc::not_enough_memory).message();
    }
}

// Both Cancel and closing the window set only the flag; the window stays up until the worker
// stops.
void cancelPressed(Fl_Widget*, void* progress) {
    static_cast<Progress*>(progress)->cancel.store(true);
}

// The window's parts, built on the stack of the call that shows it.
class ProgressWindow {
  public:
    // Members are built in declaration order with the window first, and it is the current group,
    // so the text, bar and button become its children.
    ProgressWindow(const std::string& destination, Progress& progress)
        : window(380, 115, "Export Heights"), text(10, 10, 360, 25), bar(10, 42, 360, 25),
          cancel(270, 80, 100, 25, "Cancel") {
        text.copy_label(("Writing " + zelvar::shownName(destination)).c_str());
        text.align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
        bar.minimum(0);
        bar.maximum(100);
        bar.selection_color(FL_BLUE);
        cancel.callback(cancelPressed, &progress);
        window.callback(cancelPressed, &progress);
        window.end();
        window.set_modal();
        // shown starts at -1, so this first 0 is drawn.
        showPercent(0);
        window.show();
    }
    void hide() { window.hide(); }
    void showPercent(int percent) {
        // An unchanged percentage skips the relabelling.
        if (percent == shown) {
            return;
        }
        shown = percent;
        bar.value(static_cast<float>(percent));
        bar.copy_label((std::to_string(percent) + " %").c_str());
    }

  private:
    Fl_Double_Window window;
    Fl_Box text;
    Fl_Progress bar;
    Fl_Button cancel;
    int shown = -1;
};

} // namespace

ExportProgress
writeWithProgress(const std::string& destination, std::size_t points,
                  const std::function<std::string(const zelvar::ExportWatch&)>& write) {
    Progress progress;
    progress.points = points;
    // Wakes the window only when the shown percentage changes.
    const zelvar::ExportWatch watch = [&progress](std::size_t written) {
        // exchange returns the previous count, so each step is compared with the one before it.
        const std::size_t before = progress.written.exchange(written);
        if (percentOf(before, progress.points) != percentOf(written, progress.points)) {
            Fl::awake();
        }
        // Returns false once cancel is set, so the write can stop.
        return !progress.cancel.load();
    };
    std::string reason;
    ProgressWindow window(destination, progress);
    std::optional<std::thread> worker;
    try {
        worker.emplace([&] {
            // Written only by the worker; it is read after the join.
            reason = writeCatching(write, watch);
            progress.done.store(true);
            // The final wake-up makes Fl::wait return, so the loop sees done.
            Fl::awake();
        });
    } catch (const std::exception&) {
        // No worker could be started: the export runs here, so memory that short still gets
        // the file written.
        window.hide();
        // The second field is false: this path has no window, so there was no Cancel to press.
        return {writeCatching(write, watch), false};
    }
    // Until the worker's last wake-up; each one before it brings news of the progress.
    constexpr double forever = 1e20;
    while (!progress.done.load()) {
        Fl::wait(forever);
        // Each wake-up redraws the bar from the latest count.
        window.showPercent(percentOf(progress.written.load(), points));
    }
    worker->join();
    // The second field is true only when Cancel was pressed and the write returned a non-empty
    // reason.
    return {reason, progress.cancel.load() && !reason.empty()};
}
