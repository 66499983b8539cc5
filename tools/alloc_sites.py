#!/usr/bin/env python3
"""Sums the call stacks a bench printed with SPIREL_BENCH_TRACE_ALLOCS=1 by where they come from.

    SPIREL_BENCH_TRACE_ALLOCS=1 build/release/bench/bench_RaceFrameBench --benchmark_filter=Autoplay \
        --benchmark_min_time=5 2>/tmp/trace.err
    tools/alloc_sites.py /tmp/trace.err [--depth 7] [--top 40] [--only instantiate|bullet|other]

Each stack is put in one group (template instantiation, Bullet's allocator, everything else) and keyed by
its first named frames, so sites that differ only below the key add up.
"""
import argparse
import collections
import re
import subprocess


def demangle(names):
    out = subprocess.run(["c++filt"], input="\n".join(names), capture_output=True, text=True).stdout
    return out.split("\n")


def group(text, stack):
    if "Engine::Instantiate" in text or "TreeBuilder" in text:
        return "instantiate"
    if "libLinearMath" in stack or "btAligned" in text:
        return "bullet"
    return "other"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("trace")
    parser.add_argument("--depth", type=int, default=7)
    parser.add_argument("--top", type=int, default=40)
    parser.add_argument("--only", choices=["instantiate", "bullet", "other"])
    args = parser.parse_args()
    blocks = re.split(r"\n(?=\d+ allocations from:)", open(args.trace).read())
    sites = collections.Counter()
    groups = collections.Counter()
    total = 0
    for block in blocks:
        head = re.match(r"(\d+) allocations from:", block)
        if not head:
            continue
        count = int(head.group(1))
        total += count
        names = [n for n in re.findall(r"\(([^)+]*)\+0x", block) if n]
        frames = demangle(names[:14])
        kind = group(" ".join(frames), block)
        groups[kind] += count
        if args.only is None or args.only == kind:
            key = " <- ".join(f.split("(")[0][:70] for f in frames[: args.depth])
            sites[f"[{kind}] {key}"] += count
    print(f"{total} allocations: " + ", ".join(f"{k} {v} ({100 * v / max(total, 1):.1f} %)" for k, v in groups.most_common()))
    for key, count in sites.most_common(args.top):
        print(f"{count:9d} {100 * count / max(total, 1):5.1f} %  {key}")


if __name__ == "__main__":
    main()
