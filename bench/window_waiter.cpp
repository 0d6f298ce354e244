// Starts a program and tells how long it took, from the exec to its first
// top-level window being mapped and then painted, on the X server named by
// DISPLAY, and what the program cost. Used by bench/startup.sh.
//
// Usage: window_waiter [--settle MS] [--timeout MS] PROGRAM [ARG...]
// Prints one line, "map_ms paint_ms peak_rss_kib cpu_ms", and ends the
// program with SIGTERM MS milliseconds (default 500) after the paint, so that
// the memory figure covers the first moments of use as well. The program is
// the waiter's own child, started with nothing in between; its peak resident
// memory and its processor time (user and system, all its threads) come from
// the kernel's account of it when it ends (wait4).
// Exit code 0, or 1 when no window was painted before the timeout.
//
// "Mapped" is the MapNotify of the first window at least 64 x 64 that the
// program maps as a child of the root window: without a window manager the
// main window is such a child, and a calculator is never smaller. "Painted"
// is the first damage report after which the window's pixels are no longer
// the root's: the server paints nothing into a window whose background is
// None, so until the program draws, the window shows the root (Xvfb's is
// black, or black and white with -retro). Checking the pixels, not just any
// damage, keeps a program that first clears its window to a plain colour
// from counting as painted before its controls are drawn.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A window counts as drawn when fewer than a tenth of its pixels are still
// black and it shows at least three colours (a background, a control face
// and text). Nine rows spread over the window's height stand for the whole:
// fetching every pixel of a large window takes the server milliseconds, and
// that time would be counted against the program.
bool looksPainted(Display *display, Window window, int width, int height)
{
    constexpr int rows = 9;
    long samples = 0;
    long black = 0;
    std::set<unsigned long> colours;
    for (int row = 0; row < rows; ++row) {
        const int y = (2 * row + 1) * height / (2 * rows);
        XImage *image = XGetImage(display, window, 0, y, static_cast<unsigned>(width), 1, AllPlanes, ZPixmap);
        if (!image)
            return false;
        for (int x = 0; x < width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, 0) & 0xffffffUL;
            ++samples;
            if (pixel == 0)
                ++black;
            if (colours.size() < 3)
                colours.insert(pixel);
        }
        XDestroyImage(image);
    }
    return samples > 0 && black * 10 < samples && colours.size() >= 3;
}

int usage()
{
    std::fputs("usage: window_waiter [--settle MS] [--timeout MS] PROGRAM [ARG...]\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char **argv)
{
    int settleMs = 500;
    int timeoutMs = 20000;
    int first = 1;
    while (first + 1 < argc && std::strncmp(argv[first], "--", 2) == 0) {
        if (std::strcmp(argv[first], "--settle") == 0)
            settleMs = std::atoi(argv[first + 1]);
        else if (std::strcmp(argv[first], "--timeout") == 0)
            timeoutMs = std::atoi(argv[first + 1]);
        else
            return usage();
        first += 2;
    }
    if (first >= argc)
        return usage();

    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fputs("window_waiter: cannot open the display\n", stderr);
        return 2;
    }
    int damageEvent = 0;
    int damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fputs("window_waiter: the X server has no DAMAGE extension\n", stderr);
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    // The selection must be in force before the program can map anything.
    XSync(display, False);

    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid < 0)
        return 2;
    if (pid == 0) {
        close(ConnectionNumber(display));
        execvp(argv[first], argv + first);
        std::perror("window_waiter: exec");
        _exit(127);
    }

    std::optional<double> mapped;
    std::optional<double> painted;
    Window window = 0;
    int width = 0;
    int height = 0;
    Damage damage = 0;
    const int fd = ConnectionNumber(display);
    while (!painted) {
        const double left = timeoutMs - millisecondsSince(start);
        if (left <= 0)
            break;
        if (!XPending(display)) {
            pollfd wait{fd, POLLIN, 0};
            poll(&wait, 1, static_cast<int>(left) + 1);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify && !window && event.xmap.event == root && !event.xmap.override_redirect) {
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(display, event.xmap.window, &attributes) || attributes.width < 64
                || attributes.height < 64)
                continue;
            mapped = millisecondsSince(start);
            window = event.xmap.window;
            width = attributes.width;
            height = attributes.height;
            damage = XDamageCreate(display, window, XDamageReportNonEmpty);
            // What was drawn between the map and the damage object's
            // creation raised no report: look once now.
            if (looksPainted(display, window, width, height))
                painted = millisecondsSince(start);
        } else if (window && event.type == damageEvent + XDamageNotify) {
            const auto &notify = reinterpret_cast<const XDamageNotifyEvent &>(event);
            if (notify.drawable != window)
                continue;
            // Re-arms the report for the next drawing.
            XDamageSubtract(display, damage, None, None);
            if (looksPainted(display, window, width, height))
                painted = millisecondsSince(start);
        }
    }

    if (painted)
        usleep(static_cast<useconds_t>(settleMs) * 1000);
    kill(pid, SIGTERM);
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {}
    XCloseDisplay(display);
    if (!painted) {
        std::fprintf(stderr, "window_waiter: %s: no window %s within %d ms\n", argv[first],
                     mapped ? "painted" : "mapped", timeoutMs);
        return 1;
    }
    const auto milliseconds = [](const timeval &t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    std::printf("%.1f %.1f %ld %.1f\n", *mapped, *painted, usage.ru_maxrss,
                milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime));
    return 0;
}
