// Settings store and its XML file.
#include "storage/settings.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "storage/files.h"
#include "storage/text.h"
#include "storage/whole_file.h"

namespace tarsel {

// --- constants ---

namespace {

constexpr int32_t kReadChunk = 32;
constexpr char kRootName[] = "TarselXML";

// --- types ---

struct SettingEntry {
  char* name = nullptr;
  char* value = nullptr;
  bool used = false;
};

// The scanner's state between chunks of the file.
struct SettingsScanner {
  bool inTag = false;
  bool inValue = false;
  char tag[kSettingTextSize] = {};
  char value[kSettingTextSize] = {};
  int tagLength = 0;
  int valueLength = 0;
};

// --- module state ---

struct SettingsTable {
  SettingEntry entries[kMaxSettings];
  int count = 0;  // entries 0 .. count-1 are in use, in order of first definition
  ~SettingsTable();
};

SettingsTable settings;

// --- internal helpers ---

// A heap copy of text, or null when it cannot be made.
char* copyOnHeap(const char* text) {
  size_t length = std::strlen(text);
  char* copy = new (std::nothrow) char[length + 1];
  if (copy != nullptr) std::memcpy(copy, text, length + 1);
  return copy;
}

void replaceOwned(char*& slot, const char* text) {
  delete[] slot;
  slot = copyOnHeap(text);
}

void releaseEntry(SettingEntry& entry) {
  delete[] entry.name;
  delete[] entry.value;
  entry = SettingEntry{};
}

SettingEntry* findEntry(const char* name) {
  if (name == nullptr) return nullptr;
  for (int i = 0; i < settings.count; ++i) {
    SettingEntry& entry = settings.entries[i];
    if (entry.used && entry.name != nullptr && equalText(entry.name, name, false)) return &entry;
  }
  return nullptr;
}

// Appends ch to a scanner text of capacity kSettingTextSize; bytes beyond
// the capacity are dropped (the text is cut).
void appendByte(char* text, int& length, char ch) {
  if (length < kSettingTextSize - 1) text[length++] = ch;
}

// Decodes "&lt;", "&gt;" and "&amp;" in place; other '&' stay as they are.
void decodeEntities(char* text) {
  static const struct { const char* entity; char ch; } kEntities[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}};
  char* out = text;
  for (const char* in = text; *in != '\0';) {
    bool decoded = false;
    for (const auto& e : kEntities) {
      size_t n = std::strlen(e.entity);
      if (std::strncmp(in, e.entity, n) == 0) {
        *out++ = e.ch;
        in += n;
        decoded = true;
        break;
      }
    }
    if (!decoded) *out++ = *in++;
  }
  *out = '\0';
}

// '<' begins a tag: the pending value (if any) becomes a setting.
void beginTag(SettingsScanner& s) {
  if (s.inValue) {
    s.value[s.valueLength] = '\0';
    trimText(s.value);
    decodeEntities(s.value);
    if (s.value[0] != '\0') setSetting(s.tag, s.value);
    s.inValue = false;
  }
  s.inTag = true;
  s.tagLength = 0;
}

// '>' ends a tag: its text is the name of the value that follows.
void endTag(SettingsScanner& s) {
  s.tag[s.tagLength] = '\0';
  trimText(s.tag);
  s.inTag = false;
  s.inValue = true;
  s.valueLength = 0;
}

void scanByte(SettingsScanner& s, uint8_t byte) {
  char ch = (byte < 0x20 || byte >= 0x80) ? ' ' : static_cast<char>(byte);
  if (s.inTag) {
    if (ch == '>') {
      endTag(s);
    } else {
      appendByte(s.tag, s.tagLength, ch);
    }
  } else if (ch == '<') {
    beginTag(s);
  } else if (s.inValue) {
    appendByte(s.value, s.valueLength, ch);
  }
}

// Writes value escaped: '&' and '<' as entities, and bytes the reader would
// turn into spaces as spaces, so the document stays well-formed. The written
// form is cut (at a whole character or entity) to what the reader keeps.
bool writeEscaped(FileHandle file, const char* value) {
  char escaped[kSettingTextSize];
  size_t length = 0;
  for (const char* p = value; *p != '\0'; ++p) {
    uint8_t byte = static_cast<uint8_t>(*p);
    char plain[2] = {(byte < 0x20 || byte >= 0x80) ? ' ' : *p, '\0'};
    const char* piece = byte == '&' ? "&amp;" : byte == '<' ? "&lt;" : plain;
    size_t n = std::strlen(piece);
    if (length + n >= sizeof escaped) break;
    std::memcpy(escaped + length, piece, n);
    length += n;
  }
  escaped[length] = '\0';
  return writeText(file, "%s", escaped);
}

bool writeEntry(FileHandle file, const SettingEntry& entry) {
  const char* name = entry.name != nullptr ? entry.name : "";
  const char* value = entry.value != nullptr ? entry.value : "";
  return writeText(file, "\t<%s>", name) && writeEscaped(file, value) && writeText(file, "</%s>\n", name);
}

SettingsTable::~SettingsTable() {
  for (SettingEntry& entry : entries) releaseEntry(entry);
}

}  // namespace

