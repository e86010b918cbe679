// Times a windowed program's start on the X server named by DISPLAY and measures its memory:
//
//   vurmalo_bench_startup [--settle-ms N] PROGRAM [ARGUMENTS...]
//
// The probe listens for MapNotify on the root window (SubstructureNotifyMask) before it starts
// the program, takes a CLOCK_MONOTONIC timestamp right before posix_spawn, and takes another the
// moment the server reports the map of the first top-level window whose _NET_WM_PID is the
// child's process id. It then polls one pixel of that window with XGetImage until it is no longer
// the black of the root, which is when the program has put its first frame on the screen. After
// a settling pause it reads VmHWM from /proc/PID/status, ends the program with SIGTERM and takes
// the peak resident set size and the processor time (user and system) from wait4's rusage; the
// program is idle after its first frame, so that time is what its start cost the processor. Without
// a window manager the top-level window is a child of the root, so its MapNotify reaches the root's
// listener directly.
//
// Prints one line: map_ms=... paint_ms=... cpu_ms=... hwm_kib=... maxrss_kib=...

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto mapTimeout = std::chrono::seconds(30);
constexpr auto paintTimeout = std::chrono::seconds(10);

[[nodiscard]] double millisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// A window may be gone by the time it is asked about; such errors are expected and ignored.
int ignoreXErrors(Display*, XErrorEvent*) {
    return 0;
}

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};

[[nodiscard]] std::optional<pid_t> windowPid(Display* display, Window window) {
    const Atom netWmPid = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, window, netWmPid, 0, 1, False, XA_CARDINAL,
                                          &type, &format, &count, &remaining, &data);
    std::optional<pid_t> pid;
    if (status == Success && data != nullptr && format == 32 && count == 1) {
        pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
    }
    if (data != nullptr) {
        XFree(data);
    }
    return pid;
}

// Waits for the next X event for at most the given time; false when none came.
[[nodiscard]] bool waitForEvent(Display* display, Clock::time_point deadline) {
    while (XPending(display) == 0) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd descriptor{ConnectionNumber(display), POLLIN, 0};
        poll(&descriptor, 1, static_cast<int>(left.count()));
    }
    return true;
}

[[nodiscard]] std::optional<Window> waitForMappedWindow(Display* display, pid_t child) {
    const Clock::time_point deadline = Clock::now() + mapTimeout;
    while (waitForEvent(display, deadline)) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify && windowPid(display, event.xmap.window) == child) {
            return event.xmap.window;
        }
    }
    return std::nullopt;
}

// The window's first frame is on the screen when a pixel near its corner is no longer black.
[[nodiscard]] bool waitForFirstFrame(Display* display, Window window) {
    const Clock::time_point deadline = Clock::now() + paintTimeout;
    while (Clock::now() < deadline) {
        XImage* image = XGetImage(display, window, 3, 3, 1, 1, AllPlanes, ZPixmap);
        if (image != nullptr) {
            const unsigned long colour = XGetPixel(image, 0, 0);
            XDestroyImage(image);
            if (colour != 0) {
                return true;
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return false;
}

[[nodiscard]] long statusField(pid_t pid, std::string_view field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with(field) && line.size() > field.size() && line[field.size()] == ':') {
            return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
        }
    }
    return -1;
}

int usage() {
    std::fputs("usage: vurmalo_bench_startup [--settle-ms N] PROGRAM [ARGUMENTS...]\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
    int first = 1;
    int settleMs = 300;
    if (argc > 2 && std::strcmp(argv[1], "--settle-ms") == 0) {
        settleMs = std::atoi(argv[2]);
        first = 3;
    }
    if (first >= argc) {
        return usage();
    }

    const std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
    if (!display) {
        std::fputs("cannot open the X display\n", stderr);
        return 1;
    }
    XSetErrorHandler(ignoreXErrors);
    XSelectInput(display.get(), DefaultRootWindow(display.get()), SubstructureNotifyMask);
    XSync(display.get(), False);

    const Clock::time_point start = Clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, argv[first], nullptr, nullptr, argv + first, environ) != 0) {
        std::perror("posix_spawn");
        return 1;
    }

    const std::optional<Window> window = waitForMappedWindow(display.get(), child);
    const Clock::time_point mapped = Clock::now();
    const bool painted = window && waitForFirstFrame(display.get(), *window);
    const Clock::time_point firstFrame = Clock::now();

    std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
    const long hwm = statusField(child, "VmHWM");
    kill(child, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);

    if (!window || !painted) {
        std::fprintf(stderr, "the program's window %s\n",
                     window ? "was never painted" : "was never mapped");
        return 1;
    }
    const double cpuMs = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    std::printf("map_ms=%.3f paint_ms=%.3f cpu_ms=%.1f hwm_kib=%ld maxrss_kib=%ld\n",
                millisecondsBetween(start, mapped), millisecondsBetween(start, firstFrame), cpuMs,
                hwm, usage.ru_maxrss);
    return 0;
}
