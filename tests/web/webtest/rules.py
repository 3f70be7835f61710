# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
"""The drill's rules as a page's test reads them off the page's texts, written again from what
the drill promises rather than taken from the program, so that a test can hold the page to
them."""

import re

LEAST_LARGEST, MOST_LARGEST = 10, 1000
DIVISORS = range(3, 11)
LEAST_QUOTIENT = 2
FIELD_LENGTH = 4  # in UTF-16 units, as the toolkit counts a field's characters

MESSAGES = ("Zkus napsat celé, nejméně dvojciferné číslo.",
            "Moc to nepřeháněj, stačí počítat maximálně do tisíce.")

_PROBLEM = re.compile(r"(\d+) : (\d+) = ")
# Two blanks before the errors after a start, three once an answer has been judged.
_SCORE = re.compile(r"Počet příkladů: (\d+)( {2,3})Počet chyb: (\d+) ")


def number(text):
    """The whole number TEXT reads as (blanks first, a sign, then digits to its very end, within
    32 bits), or None."""
    found = re.fullmatch(r" *([+-]?)([0-9]+)", text)
    if not found:
        return None
    value = int(found[2]) * (-1 if found[1] == "-" else 1)
    return value if -2 ** 31 <= value < 2 ** 31 else None


def blank(text):
    """TEXT is blanks or control characters only, and not empty: leaving the entry so is no
    answer and no fault."""
    return bool(text) and all(byte <= 0x20 for byte in text.encode())


def entry_passes(text):
    """The entry may be left holding TEXT without a message."""
    value = number(text)
    return blank(text) or (value is not None and LEAST_LARGEST <= value <= MOST_LARGEST)


def problem(text):
    """The problem TEXT shows as (dividend, divisor), or None where it is no problem's text."""
    found = _PROBLEM.fullmatch(text)
    return (int(found[1]), int(found[2])) if found else None


def broken_rule(dividend, divisor, largest):
    """The rule the problem DIVIDEND : DIVISOR dealt under LARGEST breaks, or None."""
    if divisor not in DIVISORS:
        return "divisor 3 to 10"
    if dividend % divisor:
        return "dividend = divisor x quotient"
    if dividend // divisor < LEAST_QUOTIENT:
        return "quotient at least 2"
    if dividend > largest:
        return f"dividend at most the largest dividend set ({largest})"
    return None


def score(text):
    """The score line TEXT as (problems, errors, judged), judged telling the line after an answer
    from the line after a start; None where it is no score line."""
    found = _SCORE.fullmatch(text)
    return (int(found[1]), int(found[3]), len(found[2]) == 3) if found else None


def length(text):
    return len(text.encode("utf-16-le")) // 2
