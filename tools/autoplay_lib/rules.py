"""The word game's rules as plain functions: the level table, the board
shapes, points, the clock's bonus and speed, skipped levels and their
bonus, what the word list reveals, and the checks of a freshly generated
level. Everything here works on numbers and on the `state` snapshot; it
never talks to the game."""

import struct

BOARD = 5
MAX_CLOCK = 165
INTRO_CLOCK_FILL = 3  # units a frame of the intro adds to the clock
BONUS_CLOCK_LIMIT = 140
BONUS_DIVISOR = 7
POINTS_PER_LETTER = 10
EXTRA_WORD_STEP = 20
MAX_SELECTION = 8
MIN_HIDDEN_LENGTH = 3
FIRST_LETTER_BUDGET = 2
DISTINGUISH_BONUS = 20
LEVELS_PER_DIFFICULTY = 7
DIFFICULTIES = {"easy": 1, "medium": 2, "hard": 3}

# (last level of the run, W hidden words aimed for, F showing their first letter)
LEVEL_RANGES = [
    (1, 3, 3), (4, 4, 4), (8, 4, 3), (10, 5, 5), (14, 5, 4), (18, 5, 3), (21, 6, 5), (26, 6, 4),
    (31, 6, 3), (34, 7, 6), (39, 7, 5), (41, 7, 4), (44, 7, 3), (45, 7, 2), (48, 8, 6), (53, 8, 5),
    (54, 8, 4), (55, 8, 3), (56, 8, 2), (57, 9, 7), (58, 9, 6), (59, 9, 5), (62, 9, 4), (63, 9, 3),
]

SHAPES = [
    (("..#..", ".###.", ".###.", "..#..", "....."), 4),
    ((".###.", ".###.", ".###.", ".....", "....."), 4),
    (("..#..", ".###.", ".###.", ".###.", "....."), 5),
    ((".###.", "#####", ".###.", ".....", "....."), 5),
    (("..#..", ".###.", "#####", ".###.", "....."), 6),
    (("..#..", ".###.", "#####", ".###.", "..#.."), 6),
    (("..#..", ".###.", "#####", ".###.", ".#.#."), 6),
    (("..#..", ".###.", "#####", ".###.", ".###."), 7),
    ((".###.", ".###.", ".###.", ".###.", ".###."), 7),
    ((".###.", ".###.", "#####", ".###.", ".###."), 7),
    (("..###", "..###", "#####", "###..", "###.."), 6),
    ((".###.", ".###.", "#####", "#####", ".###."), 8),
    ((".###.", "#####", "#####", "#####", ".###."), 8),
]

# Clock units at which a finished level skips 1, 2 or 3 levels, and the
# bonus factor of each.
SKIP_FROM = (96, 116, 136)
SKIP_FACTORS = (1.0, 2.2, 3.4)
SKIP_MESSAGES = ("Skip a Level!", "Skip 2 Levels!", "Skip 3 Levels!")


def tdiv(a, b):
    """Integer division truncating towards zero, as the game divides."""
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b >= 0) else -q


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def start_level(difficulty):
    return LEVELS_PER_DIFFICULTY * difficulty - LEVELS_PER_DIFFICULTY


def level_words(level):
    row = min(level, 63)
    for last, words, first_letters in LEVEL_RANGES:
        if row <= last:
            return words, first_letters
    raise AssertionError("the level table ends at 63")


def shape_of(level):
    return min(12, level // 4)


def has_flower(shape, x, y):
    return SHAPES[shape][0][y][x] == "#"


def shape_extent(shape):
    """(rows, columns, first column) of a shape, as the board set-up counts them."""
    cells = [(x, y) for y in range(BOARD) for x in range(BOARD) if has_flower(shape, x, y)]
    rows = max(y for _, y in cells) + 1
    first = min(x for x, _ in cells)
    columns = max(x for x, _ in cells) + 1 - first
    return rows, columns, first


def clock_step(level, difficulty, count):
    units = 23 - (level // 10 + 2 * difficulty - 2)
    return max(1, min(32767, tdiv(units * count * 1000, 180)))


def time_bonus(clock):
    return (BONUS_CLOCK_LIMIT - clock) // BONUS_DIVISOR if clock < BONUS_CLOCK_LIMIT else 0


def skipped_levels(clock):
    return sum(1 for first in SKIP_FROM if clock >= first)


def skip_bonus(level, skipped):
    if skipped == 0:
        return 0
    words = level_words(level + skipped)[0]
    points = int(f32(f32((words + 2) * 50) * f32(SKIP_FACTORS[skipped - 1])))
    return points // 50 * 50


def hidden_word_points(length):
    return POINTS_PER_LETTER * length


def extra_word_points(length, nth_this_level):
    return POINTS_PER_LETTER * length + EXTRA_WORD_STEP * nth_this_level


def credit_step(pending):
    """Points one frame moves from pending into the score."""
    credit = tdiv(pending, 10)
    return credit if credit != 0 else pending


def is_candidate(word, hints, text):
    """The selection text could still be word, judged by its length and the
    letters the list reveals."""
    if len(word) < len(text):
        return False
    return all(not (0 <= h < len(text)) or word[h] == text[h] for h in hints)


def adjacent(a, b):
    return a != b and abs(a[0] - b[0]) <= 1 and abs(a[1] - b[1]) <= 1


def hints_drawn(length):
    return 2 + (length > 4) + (length > 5)


def hidden_hint_pattern(lengths, level, difficulty):
    """Which hints the hiding step clears: a set of (slot, hint index). Hint 3
    of every word goes first, then hint 2, then hint 1, slot by slot."""
    drawn = sum(hints_drawn(n) for n in lengths)
    hide = min(drawn - int(f32(len(lengths) * 1.5)), level // max(1, 8 - difficulty))
    cleared = set()
    for index in (3, 2, 1):
        for slot, length in enumerate(lengths):
            if hide <= 0:
                return cleared
            if hints_drawn(length) > index:
                cleared.add((slot, index))
                hide -= 1
    return cleared
