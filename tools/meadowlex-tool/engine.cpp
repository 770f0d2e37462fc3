// The engine set-up shared by the commands.
#include "app/application.h"
#include "gfx/image.h"
#include "storage/files.h"
#include "tool.h"

namespace meadowlex::tool {

namespace {

// The pack loader needs one slot; a few spare ones cost nothing.
constexpr uint32_t kToolImageSlots = 4;

}  // namespace

void startEngine() {
  // With an empty program folder and save directory the file layer uses
  // names exactly as given: relative to the working folder, or absolute.
  tarsel::setProgramDirectory("");
  tarsel::setSaveDirectory("");
  tarsel::setImageSlotCount(kToolImageSlots);
  tarsel::allocateImageTable();
}

}  // namespace meadowlex::tool
