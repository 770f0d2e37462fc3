"""Checks a level right after its generation against the rules that build
it: the board shape, the hidden words and their paths, the letters on the
board, what the word list reveals of each word, the words' order and the
clock speed. Each check returns a list of problems (empty when the level
keeps every rule)."""

from . import rules


def cell_map(state):
    return {(c["x"], c["y"]): c for c in state["cells"]}


def word_lengths(words):
    return [len(w["text"]) for w in words]


def check_shape(state, level):
    problems = []
    shape = rules.shape_of(level)
    mask, longest = rules.SHAPES[shape]
    cells = cell_map(state)
    for (x, y), cell in cells.items():
        if cell["flower"] != rules.has_flower(shape, x, y):
            problems.append("cell (%d, %d) %s a flower; shape %d says otherwise"
                            % (x, y, "has" if cell["flower"] else "lacks", shape))
    rows, columns, first = rules.shape_extent(shape)
    seen = (state["maxWordLength"], state["boardRows"], state["boardColumns"], state["boardFirstColumn"])
    if seen != (longest, rows, columns, first):
        problems.append("shape %d: longest word, rows, columns, first column %s, expected %s"
                        % (shape, seen, (longest, rows, columns, first)))
    return problems


def check_paths(state, words, lists):
    problems = []
    cells = cell_map(state)
    uses = {}
    texts = [w["text"] for w in words]
    if len(set(texts)) != len(texts):
        problems.append("a hidden word twice: %s" % texts)
    for w in words:
        text, path = w["text"], [tuple(p) for p in w["path"]]
        if text not in lists.common_set:
            problems.append("hidden word %r is not in the common list" % text)
        if not rules.MIN_HIDDEN_LENGTH <= len(text) <= state["maxWordLength"]:
            problems.append("hidden word %r has %d letters; the board takes %d to %d"
                            % (text, len(text), rules.MIN_HIDDEN_LENGTH, state["maxWordLength"]))
        if len(set(path)) != len(path) or any(not rules.adjacent(a, b) for a, b in zip(path, path[1:])):
            problems.append("the path of %r is no chain of neighbouring cells: %s" % (text, path))
        for i, cell in enumerate(path):
            uses[cell] = uses.get(cell, 0) + 1
            if cells[cell]["letter"] != text[i] or not cells[cell]["flower"]:
                problems.append("letter %d of %r should stand at %s, which holds %r"
                                % (i, text, cell, cells[cell]["letter"]))
    for cell, c in cells.items():
        if c["uses"] != uses.get(cell, 0):
            problems.append("cell %s is used by %d hidden words but counts %d" % (cell, uses.get(cell, 0), c["uses"]))
    return problems


def check_values(words):
    """Every kept word is worth 2 per letter (5 less when it ends in "es")
    plus 20 for its distinguishing letter, and the list runs from the most
    valuable down."""
    problems = []
    for w in words:
        text = w["text"]
        expected = 2 * len(text) - (5 if text.endswith("es") else 0) + rules.DISTINGUISH_BONUS
        if w["value"] != expected:
            problems.append("%r is worth %d, expected %d" % (text, w["value"], expected))
    values = [w["value"] for w in words]
    if values != sorted(values, reverse=True):
        problems.append("the hidden words are not ordered by value: %s" % values)
    return problems


def check_redundancy(state, words, level):
    """Words whose every letter is shared are dropped while more than the
    level's aim remain."""
    aim = rules.level_words(level)[0]
    if len(words) <= aim:
        return []
    cells = cell_map(state)
    return ["%r shares every letter although %d words outnumber the aim of %d" % (w["text"], len(words), aim)
            for w in words if all(cells[tuple(p)]["uses"] >= 2 for p in w["path"])]


def check_distinguishing(words):
    """Hint 0 shows a letter at a place where no other word of the same
    length has that letter; the first letter serves at most two words."""
    problems = []
    first_letter = 0
    for k, w in enumerate(words):
        text, position = w["text"], w["hints"][0]
        if not 0 <= position < len(text):
            problems.append("%r has no distinguishing letter (hint 0 = %d)" % (text, position))
            continue
        first_letter += position == 0
        for m, other in enumerate(words):
            if m != k and len(other["text"]) == len(text) and other["text"][position] == text[position]:
                problems.append("%r and %r share letter %d, which should tell %r apart"
                                % (text, other["text"], position, text))
    if first_letter > rules.FIRST_LETTER_BUDGET:
        problems.append("%d words are told apart by their first letter (at most %d)"
                        % (first_letter, rules.FIRST_LETTER_BUDGET))
    return problems


def check_revealed(words, level, difficulty):
    """Hints 1 to 3: the first letter for the first words that do not show it
    yet (up to F in all), other letters drawn from 1 to length - 1, all
    different; then the hiding of the later levels, hint 3 first."""
    problems = []
    first_letters = rules.level_words(level)[1]
    lengths = word_lengths(words)
    cleared = rules.hidden_hint_pattern(lengths, level, difficulty)
    showing_first = sum(1 for w in words if w["hints"][0] == 0)
    for k, w in enumerate(words):
        text, hints = w["text"], w["hints"]
        wants_first = showing_first < first_letters and hints[0] != 0
        if wants_first:
            showing_first += 1
        for index in (1, 2, 3):
            drawn = rules.hints_drawn(len(text)) > index
            expected_set = drawn and (k, index) not in cleared
            if (hints[index] >= 0) != expected_set:
                problems.append("%r: hint %d is %d, but it should be %s"
                                % (text, index, hints[index], "shown" if expected_set else "none"))
                continue
            if not expected_set:
                continue
            if index == 1 and wants_first:
                if hints[1] != 0:
                    problems.append("%r should show its first letter (hint 1 = %d)" % (text, hints[1]))
            elif not 1 <= hints[index] < len(text):
                problems.append("%r: hint %d = %d lies outside 1 to %d" % (text, index, hints[index], len(text) - 1))
        shown = [h for h in hints if h >= 0]
        if len(set(shown)) != len(shown):
            problems.append("%r reveals a letter twice: hints %s" % (text, hints))
    return problems


def check_generated_level(state, level, difficulty, lists):
    """Everything a level must hold when it starts."""
    words = state["hiddenWords"]
    problems = []
    if not words:
        problems.append("the level has no hidden word")
    if state["hiddenTotal"] != len(words) or state["hiddenRemaining"] != len(words):
        problems.append("hiddenTotal %d and hiddenRemaining %d, with %d words listed"
                        % (state["hiddenTotal"], state["hiddenRemaining"], len(words)))
    if any(w["state"] != 0 for w in words):
        problems.append("a new level's word is not hidden: %s" % [(w["text"], w["state"]) for w in words])
    if state["extraWordsThisLevel"] != 0:
        problems.append("extraWordsThisLevel is %d at the start of a level" % state["extraWordsThisLevel"])
    expected_step = rules.clock_step(level, difficulty, len(words))
    if state["clockStep"] != expected_step:
        problems.append("clockStep %d ms, expected %d for level %d, difficulty %d, %d words"
                        % (state["clockStep"], expected_step, level, difficulty, len(words)))
    problems += check_shape(state, level)
    problems += check_paths(state, words, lists)
    problems += check_values(words)
    problems += check_redundancy(state, words, level)
    problems += check_distinguishing(words)
    problems += check_revealed(words, level, difficulty)
    return problems
