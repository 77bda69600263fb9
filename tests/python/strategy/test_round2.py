"""The module's two-place rounding against the interpreter's round(x, 2) on
millions of doubles: cent values, values a few ulps around half cents,
exact ties, the arithmetic of real sessions, huge and tiny magnitudes."""
import array
import math
import os
import random
import struct
import subprocess

import pytest

ORACLE = os.path.join(os.environ.get("MORANDEL_BUILD_DIR", "build"),
                      "tests", "cpp", "round2_oracle")


def rounded_by_module(values):
    data = array.array("d", values).tobytes()
    output = subprocess.run([ORACLE], input=data, capture_output=True, check=True).stdout
    return array.array("d", output)


def near_half_cents(rng, count):
    for _ in range(count):
        half = (rng.randrange(-10**9, 10**9) + 0.5) / 100
        yield half
        for steps in (1, 2, 3):
            yield math.nextafter(half, math.inf) if steps == 1 else half + steps * math.ulp(half)
            yield half - steps * math.ulp(half)


def session_arithmetic(rng, count):
    for _ in range(count):
        base_unit = rng.choice([0.01, 0.1, 0.125, 0.2, 0.3, 2.5, 7.77, rng.random()])
        stake = round(2 ** rng.randrange(12) * 8 * base_unit, 2)
        balance = round(rng.uniform(0, 10**5), 2)
        yield balance - stake
        yield balance + 9 * round(stake / 8, 2)
        yield balance + 18 * round(stake / 8, 2)
        yield balance + 6 * round(2 * stake / 8, 2)
        yield stake / 6


def value_families():
    rng = random.Random(2026)
    yield "cents", [rng.randrange(-10**12, 10**12) / 100 for _ in range(400_000)]
    yield "near half cents", list(near_half_cents(rng, 100_000))
    yield "exact ties", ([k / 8 for k in range(-200_000, 200_000)]
                         + [k / 200 for k in range(200_000)])
    yield "session arithmetic", list(session_arithmetic(rng, 100_000))
    yield "any bits", [struct.unpack("d", struct.pack("Q", rng.getrandbits(64)))[0]
                       for _ in range(300_000)]
    yield "magnitudes", [rng.uniform(1, 10) * 10.0 ** rng.randrange(-330, 309)
                         for _ in range(300_000)]
    yield "specials", [0.0, -0.0, math.inf, -math.inf, 5e-324, -5e-324, 1.7976931348623157e308,
                       2.0 ** 52 + 0.5, 2.0 ** 53, 0.005, 0.015, 0.025, 1.005, 2.675]


@pytest.mark.parametrize("family, values", list(value_families()))
def test_round2_is_the_interpreters_round(family, values):
    got = rounded_by_module(values)
    mismatches = [(x, y, round(x, 2)) for x, y in zip(values, got)
                  if struct.pack("d", y) != struct.pack("d", round(x, 2))]
    assert not mismatches[:5], family
    assert len(got) == len(values)


def test_nan_rounds_to_nan():
    assert math.isnan(rounded_by_module([math.nan])[0])
