// Feeds arbitrary bytes to the settings scanner, then checks that saving the
// table and loading it back gives the same names in the same order, and the
// same values wherever a value's escaped form fits the reader's 255 bytes.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_file.h"
#include "storage/files.h"
#include "storage/settings.h"

using namespace tarsel;

namespace {

struct Entry {
  std::string name;
  std::string value;
};

std::vector<Entry> snapshot() {
  std::vector<Entry> entries;
  for (int i = 0; i < settingCount(); ++i) {
    const char* name = settingNameAt(i);
    const char* value = settingValueAt(i);
    entries.push_back({name ? name : "", value ? value : ""});
  }
  return entries;
}

size_t escapedLength(const std::string& value) {
  size_t length = 0;
  for (char ch : value) length += ch == '&' ? 5 : ch == '<' ? 4 : 1;
  return length;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  meadowlex_fuzz::useScratchFolder("settings");
  if (!meadowlex_fuzz::writeInput("fuzz-settings.xml", data, size)) return 0;
  clearSettings();
  if (!loadSettings("fuzz-settings.xml", FILE_READ_DATA)) std::abort();
  std::vector<Entry> loaded = snapshot();
  if (!saveSettings("fuzz-settings-out.xml", FILE_WRITE)) std::abort();
  clearSettings();
  if (!loadSettings("fuzz-settings-out.xml", FILE_READ_DATA)) std::abort();
  std::vector<Entry> reloaded = snapshot();
  if (reloaded.size() != loaded.size()) std::abort();
  for (size_t i = 0; i < loaded.size(); ++i) {
    if (reloaded[i].name != loaded[i].name) std::abort();
    bool cut = escapedLength(loaded[i].value) >= kSettingTextSize;
    if (!cut && reloaded[i].value != loaded[i].value) std::abort();
  }
  clearSettings();
  return 0;
}
