// Prints the sizes of the icons an X window offers in its _NET_WM_ICON
// property, one "WIDTH HEIGHT" line each; exits 1 when it has none.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: x_window_icon WINDOW-ID\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "x_window_icon: cannot open the display\n");
    return 1;
  }
  const Window window = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  // Each icon is width, height, then width * height ARGB values, as 32-bit
  // items that Xlib hands over as longs.
  const int status = XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), 0, 1 << 24,
                                        False, XA_CARDINAL, &type, &format, &count, &after, &data);
  int icons = 0;
  if (status == Success && format == 32 && data != nullptr) {
    const unsigned long* values = reinterpret_cast<const unsigned long*>(data);
    for (unsigned long at = 0; at + 2 <= count;) {
      const unsigned long width = values[at], height = values[at + 1];
      if (width == 0 || height == 0 || at + 2 + width * height > count) break;
      std::printf("%lu %lu\n", width, height);
      ++icons;
      at += 2 + width * height;
    }
  }
  if (data != nullptr) XFree(data);
  XCloseDisplay(display);
  return icons > 0 ? 0 : 1;
}
