"""What the player reads off a snapshot's board: where to tap a cell, where
the word bar is free of flowers, and which words can be traced."""

from . import rules

WORD_BAR_POINTS = ((120, 256), (60, 256), (180, 256), (120, 300))
# A flower's touch region is 26 x 32 pixels around its tap point.
REGION_HALF_WIDTH = 13
REGION_HALF_HEIGHT = 16
SCORE_BAR_POINT = (120, 10)


def cells_by_position(state):
    return {(c["x"], c["y"]): c for c in state["cells"]}


def tap_point(state, cell):
    return cells_by_position(state)[tuple(cell)]["tap"]


def word_bar_point(state):
    """A point on the word bar (below y = 234) that no flower covers."""
    regions = [c["tap"] for c in state["cells"] if c["tap"]]
    for x, y in WORD_BAR_POINTS:
        if all(abs(x - tx) > REGION_HALF_WIDTH or abs(y - ty) > REGION_HALF_HEIGHT for tx, ty in regions):
            return x, y
    return WORD_BAR_POINTS[-1]


def tappable_letters(state):
    """Cells that carry a letter and take taps now."""
    return {(c["x"], c["y"]): c["letter"] for c in state["cells"] if c["letter"] and c["tap"] and c["uses"] > 0}


def neighbours(cell):
    x, y = cell
    for dy in (-1, 0, 1):
        for dx in (-1, 0, 1):
            if (dx or dy) and 0 <= x + dx < rules.BOARD and 0 <= y + dy < rules.BOARD:
                yield x + dx, y + dy


def traceable_words(state, lists, longest=6, limit=200):
    """Words of either list that can be traced over the tappable letters
    now, as {text: path}; the first path found for each text."""
    letters = tappable_letters(state)
    found = {}

    def walk(path, text):
        if len(found) >= limit:
            return
        if len(text) >= rules.MIN_HIDDEN_LENGTH and lists.is_word(text) and text not in found:
            found[text] = list(path)
        if len(text) >= longest or not lists.could_grow(text):
            return
        for cell in neighbours(path[-1]):
            if cell in letters and cell not in path:
                walk(path + [cell], text + letters[cell])

    for cell in sorted(letters):
        walk([cell], letters[cell])
    return found


def non_word_path(state, lists, rng, length):
    """A chain of tappable neighbouring cells that spells no word, or None."""
    letters = tappable_letters(state)
    starts = sorted(letters)
    rng.shuffle(starts)
    for start in starts:
        path = [start]
        while len(path) < length:
            options = [c for c in neighbours(path[-1]) if c in letters and c not in path]
            if not options:
                break
            path.append(rng.choice(sorted(options)))
        text = "".join(letters[c] for c in path)
        if len(path) == length and not lists.is_word(text):
            return path
    return None


def long_chain(state, length):
    """A chain of up to length tappable neighbouring cells (the longest the
    board allows, first found), spelling anything."""
    letters = tappable_letters(state)
    best = []
    budget = [20000]  # chains tried; a board without a long chain is not searched through

    def walk(path):
        nonlocal best
        budget[0] -= 1
        if len(path) > len(best):
            best = list(path)
        if len(best) >= length or budget[0] <= 0:
            return
        for cell in neighbours(path[-1]):
            if cell in letters and cell not in path:
                walk(path + [cell])
                if len(best) >= length or budget[0] <= 0:
                    return

    for start in sorted(letters):
        walk([start])
        if len(best) >= length:
            break
    return best


def other_path(state, text, path):
    """Another chain of tappable cells spelling text, or None."""
    letters = tappable_letters(state)
    path = [tuple(p) for p in path]

    def walk(chain):
        if len(chain) == len(text):
            return chain if chain != path else None
        for cell in neighbours(chain[-1]):
            if letters.get(cell) == text[len(chain)] and cell not in chain:
                found = walk(chain + [cell])
                if found:
                    return found
        return None

    for start in sorted(c for c, letter in letters.items() if letter == text[0]):
        found = walk([start])
        if found:
            return found
    return None


def far_cell(state, cell):
    """A tappable cell that is no neighbour of cell, or None."""
    for other in sorted(tappable_letters(state)):
        if other != cell and not rules.adjacent(other, cell):
            return other
    return None
