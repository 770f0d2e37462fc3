// dump-config: a settings file as JSON, read with the engine's own tolerant
// scanner, so the dump shows exactly the names and values the game would get.
#include "dump_support.h"
#include "storage/files.h"
#include "storage/settings.h"
#include "tool.h"

namespace meadowlex::tool {

int runDumpConfig(const Args& args) {
  if (args.size() != 1) return usageError("dump-config");
  const std::string& path = args[0];
  if (path.size() > kMaxEnginePath) return fail(path + ": path longer than " + std::to_string(kMaxEnginePath) + " characters");
  tarsel::clearSettings();
  if (!tarsel::loadSettings(path.c_str(), tarsel::FILE_READ_DATA)) return fail(path + ": cannot read");
  JsonWriter json;
  json.beginObject();
  for (int i = 0; i < tarsel::settingCount(); ++i) {
    const char* name = tarsel::settingNameAt(i);
    const char* value = tarsel::settingValueAt(i);
    if (name != nullptr) json.string(value != nullptr ? value : "", name);
  }
  json.end();
  tarsel::clearSettings();
  return printJson(json.text());
}

}  // namespace meadowlex::tool
