// A small JSON writer for the dump commands: objects and arrays with
// automatic commas and two-space indentation, strings escaped so that any
// byte (control bytes, bytes from 0x80 up) gives valid JSON.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace meadowlex::tool {

class JsonWriter {
 public:
  // Starts an object or array, as a value or (with key) as a member.
  void beginObject(const char* key = nullptr);
  void beginArray(const char* key = nullptr);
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
    char closer;     // '}' or ']'
    bool hasItems;
  };
  void item(const char* key);
  void open(const char* key, char opener, char closer);
  std::string out_;
  std::vector<Open> open_;  // the containers not yet ended, innermost last
};

// text as a quoted JSON string.
std::string jsonQuote(const std::string& text);

}  // namespace meadowlex::tool
