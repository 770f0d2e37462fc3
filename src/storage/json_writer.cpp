// The JSON writer.
#include "storage/json_writer.h"

#include <cstdio>

namespace tarsel {

std::string jsonQuote(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// Puts a comma before every item of a container except the first, then, in the indented layout, a
// line feed and two spaces per open container; at top level neither is written.
void JsonWriter::item(const char* key) {
  const bool indented = layout_ == Layout::Indented;
  if (!open_.empty()) {
    if (open_.back().hasItems) out_ += ',';
    open_.back().hasItems = true;
    if (indented) {
      out_ += '\n';
      out_.append(2 * open_.size(), ' ');
    }
  }
  if (key != nullptr) out_ += jsonQuote(key) + (indented ? ": " : ":");
}

// item runs first, so the comma and the key come before the opening bracket.
void JsonWriter::open(const char* key, char opener, char closer) {
  item(key);
  out_ += opener;
  open_.push_back({closer, false});
}

void JsonWriter::beginObject(const char* key) { open(key, '{', '}'); }

void JsonWriter::beginArray(const char* key) { open(key, '[', ']'); }

void JsonWriter::end() {
  if (open_.empty()) return;
  const Open closing = open_.back();
  open_.pop_back();
  // A container that got no items gets no line break, so it closes as {} or [].
  if (closing.hasItems && layout_ == Layout::Indented) {
    out_ += '\n';
    out_.append(2 * open_.size(), ' ');
  }
  out_ += closing.closer;
  if (open_.empty()) out_ += '\n';
}

void JsonWriter::string(const std::string& text, const char* key) {
  item(key);
  out_ += jsonQuote(text);
}

void JsonWriter::number(int64_t value, const char* key) {
  item(key);
  out_ += std::to_string(value);
}

void JsonWriter::boolean(bool value, const char* key) {
  item(key);
  out_ += value ? "true" : "false";
}

void JsonWriter::null(const char* key) {
  item(key);
  out_ += "null";
}

}  // namespace tarsel
