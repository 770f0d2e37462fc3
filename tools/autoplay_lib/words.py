"""The shipped word lists, read straight from their files.

A list is a run of records: letters (bytes 0x21 to 0x7F) ended by one
control byte. A control byte k from 1 to 32 keeps the first k characters of
the entry before and appends the record's letters; any other control byte
(0, 0x21 is never one, 0x80 and above read as negative) makes the letters
the whole word. The game's table holds both lists, the common one first,
and a word is at most 8 letters.
"""

import os

MAX_WORD_LETTERS = 8
MAX_PREFIX = 32


def read_word_list(path):
    with open(path, "rb") as f:
        data = f.read()
    words = []
    letters = bytearray()
    previous = ""
    for byte in data:
        if 0x21 <= byte <= 0x7F:
            letters.append(byte)
            continue
        text = letters.decode("ascii")
        if 1 <= byte <= MAX_PREFIX:
            text = previous[:byte] + text
        letters.clear()
        words.append(text)
        previous = text
    return words


class WordLists:
    """The common list (hidden words come only from it), the full list (only
    further words the player may trace), and the prefixes of every word for
    searching the board."""

    def __init__(self, data_dir):
        self.common = read_word_list(os.path.join(data_dir, "english-common.dic"))
        self.full = read_word_list(os.path.join(data_dir, "english-full.dic"))
        self.common_set = set(self.common)
        self.all_words = self.common_set | set(self.full)
        self.prefixes = set()
        for word in self.all_words:
            for end in range(1, len(word)):
                self.prefixes.add(word[:end])

    def is_word(self, text):
        return text in self.all_words

    def could_grow(self, text):
        """Some word of either list begins with text and is longer."""
        return text in self.prefixes
