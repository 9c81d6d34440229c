/* Starts a program and reports when the screen first shows what the start-up
 * benchmark waits for, in milliseconds from the program's start:
 *
 *   first-paint   the pixel at the screen's centre turns near white (the
 *                 bare window's page) or, with --card, shows the
 *                 application's card (see card_colour) or its start screen;
 *   start-screen  with --start-screen, the column 150 px right of the centre
 *                 holds the primary button's colour (#173c30).
 *
 * It reads the X server directly, a small image every few milliseconds, so
 * watching takes little of the CPU that the starting program needs; spawning
 * an image tool per look cost tens of milliseconds each and blurred the
 * figures. The program is ended with SIGTERM once the wait is over; with
 * --stay, only once standard input closes, so that the caller can look at the
 * running program meanwhile (its process id is printed as "pid N" first).
 * Each line is flushed as it is printed.
 *
 *   paint-watch [--card] [--start-screen] [--stay] -- PROGRAM [ARGUMENTS...]
 *
 * Built by bench/native/run.sh. Exits 1 when nothing shows within a minute. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <stdbool.h>
#include <stdio.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static const unsigned long kButtonRgb = 0x173c30;
static const double kGiveUpMs = 60000;

static double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

static unsigned long rgb_of(XImage *image, int x, int y) {
  const unsigned long pixel = XGetPixel(image, x, y);
  const unsigned long r = (pixel & image->red_mask) >> __builtin_ctzl(image->red_mask);
  const unsigned long g = (pixel & image->green_mask) >> __builtin_ctzl(image->green_mask);
  const unsigned long b = (pixel & image->blue_mask) >> __builtin_ctzl(image->blue_mask);
  return (r << 16) | (g << 8) | b;
}

static unsigned long centre_rgb(Display *display, Window root, int width, int height) {
  XImage *image = XGetImage(display, root, width / 2, height / 2, 1, 1, AllPlanes, ZPixmap);
  if (image == NULL) return 0;
  const unsigned long rgb = rgb_of(image, 0, 0);
  XDestroyImage(image);
  return rgb;
}

static bool near_white(unsigned long rgb) {
  return ((rgb >> 16) & 0xff) >= 0xf8 && ((rgb >> 8) & 0xff) >= 0xf8 && (rgb & 0xff) >= 0xf8;
}

// The card: white at 78 % over the warm background, about #fbfaf7. Neither
// pure white nor the toolkit's window background (#f6f5f4) qualifies.
static bool card_colour(unsigned long rgb) {
  return ((rgb >> 16) & 0xff) >= 0xf8 && ((rgb >> 8) & 0xff) >= 0xf8 && (rgb & 0xff) >= 0xf0 &&
         rgb != 0xffffff;
}

static bool column_holds_button(Display *display, Window root, int width, int height) {
  XImage *image = XGetImage(display, root, width / 2 + 150, 0, 1, height, AllPlanes, ZPixmap);
  if (image == NULL) return false;
  bool found = false;
  for (int y = 0; y < height && !found; ++y) found = rgb_of(image, 0, y) == kButtonRgb;
  XDestroyImage(image);
  return found;
}

static void pause_briefly(void) {
  const struct timespec pause = {0, 3 * 1000 * 1000};
  nanosleep(&pause, NULL);
}

int main(int argc, char **argv) {
  bool start_screen = false;
  bool card = false;
  bool stay = false;
  int first = 1;
  for (; first < argc && strcmp(argv[first], "--") != 0; ++first) {
    if (strcmp(argv[first], "--start-screen") == 0) start_screen = true;
    if (strcmp(argv[first], "--card") == 0) card = true;
    if (strcmp(argv[first], "--stay") == 0) stay = true;
  }
  if (first + 1 >= argc) {
    fprintf(stderr,
            "usage: paint-watch [--card] [--start-screen] [--stay] -- PROGRAM [ARGUMENTS...]\n");
    return 2;
  }
  Display *display = XOpenDisplay(NULL);
  if (display == NULL) {
    fprintf(stderr, "paint-watch: cannot open the display\n");
    return 2;
  }
  const Window root = DefaultRootWindow(display);
  const int width = DisplayWidth(display, DefaultScreen(display));
  const int height = DisplayHeight(display, DefaultScreen(display));

  setvbuf(stdout, NULL, _IOLBF, 0);
  const double started = now_ms();
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[first + 1], argv + first + 1);
    perror("paint-watch: exec");
    _exit(127);
  }
  if (stay) printf("pid %d\n", (int)child);
  int status = 1;
  double painted = -1;
  while (now_ms() - started < kGiveUpMs) {
    const unsigned long rgb = centre_rgb(display, root, width, height);
    const bool button = start_screen && column_holds_button(display, root, width, height);
    // The start screen also counts as the first paint when it came first.
    if (painted < 0 && (card ? card_colour(rgb) || button : near_white(rgb))) {
      painted = now_ms() - started;
      printf("first-paint %.1f\n", painted);
      if (!start_screen) {
        status = 0;
        break;
      }
    }
    if (painted >= 0 && button) {
      printf("start-screen %.1f\n", now_ms() - started);
      status = 0;
      break;
    }
    pause_briefly();
  }
  if (stay && status == 0) {
    char ignored[64];
    while (read(STDIN_FILENO, ignored, sizeof ignored) > 0) {
    }
  }
  kill(child, SIGTERM);
  waitpid(child, NULL, 0);
  XCloseDisplay(display);
  return status;
}
