// txt2dic and dic2txt: word lists between text and the ".dic" format.
#include <cstdio>
#include <string>

#include "formats/dic_writer.h"
#include "game/dictionary.h"
#include "tool.h"

namespace meadowlex::tool {

namespace {

// Strips surrounding spaces, tabs and a carriage return.
std::string trimmed(const std::string& line) {
  // An all-blank line gives an empty string; otherwise the slice from the first to the last
  // non-blank character, so "  cat\r" gives "cat".
  const size_t first = line.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
}

// Splits text into words, one a line; false (with a message) on a line that
// is not 1 to 8 letters a to z. Empty lines are skipped.
bool splitWords(const std::string& path, const Bytes& text, std::vector<std::string>& words) {
  std::string line;
  size_t lineNumber = 0;
  // Runs one step past the end (at == size), so a last line without a line feed is still checked
  // and added.
  for (size_t at = 0; at <= text.size(); ++at) {
    if (at < text.size() && text[at] != '\n') {
      line.push_back(static_cast<char>(text[at]));
      continue;
    }
    // Counted for every line, blank ones included, so the number in a message matches the file's
    // line.
    ++lineNumber;
    const std::string word = trimmed(line);
    line.clear();
    if (word.empty()) continue;
    if (!isDicWord(word)) {
      fail(path + ":" + std::to_string(lineNumber) + ": '" + word + "' is not 1 to 8 letters a to z");
      return false;
    }
    words.push_back(word);
  }
  return true;
}

void warnMissingInitials(const std::string& path, const std::string& missing) {
  if (missing.empty()) return;
  std::fprintf(stderr, "meadowlex-tool: warning: %s: no word begins with '%s'; the game needs every letter\n",
               path.c_str(), missing.c_str());
}

}  // namespace

int runTxtToDic(const Args& args) {
  if (args.size() != 2) return usageError("txt2dic");
  Bytes text, encoded;
  std::vector<std::string> words;
  // The read and the split print their own messages, so only the exit code is returned here.
  if (!readInput(args[0], text) || !splitWords(args[0], text, words)) return kExitFailed;
  if (words.empty()) return fail(args[0] + ": no words");
  if (!encodeWordList(words, encoded)) return fail(args[0] + ": more than 100000 words");
  // The warning comes after a successful encode and does not stop the file from being written.
  warnMissingInitials(args[0], missingInitials(words));
  return writeOutput(args[1], encoded) ? kExitOk : kExitFailed;
}

int runDicToTxt(const Args& args) {
  if (args.size() != 2) return usageError("dic2txt");
  Bytes bytes;
  if (!readInput(args[0], bytes)) return kExitFailed;
  // The bytes are checked first, so parseWordList only ever sees a file that wordListProblem
  // accepts.
  const std::string problem = wordListProblem(bytes);
  if (!problem.empty()) return fail(args[0] + ": not a word list: " + problem);
  parseWordList(bytes.data(), bytes.size(), 0, false);
  std::string text;
  std::vector<std::string> words;
  // The words are read back from the game's dictionary as this parse filled it, in stored order.
  for (int32_t i = 0; i < dictionary().wordCount; ++i) {
    words.emplace_back(wordAt(i));
    text += words.back() + "\n";
  }
  warnMissingInitials(args[0], missingInitials(words));
  // "-" as the output writes the text to standard output instead of a file.
  if (args[1] == "-") {
    std::fwrite(text.data(), 1, text.size(), stdout);
    return kExitOk;
  }
  return writeOutput(args[1], Bytes(text.begin(), text.end())) ? kExitOk : kExitFailed;
}

}  // namespace meadowlex::tool
