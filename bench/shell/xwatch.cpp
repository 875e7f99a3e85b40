// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Starts a program and reports, from outside it, when each of its top-level
// windows is mapped and when the first pixels are drawn into it.
//
//   xwatch [--until TEXT] [--timeout SECONDS] [--cpu N] -- program [args...]
//
// It listens on the root window for the structure of its children (map,
// unmap, configure) and keeps a raw-rectangle Damage object on the root, which
// reports every drawing operation anywhere on the screen. A window counts as
// on screen at the first drawing that falls inside it after it was mapped.
// With no window manager every top-level window is a child of the root.
//
// Times are milliseconds from just before fork(). Output, one line each:
//   pid <pid>
//   map <ms> <window> <override-redirect 0|1> <width>x<height>+<x>+<y> <title>
//   draw <ms> <window> <title>
//   unmap <ms> <window> <title>
//   exit <ms> <status>
// With --until, the program is ended (SIGTERM) at the first draw into a
// window whose title contains TEXT (plain text, not a pattern), and xwatch
// exits 0. --timeout ends it with status 3. The program never outlives xwatch.
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <poll.h>
#include <sched.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

volatile sig_atomic_t g_stop = 0;

void Stop(int)
{
    g_stop = 1;
}

struct Window {
    std::string title;
    int x = 0, y = 0, width = 0, height = 0;
    bool mapped = false;
    bool drawn = false;
};

double Now()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
    auto* reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

std::string Property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type)
{
    auto* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, type, 0, 4096), nullptr);
    std::string value;
    if (reply && reply->format == 8)
        value.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                     xcb_get_property_value_length(reply));
    std::free(reply);
    return value;
}

bool Overlaps(const Window& w, int x, int y, int width, int height)
{
    return x < w.x + w.width && w.x < x + width && y < w.y + w.height && w.y < y + height;
}

void Usage()
{
    std::fprintf(
        stderr,
        "usage: xwatch [--until TEXT] [--timeout SECONDS] [--cpu N] -- program [args...]\n");
    std::exit(2);
}

}  // namespace

int main(int argc, char** argv)
{
    std::string until;
    double timeoutMs = 60000;
    int cpu = -1;
    int first = 1;
    for (; first < argc; ++first) {
        const std::string arg = argv[first];
        if (arg == "--until" && first + 1 < argc)
            until = argv[++first];
        else if (arg == "--timeout" && first + 1 < argc)
            timeoutMs = std::atof(argv[++first]) * 1000;
        else if (arg == "--cpu" && first + 1 < argc)
            cpu = std::atoi(argv[++first]);
        else if (arg == "--") {
            ++first;
            break;
        } else
            Usage();
    }
    if (first >= argc)
        Usage();
    setvbuf(stdout, nullptr, _IOLBF, 0);

    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "xwatch: cannot open the display\n");
        return 2;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&it);
    const xcb_window_t root = it.data->root;

    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(c, &xcb_damage_id);
    if (!damage || !damage->present) {
        std::fprintf(stderr, "xwatch: the X server has no DAMAGE extension\n");
        return 2;
    }
    std::free(xcb_damage_query_version_reply(
        c, xcb_damage_query_version(c, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
        nullptr));
    const xcb_atom_t netWmName = Atom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = Atom(c, "UTF8_STRING");

    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    const xcb_damage_damage_t rootDamage = xcb_generate_id(c);
    xcb_damage_create(c, rootDamage, root, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    // A round trip: both are in force before the program starts.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));

    // Ended from outside, xwatch ends the program with it.
    struct sigaction stop {};
    stop.sa_handler = Stop;
    sigaction(SIGTERM, &stop, nullptr);
    sigaction(SIGINT, &stop, nullptr);

    const pid_t parent = getpid();
    const double start = Now();
    const pid_t child = fork();
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit(127);
        signal(SIGTERM, SIG_DFL);
        signal(SIGINT, SIG_DFL);
        // The program alone on its core; xwatch itself stays off it.
        if (cpu >= 0) {
            cpu_set_t set;
            CPU_ZERO(&set);
            CPU_SET(cpu, &set);
            if (sched_setaffinity(0, sizeof set, &set) != 0)
                std::perror("xwatch: sched_setaffinity");
        }
        execvp(argv[first], argv + first);
        std::perror("xwatch: exec");
        _exit(127);
    }
    std::printf("pid %d\n", int(child));

    auto title = [&](xcb_window_t w) {
        std::string t = Property(c, w, netWmName, utf8);
        if (t.empty())
            t = Property(c, w, XCB_ATOM_WM_NAME, XCB_ATOM_ANY);
        return t;
    };

    std::map<xcb_window_t, Window> windows;
    int status = 0;
    bool childGone = false;
    bool done = false;
    pollfd pfd{xcb_get_file_descriptor(c), POLLIN, 0};
    while (!done && !g_stop) {
        int wstatus = 0;
        if (!childGone && waitpid(child, &wstatus, WNOHANG) == child) {
            childGone = true;
            status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
            std::printf("exit %.3f %d\n", Now() - start, status);
            if (until.empty())
                break;
            status = 1;  // gone before the awaited window was drawn
            break;
        }
        if (Now() - start > timeoutMs) {
            std::printf("timeout %.3f\n", Now() - start);
            status = 3;
            break;
        }
        xcb_generic_event_t* event = xcb_poll_for_event(c);
        if (!event) {
            if (xcb_connection_has_error(c))
                break;
            poll(&pfd, 1, 20);
            continue;
        }
        const double t = Now() - start;
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_MAP_NOTIFY) {
            auto* e = reinterpret_cast<xcb_map_notify_event_t*>(event);
            Window& w = windows[e->window];
            w.mapped = true;
            w.drawn = false;
            w.title = title(e->window);
            if (auto* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, e->window), nullptr)) {
                w.x = g->x;
                w.y = g->y;
                w.width = g->width;
                w.height = g->height;
                std::free(g);
            }
            std::printf("map %.3f 0x%x %d %dx%d+%d+%d %s\n", t, e->window, e->override_redirect,
                        w.width, w.height, w.x, w.y, w.title.c_str());
        } else if (type == XCB_UNMAP_NOTIFY) {
            auto* e = reinterpret_cast<xcb_unmap_notify_event_t*>(event);
            Window& w = windows[e->window];
            w.mapped = false;
            std::printf("unmap %.3f 0x%x %s\n", t, e->window, w.title.c_str());
        } else if (type == XCB_CONFIGURE_NOTIFY) {
            auto* e = reinterpret_cast<xcb_configure_notify_event_t*>(event);
            Window& w = windows[e->window];
            w.x = e->x;
            w.y = e->y;
            w.width = e->width;
            w.height = e->height;
        } else if (type == XCB_DESTROY_NOTIFY) {
            windows.erase(reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window);
        } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY) {
            auto* e = reinterpret_cast<xcb_damage_notify_event_t*>(event);
            for (auto& [id, w] : windows) {
                if (!w.mapped || w.drawn)
                    continue;
                if (!Overlaps(w, e->area.x, e->area.y, e->area.width, e->area.height))
                    continue;
                w.drawn = true;
                std::printf("draw %.3f 0x%x %s\n", t, id, w.title.c_str());
                if (!until.empty() && w.title.find(until) != std::string::npos)
                    done = true;
            }
        }
        std::free(event);
    }

    if (!childGone) {
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
    }
    xcb_disconnect(c);
    return status;
}
