// meadowlex-art: paints the game's four image packs and the desktop icons
// (DIR/icons/meadowlex-N.png) into a folder, and on request the review
// pictures (contact sheet and sample screens).
//
//   meadowlex-art --out DIR [--review DIR]
//
// The output depends on nothing but this program, cairo and the DejaVu font
// file: no clock, no random seed from the system.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "formats/tpk_writer.h"
#include "icon.h"
#include "review.h"
#include "sheets.h"

namespace {

using meadowlex::art::Sheet;

bool writePack(const std::string& folder, const char* name, const Sheet& sheet) {
  if (sheet.width == 0) return false;
  const std::string path = folder + "/" + name;
  meadowlex::TpkOptions options;  // compressed 24-bit
  if (!meadowlex::writeTpk(path, static_cast<uint16_t>(sheet.width), static_cast<uint16_t>(sheet.height), sheet.rgb,
                           options)) {
    std::fprintf(stderr, "meadowlex-art: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

int usage() {
  std::fprintf(stderr, "usage: meadowlex-art --out DIR [--review DIR]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out, review;
  for (int i = 1; i < argc; ++i) {
    if (i + 1 < argc && std::strcmp(argv[i], "--out") == 0) out = argv[++i];
    else if (i + 1 < argc && std::strcmp(argv[i], "--review") == 0) review = argv[++i];
    else return usage();
  }
  if (out.empty()) return usage();
  const Sheet graphics = meadowlex::art::paintGraphicsSheet();
  const Sheet logo = meadowlex::art::paintLogoSheet();
  const Sheet font = meadowlex::art::paintFontSheet();
  const Sheet desktop = meadowlex::art::paintDesktopSheet();
  const bool written = writePack(out, "graphics-pda.tpk", graphics) && writePack(out, "logo-pda.tpk", logo) &&
                       writePack(out, "font-pda.tpk", font) && writePack(out, "desktop-pda.tpk", desktop);
  if (!written) return 1;
  std::error_code code;
  std::filesystem::create_directories(out + "/icons", code);
  if (!meadowlex::art::writeIcons(out + "/icons")) {
    std::fprintf(stderr, "meadowlex-art: cannot write the icons to %s/icons\n", out.c_str());
    return 1;
  }
  if (!review.empty() && !meadowlex::art::writeReview({graphics, logo, font, desktop}, review)) {
    std::fprintf(stderr, "meadowlex-art: cannot write the review pictures to %s\n", review.c_str());
    return 1;
  }
  return 0;
}
