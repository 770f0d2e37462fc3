#!/usr/bin/env python3
"""Reference values of the random number generator, worked out in single precision.

Written independently of the C++ code from the generator's definition
(Marsaglia and Zaman's RANMAR, all arithmetic in 32-bit floats, seeded from
one integer) and the ranged draw

    v = r * (float(high - low) + 1) + float(low), truncated toward zero and
    kept inside [low, high],

with every product and sum rounded to single precision on its own, as the
game defines them: no fused multiply-add. Each float operation is done in
double precision and then rounded to single; for one +, - or * of two singles
that gives the correctly rounded single result.

Prints the table of tests/app/random_test.cpp (RandomRangeReference):
    python3 tools/ranmar_reference.py
"""
import struct


def f32(x):
    """x rounded to the nearest single-precision float (ties to even)."""
    return struct.unpack("<f", struct.pack("<f", x))[0]


class Ranmar:
    def __init__(self, seed):
        # Fold the seed into [0, 32000] the way seedRandom does.
        if seed < 0:
            seed += 32000 * ((-seed - 1) // 32000 + 1)
        if seed > 32000:
            seed -= 32000 * ((seed - 32001) // 32000 + 1)
        ij, kl = seed, 32000 - seed
        i, j = (ij // 177) % 177 + 2, ij % 177 + 2
        k, l = (kl // 169) % 178 + 1, kl % 169
        self.u = []
        for _ in range(97):
            s, t = f32(0.0), f32(0.5)
            for _ in range(24):
                m = (((i * j) % 179) * k) % 179
                i, j, k = j, k, m
                l = (53 * l + 1) % 169
                if (l * m) % 64 >= 32:
                    s = f32(s + t)
                t = f32(t * 0.5)
            self.u.append(s)
        self.corr = f32(362436.0 / 16777216.0)
        self.step = f32(7654321.0 / 16777216.0)
        self.modulus = f32(16777213.0 / 16777216.0)
        self.i97, self.j97 = 96, 32

    def next(self):
        x = f32(self.u[self.i97] - self.u[self.j97])
        if x < 0.0:
            x = f32(x + 1.0)
        self.u[self.i97] = x
        self.i97 = 96 if self.i97 == 0 else self.i97 - 1
        self.j97 = 96 if self.j97 == 0 else self.j97 - 1
        self.corr = f32(self.corr - self.step)
        if self.corr < 0.0:
            self.corr = f32(self.corr + self.modulus)
        x = f32(x - self.corr)
        if x < 0.0:
            x = f32(x + 1.0)
        return x

    def range(self, low, high):
        r = self.next()
        span = f32(f32(float(high - low)) + 1.0)
        v = f32(f32(r * span) + f32(float(low)))
        return min(max(int(v), low), high)  # int() truncates toward zero


# (seed, low, high): ranges wide enough that the product r * span is not
# exact in single precision, with low away from 0 so that fusing the multiply
# with the add changes the sum; and ranges whose ends round to other floats.
CASES = [
    (1, -1000000000, 1000000000),
    (2024, -123456789, 987654321),
    (31999, -2147483647, 2000000000),
    (77, 5, 2147483647),
    (12345, -50000000, 50000003),
    (500, 100000, 33654431),
    (9, 16777217, 16777219),
    (4242, 2147483637, 2147483647),
    (-7, -2147483648, -2147483600),
]
DRAWS = 8


def main():
    for seed, low, high in CASES:
        g = Ranmar(seed)
        values = ", ".join(str(g.range(low, high)) for _ in range(DRAWS))
        print(f"      {{{seed}, {low}, {high}, {{{values}}}}},")


if __name__ == "__main__":
    main()
