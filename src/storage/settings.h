// Settings store and its XML file.
//
// A table of 1000 named settings in order of first definition. Names compare
// without ASCII case; an entry takes the letter case of its latest setSetting.
// Each name and value is its own heap copy.
//
// File format: an XML declaration, a root element <TarselXML>, then one line
// "\t<name>value</name>" per setting. Values are escaped on write ("&" as
// "&amp;", "<" as "&lt;"; control bytes and bytes from 0x80 up, which the
// reader turns into spaces anyway, are written as spaces) so the file stays
// well-formed and a value holding "<" survives; names are written as they are.
// A value's written form is cut to the 255 bytes the reader keeps.
//
// The reader is a tolerant scanner, not an XML parser: the text of every tag
// becomes a name and the text up to the next '<' its value (trimmed; empty
// values are not stored). So closing tags need not match, nested elements are
// flattened, attribute text is part of the name, and a later duplicate
// replaces an earlier one. Control bytes and bytes from 0x80 up read as spaces.
// Names and values are cut at 255 bytes. "&lt;", "&gt;" and "&amp;" in values
// are decoded; any other '&' stays as it is, so files written without escaping
// still load (a plain value that literally held "&lt;" reads back as "<").
#pragma once

#include <cstdint>

namespace tarsel {

constexpr int kMaxSettings = 1000;
constexpr int kSettingTextSize = 256;  // scanner buffers, terminator included

// Stores a copy of name and value; false for null texts or a full table.
bool setSetting(const char* name, const char* value);
// setSetting with the number written as "%d".
bool setSettingInt(const char* name, int32_t number);
// The value, or null when there is no such setting.
const char* getSetting(const char* name);
// parseInt of the value, or 0 when there is no such setting.
int32_t getSettingInt(const char* name);
// True when the setting exists and its value equals text ignoring case.
bool settingEquals(const char* name, const char* text);
// Number of settings in the table.
int settingCount();
// Name of setting index (0 .. count-1), or null.
const char* settingNameAt(int index);
// Value of setting index (0 .. count-1), or null.
const char* settingValueAt(int index);
// Frees every setting, last first, and empties the table.
void clearSettings();
// Replaces the file whole with the table as XML (whole_file.h); false when
// the new file cannot be put in place completely (the old one is then unchanged).
bool saveSettings(const char* fileName, uint8_t mode);
// Reads a settings file, adding or replacing settings; false when the file
// cannot be opened (the table is then unchanged).
bool loadSettings(const char* fileName, uint8_t mode);

}  // namespace tarsel
