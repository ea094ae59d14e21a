#!/usr/bin/env python3
"""Knuth's estimator of the size of the search tree for one length n.

    bench/estimate_tree.py P Q N_UNKNOWNS [--type 1|2] [--parity 0|1|2]
                           [--min N] [--max M] [--probes K] [--seed S]

Each probe walks from the root to a leaf, taking at every level one child at
random among the values that the level bounds of the search leave (above
1/r and x[c-1], at least N; below the classic bound k/r, or the first window
for different unknowns; with M, at most M and leaving at least the least sum
of the k - 1 values after it). The product of the numbers of children met is
an unbiased estimate of the number of nodes at each depth; the mean over the
probes is printed per level, with its standard error. Level n - 2 counts the
pair nodes (x[n-2] fixed), each of which then solves 1/x + 1/y = a/b. With M
the cuts by the prime powers of b are taken too (each has an admissible
multiple in [x[c], M], which bounds x[c] from above, and at most k of them
exceed sqrt(M)), with b factored by trial division (its primes are at most
M), and the pair nodes that pass them are counted apart ("live").
"""
import argparse
import math
import random
from fractions import Fraction


def admissible_up(v, parity):
    if parity and (v % 2 == 1) != (parity == 1):
        v += 1
    return v


def admissible_down(v, parity):
    if parity and (v % 2 == 1) != (parity == 1):
        v -= 1
    return v


def factor_small(value):
    """The prime powers of value by trial division (value's primes small)."""
    out = {}
    d = 2
    while d * d <= value:
        while value % d == 0:
            out[d] = out.get(d, 0) + 1
            value //= d
        d += 1 if d == 2 else 2
    if value > 1:
        out[value] = out.get(value, 0) + 1
    return out


def exponent_in(value, prime):
    e = 0
    while value % prime == 0:
        value //= prime
        e += 1
    return e


def child_factors(b_factors, x, new_b):
    """The prime powers of new_b = b*x/g, from those of b and of x."""
    primes = set(b_factors) | set(factor_small(x))
    out = {}
    for prime in primes:
        e = exponent_in(new_b, prime)
        if e:
            out[prime] = e
    return out


def prime_power_ceiling(factors, k, low, args):
    """The least largest admissible multiple up to M of the prime powers of b,
    or None when one has none in [low, M] or more than k exceed sqrt(M)."""
    ceiling = args.max
    above = 0
    for prime, e in factors.items():
        if prime == 2 and args.parity == 1:
            return None
        power = prime ** e
        if power * power > args.max:
            above += 1
        m = power * 2 if args.parity == 2 and prime != 2 else power
        t = args.max // m
        if args.parity == 1 and t % 2 == 0:
            t -= 1
        if t <= 0 or t * m < low:
            return None
        ceiling = min(ceiling, t * m)
    return ceiling if above <= k else None


def window(v, k, step):
    return sum(Fraction(1, v + i * step) for i in range(k))


def least_sum(k, args, step):
    if args.type == 1:
        return Fraction(k, args.max)
    return sum(Fraction(1, args.max - i * step) for i in range(k))


def children(r, k, prev, args, step, factors):
    """The range [low, high] of the next unknown, k unknowns left."""
    low = max(r.denominator // r.numerator + 1, args.min)
    low = max(low, prev + (step if args.type == 2 and prev else 0))
    if args.max:
        rest = r - least_sum(k - 1, args, step)
        if rest <= 0:
            return None
        low = max(low, math.ceil(1 / rest))
    low = admissible_up(low, args.parity)
    high = (k * r.denominator) // r.numerator
    if args.type == 2:
        # The first window start v with S(v) <= r lies within k steps below k/r.
        lo_v = max(low, high - (k - 1) * step - step)
        lo_v = admissible_up(lo_v, args.parity)
        while lo_v > low and window(lo_v, k, step) <= r:
            lo_v = max(low, lo_v - k * step)
        hi_v = admissible_down(high + step, args.parity)
        while hi_v - lo_v > step:
            mid = admissible_down((lo_v + hi_v) // 2, args.parity)
            if mid <= lo_v:
                break
            if window(mid, k, step) <= r:
                hi_v = mid
            else:
                lo_v = mid
        high = hi_v
    if args.max:
        high = min(high, args.max - ((k - 1) * step if args.type == 2 else 0))
    if factors is not None:
        ceiling = prime_power_ceiling(factors, k, low, args)
        if ceiling is None:
            return None
        high = min(high, ceiling)
    high = admissible_down(high, args.parity)
    return (low, high) if high >= low else None


def probe(args, n, step, rng, totals, squares):
    r = Fraction(args.p, args.q)
    factors = factor_small(r.denominator) if args.max else None
    prev = 0
    weight = 1
    for level in range(n - 2):  # levels 0 .. n-3 choose x[1] .. x[n-2]
        k = n - level
        span = children(r, k, prev, args, step, factors)
        if span is None:
            return
        count = (span[1] - span[0]) // step + 1
        weight *= count
        totals[level] += weight
        squares[level] += weight * weight
        x = span[0] + step * rng.randrange(count)
        r -= Fraction(1, x)
        prev = x
        if r <= 0:
            return
        if factors is not None:
            factors = child_factors(factors, x, r.denominator)
    # The sampled pair node is live when its b passes the cuts by M.
    if factors is None or prime_power_ceiling(factors, 2, prev + (step if args.type == 2 else 0), args):
        totals[n - 2] += weight
        squares[n - 2] += weight * weight


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("p", type=int)
    parser.add_argument("q", type=int)
    parser.add_argument("n", type=int)
    parser.add_argument("--type", type=int, default=2)
    parser.add_argument("--parity", type=int, default=0)
    parser.add_argument("--min", type=int, default=1)
    parser.add_argument("--max", type=int, default=0)
    parser.add_argument("--probes", type=int, default=2000)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    step = 2 if args.parity else 1
    args.min = admissible_up(max(args.min, 1), args.parity)
    if args.max:
        args.max = admissible_down(args.max, args.parity)
    rng = random.Random(args.seed)
    totals = [0] * (args.n - 1)
    squares = [0] * (args.n - 1)
    for _ in range(args.probes):
        probe(args, args.n, step, rng, totals, squares)
    for level in range(args.n - 1):
        mean = totals[level] / args.probes
        var = max(squares[level] / args.probes - mean * mean, 0)
        error = math.sqrt(var / args.probes)
        if level == args.n - 2:
            print(f"live pair nodes: {mean:.3g} (standard error {error:.2g})")
            continue
        what = "pair nodes" if level == args.n - 3 else "frames"
        print(f"x{level + 1} fixed: {mean:.3g} {what} (standard error {error:.2g})")


if __name__ == "__main__":
    main()
