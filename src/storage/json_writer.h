// A small JSON writer, shared by the `state` script command and the format
// tool's dumps: objects and arrays with automatic commas, strings escaped so
// that any byte gives valid JSON (control bytes and bytes from 0x80 up become
// \u00XX, the code point of the same number). Two layouts: indented by two
// spaces per level, or compact on one line. A finished document ends with a
// line feed. Ending more containers than were begun does nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarsel {

class JsonWriter {
 public:
  enum class Layout { Indented, Compact };

  explicit JsonWriter(Layout layout = Layout::Indented) : layout_(layout) {}

  // Starts an object or array, as a value or (with key) as a member.
  void beginObject(const char* key = nullptr);
  void beginArray(const char* key = nullptr);
  // Ends the innermost open object or array.
  void end();
  // One value, as an array item or (with key) an object member.
  void string(const std::string& text, const char* key = nullptr);
  void number(int64_t value, const char* key = nullptr);
  void boolean(bool value, const char* key = nullptr);
  void null(const char* key = nullptr);
  // The document so far, ending with a line feed once complete.
  const std::string& text() const { return out_; }

 private:
  struct Open {
    char closer;  // '}' or ']'
    bool hasItems;
  };
  void item(const char* key);
  void open(const char* key, char opener, char closer);

  Layout layout_;
  std::string out_;
  std::vector<Open> open_;  // the containers not yet ended, innermost last
};

// text as a quoted JSON string.
std::string jsonQuote(const std::string& text);

}  // namespace tarsel
