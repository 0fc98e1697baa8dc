/* Starts a program and times how long its window takes to come up on the X
 * display: from just before the program is started to the moment a top-level
 * window of the given title is viewable (mapped), and to the moment its
 * pixels last changed before they stay still for the settle time (painted).
 *
 *   window-shown [--settle-ms N] [--timeout-ms N] [--save FILE.ppm] TITLE PROGRAM [ARG]...
 *
 * Prints "mapped MS painted MS polls N changes N" on one line and kills the
 * program. The pixels are read back with XGetImage about once a millisecond,
 * so the painted time is the first poll that saw the final image. Meant for a
 * private display with no window manager, where a top-level window is a
 * child of the root and is never covered.
 */
#define _POSIX_C_SOURCE 200809L
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1000.0 + (double)t.tv_nsec / 1e6;
}

static void pause_us(long us) {
    struct timespec t = {0, us * 1000L};
    nanosleep(&t, NULL);
}

/* True when `window` has `title` as its _NET_WM_NAME or WM_NAME, in any encoding. */
static int has_title(Display* d, Window window, Atom netName, const char* title) {
    Atom names[2] = {netName, XA_WM_NAME};
    for (int k = 0; k < 2; ++k) {
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char* data = NULL;
        if (XGetWindowProperty(d, window, names[k], 0, 1024, False, AnyPropertyType, &type, &format, &count, &after,
                               &data) == Success &&
            data) {
            const int same = format == 8 && count == strlen(title) && memcmp(data, title, count) == 0;
            XFree(data);
            if (same) return 1;
        }
    }
    return 0;
}

/* The viewable top-level window of that title, or None. */
static Window find_shown(Display* d, Atom netName, const char* title) {
    Window root, parent, *children = NULL, found = None;
    unsigned int count = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) return None;
    for (unsigned int i = 0; i < count && found == None; ++i) {
        XWindowAttributes a;
        if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable &&
            has_title(d, children[i], netName, title))
            found = children[i];
    }
    if (children) XFree(children);
    return found;
}

/* A hash of the image's pixels and its size. */
static uint64_t image_hash(const XImage* image) {
    uint64_t h = 0x9E3779B97F4A7C15ull ^ ((uint64_t)image->width << 32) ^ (uint64_t)image->height;
    const size_t bytes = (size_t)image->bytes_per_line * (size_t)image->height;
    size_t i = 0;
    for (; i + 8 <= bytes; i += 8) {
        uint64_t word;
        memcpy(&word, image->data + i, 8);
        h = (h ^ word) * 0x100000001B3ull;
        h ^= h >> 29;
    }
    for (; i < bytes; ++i) h = (h ^ (unsigned char)image->data[i]) * 0x100000001B3ull;
    return h;
}

static void save_ppm(const char* path, XImage* image) {
    FILE* f = fopen(path, "wb");
    if (!f) return;
    fprintf(f, "P6\n%d %d\n255\n", image->width, image->height);
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            const unsigned char rgb[3] = {(unsigned char)((p & image->red_mask) >> 16),
                                          (unsigned char)((p & image->green_mask) >> 8),
                                          (unsigned char)(p & image->blue_mask)};
            fwrite(rgb, 1, 3, f);
        }
    fclose(f);
}

static int usage(void) {
    fprintf(stderr, "usage: window-shown [--settle-ms N] [--timeout-ms N] [--save FILE.ppm] TITLE PROGRAM [ARG]...\n");
    return 2;
}

int main(int argc, char** argv) {
    double settle = 1000, timeout = 30000;
    const char* save = NULL;
    int i = 1;
    for (; i + 1 < argc && strncmp(argv[i], "--", 2) == 0; i += 2) {
        if (strcmp(argv[i], "--settle-ms") == 0) settle = atof(argv[i + 1]);
        else if (strcmp(argv[i], "--timeout-ms") == 0) timeout = atof(argv[i + 1]);
        else if (strcmp(argv[i], "--save") == 0) save = argv[i + 1];
        else return usage();
    }
    if (argc - i < 2) return usage();
    const char* title = argv[i];
    char** command = argv + i + 1;

    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "window-shown: cannot open the display\n");
        return 1;
    }
    const Atom netName = XInternAtom(d, "_NET_WM_NAME", False);

    const double start = now_ms();
    const pid_t child = fork();
    if (child < 0) return 1;
    if (child == 0) {
        execvp(command[0], command);
        _exit(127);
    }

    int status = 0, failed = 0;
    Window window = None;
    double mapped = 0, painted = 0;
    long polls = 0, changes = 0;
    while (window == None) {
        if (waitpid(child, &status, WNOHANG) == child) {
            fprintf(stderr, "window-shown: %s ended before its window came up\n", command[0]);
            return 1;
        }
        mapped = now_ms();
        window = find_shown(d, netName, title);
        if (window == None) {
            if (mapped - start > timeout) {
                failed = 1;
                break;
            }
            pause_us(500);
        }
    }

    XImage* last = NULL;
    uint64_t lastHash = 0;
    while (!failed) {
        const double seen = now_ms();
        XWindowAttributes a;
        XImage* image = NULL;
        if (XGetWindowAttributes(d, window, &a) && a.map_state == IsViewable)
            image = XGetImage(d, window, 0, 0, (unsigned)a.width, (unsigned)a.height, AllPlanes, ZPixmap);
        ++polls;
        if (image) {
            const uint64_t h = image_hash(image);
            if (!last || h != lastHash) {
                ++changes;
                painted = seen;
                lastHash = h;
                if (last) XDestroyImage(last);
                last = image;
            } else {
                XDestroyImage(image);
            }
        }
        const double t = now_ms();
        if (last && t - painted >= settle) break;
        if (t - start > timeout) failed = 1;
        else pause_us(1000);
    }

    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    if (failed) {
        fprintf(stderr, "window-shown: no settled window titled \"%s\" within %.0f ms\n", title, timeout);
        return 1;
    }
    if (save) save_ppm(save, last);
    XDestroyImage(last);
    XCloseDisplay(d);
    printf("mapped %.2f painted %.2f polls %ld changes %ld\n", mapped - start, painted - start, polls, changes);
    return 0;
}