// --- operations ---

bool setSetting(const char* name, const char* value) {
  if (name == nullptr || value == nullptr) return false;
  SettingEntry* entry = findEntry(name);
  if (entry == nullptr) {
    if (settings.count >= kMaxSettings) return false;
    entry = &settings.entries[settings.count++];
    entry->used = true;
  }
  replaceOwned(entry->name, name);
  replaceOwned(entry->value, value);
  return true;
}

bool setSettingInt(const char* name, int32_t number) {
  char text[12];
  intToText(text, number);
  return setSetting(name, text);
}

const char* getSetting(const char* name) {
  SettingEntry* entry = findEntry(name);
  return entry == nullptr ? nullptr : entry->value;
}

int32_t getSettingInt(const char* name) {
  const char* value = getSetting(name);
  return value == nullptr ? 0 : parseInt(value);
}

bool settingEquals(const char* name, const char* text) {
  const char* value = getSetting(name);
  return value != nullptr && text != nullptr && equalText(value, text, false);
}

int settingCount() { return settings.count; }

const char* settingNameAt(int index) {
  return index >= 0 && index < settings.count ? settings.entries[index].name : nullptr;
}

const char* settingValueAt(int index) {
  return index >= 0 && index < settings.count ? settings.entries[index].value : nullptr;
}

void clearSettings() {
  for (int i = settings.count - 1; i >= 0; --i) releaseEntry(settings.entries[i]);
  settings.count = 0;
}

// The old file is replaced only by a complete new one.
bool saveSettings(const char* fileName, uint8_t mode) {
  WholeFileSave save;
  if (!beginWholeFileSave(save, fileName, mode, SAVE_PLAIN)) return false;
  FileHandle file = save.file;
  bool written = writeText(file, "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n") && writeText(file, "<%s>\n", kRootName);
  for (int i = 0; written && i < settings.count; ++i) {
    if (settings.entries[i].used) written = writeEntry(file, settings.entries[i]);
  }
  written = written && writeText(file, "</%s>\n", kRootName);
  if (!written) {
    abortWholeFileSave(save);
    return false;
  }
  return commitWholeFileSave(save);
}

bool loadSettings(const char* fileName, uint8_t mode) {
  FileHandle file = openFile(fileName, mode);
  if (file == nullptr) return false;
  SettingsScanner scanner;
  uint8_t chunk[kReadChunk];
  int32_t got;
  while ((got = readBytes(file, chunk, kReadChunk)) > 0) {
    for (int32_t i = 0; i < got; ++i) scanByte(scanner, chunk[i]);
  }
  closeFile(file);
  return true;
}

}  // namespace tarsel
