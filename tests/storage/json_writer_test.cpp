// The JSON writer: both layouts of one document, escapes of every kind of
// byte, and ends that do not match a beginning.
#include "storage/json_writer.h"

#include <gtest/gtest.h>

#include <string>

using namespace tarsel;

namespace {

// Builds one document holding every kind of value plus an empty array and an empty object; a key,
// when given, is the last argument, and each end closes the innermost open container.
void writeSample(JsonWriter& json) {
  json.beginObject();
  json.string("meadow", "name");
  json.beginArray("cells");
  json.number(-3);
  json.beginArray();
  json.end();
  json.beginObject();
  json.boolean(true, "on");
  json.null("none");
  json.end();
  json.end();
  json.beginObject("empty");
  json.end();
  json.end();
}

TEST(JsonWriter, IndentedAndCompactLayoutsOfOneDocument) {
  JsonWriter indented;
  writeSample(indented);
  // The indented layout puts each member on its own line, two spaces per level, with ": " after a
  // key; empty containers stay as [] and {}. Both layouts end with one newline.
  EXPECT_EQ(indented.text(),
            "{\n"
            "  \"name\": \"meadow\",\n"
            "  \"cells\": [\n"
            "    -3,\n"
            "    [],\n"
            "    {\n"
            "      \"on\": true,\n"
            "      \"none\": null\n"
            "    }\n"
            "  ],\n"
            "  \"empty\": {}\n"
            "}\n");
  JsonWriter compact(JsonWriter::Layout::Compact);
  writeSample(compact);
  EXPECT_EQ(compact.text(), "{\"name\":\"meadow\",\"cells\":[-3,[],{\"on\":true,\"none\":null}],\"empty\":{}}\n");
  // The compact text holds only that one final newline.
  compact.end();  // nothing left open: no change
  EXPECT_EQ(compact.text().back(), '\n');
  EXPECT_EQ(compact.text().find('\n'), compact.text().size() - 1);
}

TEST(JsonWriter, EveryByteGivesValidJson) {
  struct Case {
    std::string text, quoted;
  };
  const Case cases[] = {
      {"", "\"\""},
      {"plain text", "\"plain text\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {std::string("\x00\x01\n\x1f", 4), "\"\\u0000\\u0001\\u000a\\u001f\""},
      {"\x7f\x80\xe9\xff", "\"\\u007f\\u0080\\u00e9\\u00ff\""},
      {"/<>~", "\"/<>~\""},
  };
  for (const Case& c : cases) EXPECT_EQ(jsonQuote(c.text), c.quoted) << c.quoted;
  JsonWriter json(JsonWriter::Layout::Compact);
  json.beginObject();
  // Keys are escaped in the same way as values.
  json.string("\xe9", "k\"ey");
  json.end();
  EXPECT_EQ(json.text(), "{\"k\\\"ey\":\"\\u00e9\"}\n");
}

}  // namespace
