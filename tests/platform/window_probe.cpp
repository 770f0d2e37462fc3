// A small program that runs the application core on the SDL2 host with
// test hooks: it opens the 240 x 320 screen, prints the window size and every
// stylus press and release in logical coordinates, and ends when the window
// is closed. The real-window test drives it under Xvfb.
#include <cstdio>

#include "app/application.h"
#include "app/game_hooks.h"
#include "app/input.h"
#include "app/lifecycle.h"
#include "audio/sound.h"
#include "gfx/display.h"
#include "gfx/font.h"
#include "gfx/image.h"
#include "platform/sdl/sdl_host.h"

namespace {

tarsel::SdlHost* probeHost = nullptr;

bool probeExit() {
  std::printf("exit hook\n");
  return true;
}

void probeConfigure() {
  tarsel::setScreenMode(240, 320, 16, tarsel::DISPLAY_WINDOWED);
  tarsel::setFrameRate(40);
  tarsel::setAppNames("WindowProbe", "WindowProbe");
  tarsel::setImageSlotCount(16);
  tarsel::setFontCount(0);
  tarsel::configureSound(0, 16, 22050);
}

bool probeLoadAssets() {
  int width = 0, height = 0;
  probeHost->windowSize(width, height);
  std::printf("window %d %d\n", width, height);
  return true;
}

void probeFrame() {
  for (tarsel::InputEvent e = tarsel::nextPointerEvent(); e.kind != tarsel::EVENT_NONE; e = tarsel::nextPointerEvent())
    std::printf("%s %d %d %d\n", e.kind == tarsel::EVENT_PRESS ? "press" : "release", e.code, e.x, e.y);
  tarsel::present();
}

}  // namespace

int main() {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  tarsel::SdlHostOptions options;
  options.scale = 2;
  tarsel::SdlHost host(options);
  probeHost = &host;
  tarsel::setHost(&host);
  tarsel::installGameHooks({probeConfigure, probeLoadAssets, probeFrame, probeExit});
  int code = tarsel::runApplication();
  tarsel::setHost(nullptr);
  std::printf("exit code %d\n", code);
  return code;
}
