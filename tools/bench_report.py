#!/usr/bin/env python3
"""Reads Google Benchmark JSON files (one per suite) and prints each figure beside its budget.

Usage: bench_report.py RESULT.json... [--autoplay-summary FILE] [--long-track FILE] [--note "figure=text"]...
                       [--markdown] [--strict]

Each row: figure, measured, budget, verdict. Where two sides of a comparison ran in the same suite
(the platform and a bare Bullet world, instanced and separate draws) the row shows both and their
ratio. A figure whose benchmark did not run reads "not run" rather than passing.
"""

import argparse
import json
import re
import sys

UNIT_TO_US = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}
FRAME_60FPS_US = 1e6 / 60.0


def load(paths):
    runs = {}
    for path in paths:
        try:
            with open(path) as f:
                data = json.load(f)
        except (OSError, ValueError) as e:
            print(f"warning: cannot read {path}: {e}", file=sys.stderr)
            continue
        for b in data.get("benchmarks", []):
            if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
                continue
            # With repetitions the median aggregate stands for the benchmark.
            name = b.get("run_name", b["name"]).split("/")[0]
            if b.get("run_type") == "aggregate" or name not in runs:
                runs[name] = b
    return runs


def time_us(b):
    return b["real_time"] * UNIT_TO_US[b.get("time_unit", "ns")]


def fmt_small(v):
    """A rate that may be tiny but not zero: never shown as a plain 0.000."""
    return "0" if v == 0 else f"{v:.3f}" if v >= 0.001 else f"{v:.1e}"


def fmt_us(us):
    if us >= 1e3:
        return f"{us / 1e3:.2f} ms"
    return f"{us:.1f} µs"


class Report:
    def __init__(self, runs):
        self.runs = runs
        self.rows = []

    def row(self, figure, measured, budget, verdict):
        self.rows.append((figure, measured, budget, verdict))

    def get(self, name):
        return self.runs.get(name)

    def counter(self, name, key):
        b = self.get(name)
        return None if b is None or key not in b else float(b[key])

    def at_most(self, figure, value, budget, shown, budget_shown):
        if value is None:
            self.row(figure, "not run", budget_shown, "—")
        else:
            self.row(figure, shown(value), budget_shown, "ok" if value <= budget else "OVER")

    def info(self, figure, shown):
        self.row(figure, shown, "—", "info")

    def first(self, *names):
        for name in names:
            if self.get(name):
                return name
        return None


def build(report, notes):
    r = report

    # Platform physics against bare Bullet on the same bodies.
    platform, bare = r.get("PlatformStep"), r.get("BareBulletStep")
    if platform and bare:
        ratio = time_us(platform) / time_us(bare)
        r.row("physics step: platform / bare Bullet (60 rings, 300 stairs)",
              f"{fmt_us(time_us(platform))} / {fmt_us(time_us(bare))} = {ratio:.2f}×", "≤ 1.5×",
              "ok" if ratio <= 1.5 else "OVER")
    else:
        r.row("physics step: platform / bare Bullet", "not run", "≤ 1.5×", "—")
    r.at_most("physics step: heap allocations per step (platform)", r.counter("PlatformStep", "allocs/step"),
              0, lambda v: f"{v:.2f}", "0")

    # The race frame: the game with the autopilot's finger (its look at the screen timed with the frame),
    # and the two-bot test race.
    budgets = {"RaceFrameAutoplay": (60, 150), "RaceFrame": (250, None)}
    for name in ("RaceFrameAutoplay", "RaceFrame"):
        b = r.get(name)
        if b is None:
            continue
        scene = b.get("label", name)
        median = r.counter(name, "median_us")
        median_budget, p99_budget = budgets[name]
        r.at_most(f"race frame, headless, median ({scene})", median, median_budget,
                  lambda v: f"{fmt_us(v)} ({100 * v / FRAME_60FPS_US:.2f} % of 16.67 ms)",
                  f"≤ {median_budget} µs ({100 * median_budget / FRAME_60FPS_US:.2f} %)")
        if p99_budget is not None:
            r.at_most(f"  99th percentile ({scene})", r.counter(name, "p99_us"), p99_budget, fmt_us, f"≤ {p99_budget} µs")
        r.info(f"  mean / 90th / 99th percentile / slowest ({scene})",
               f"{fmt_us(time_us(b))} / {fmt_us(r.counter(name, 'p90_us'))} / {fmt_us(r.counter(name, 'p99_us') or 0)}"
               f" / {fmt_us(r.counter(name, 'max_us') or 0)}")
        r.info(f"  race frames in one 16.67 ms frame of 60 fps ({scene})", f"{FRAME_60FPS_US / median:.0f}")
        r.at_most(f"  heap allocations per frame, races after the first ({scene})", r.counter(name, "allocs/frame"),
                  0, lambda v: f"{fmt_small(v)} (in {fmt_small(r.counter(name, 'alloc_frames_pct'))} % of frames, "
                               f"most {r.counter(name, 'max_allocs_in_frame'):.0f})", "0")
        for kind, what in (("running", "frames that only run the race"),
                           ("building", "frames that build objects from a template"),
                           ("ending", "the frame that ends the race")):
            per = r.counter(name, f"allocs/{kind}_frame")
            if per is None:
                continue
            r.info(f"    in {what} ({scene})",
                   f"{fmt_small(per)} per frame (allocating in {fmt_small(r.counter(name, f'{kind}_alloc_frames_pct'))} "
                   f"% of them; {fmt_small(r.counter(name, f'{kind}_frames_pct'))} % of frames)")
        growth = r.counter(name, "ending_heap_growth_bytes")
        if growth is not None and r.counter(name, "ending_frames_pct"):
            r.at_most(f"  heap growth in the frame that ends the race, most in one ({scene})", growth, 0,
                      lambda v: f"{v:.0f} B", "0 B")
        platform, bullet = r.counter(name, "physics_step_us"), r.counter(name, "bullet_step_us")
        if platform and bullet:
            ratio = platform / bullet
            r.row(f"  physics step in the race: platform / Bullet's own step inside it ({scene})",
                  f"{fmt_us(platform)} / {fmt_us(bullet)} = {ratio:.2f}×", "≤ 1.25×", "ok" if ratio <= 1.25 else "OVER")
    if not r.get("RaceFrame") and not r.get("RaceFrameAutoplay"):
        r.row("race frame, headless, median", "not run", "≤ 0.25 ms (2 %)", "—")

    # Level generation, bot plans, boot.
    level = r.first("LevelGeneration12")
    level_parts = r.counter("LevelGeneration12", "parts")
    r.at_most(f"level generation, {int(level_parts) if level_parts else 12} parts", time_us(r.get(level)) if level else None,
              5000, fmt_us, "≤ 5 ms")
    r.at_most("bot plan: casts and queries per candidate step (worst plan)",
              r.counter("BotPlanPerLanding", "max_queries/candidate"), 5, lambda v: f"{v:.2f}", "≤ 5")
    # (6 - 2) / 0.2 with the shipped settings: the candidates between the shortest and longest step.
    r.at_most("bot plan: candidate steps in the longest search", r.counter("BotPlanPerLanding", "max_candidates/plan"),
              20, lambda v: f"{v:.0f}", "≤ 20")
    if r.get("BotPlanPerLanding"):
        r.info("bot plan per landing: time, queries, candidates (mean)",
               f"{fmt_us(time_us(r.get('BotPlanPerLanding')))}, "
               f"{r.counter('BotPlanPerLanding', 'queries/plan'):.1f}, "
               f"{r.counter('BotPlanPerLanding', 'candidates/plan'):.1f}")
    r.at_most("boot to main menu, headless", time_us(r.get("BootToMainMenu")) if r.get("BootToMainMenu") else None,
              200e3, fmt_us, "≤ 200 ms")

    # The sound mixer: one 1/60 s frame of ten streams.
    for name in ("MixTenStreamsAtMixRate", "MixTenStreamsResampled"):
        b = r.get(name)
        label = (b or {}).get("label", name)
        r.at_most(f"sound mixer, ten streams, one 1/60 s frame ({label})", time_us(b) if b else None, 500,
                  lambda v: f"{fmt_us(v)} ({100 * v / FRAME_60FPS_US:.2f} % of 16.67 ms)", "≤ 0.5 ms (3 %)")

    # The renderer: instanced against separate draws where both ran.
    render = [name for name in r.runs if "Render" in name]
    instanced = [n for n in render if re.search(r"instanced", n, re.I) and not re.search(r"non|separate", n, re.I)]
    separate = [n for n in render if re.search(r"noninstanced|non_instanced|separate", n, re.I)]
    frame = instanced[0] if instanced else (render[0] if render else None)
    if frame:
        median_ms = r.counter(frame, "median_ms")
        value = median_ms * 1e3 if median_ms is not None else time_us(r.get(frame))
        r.at_most(f"windowed frame 540×960, software GL, median ({frame})", value, 16.7e3, fmt_us, "≤ 16.7 ms")
        if separate:
            other = r.counter(separate[0], "median_ms")
            other_us = other * 1e3 if other is not None else time_us(r.get(separate[0]))
            r.info("rings instanced / separate draws", f"{fmt_us(value)} / {fmt_us(other_us)} = {value / other_us:.2f}×")
        else:
            calls = r.counter(frame, "draw_calls")
            instances = r.counter(frame, "instances")
            shown = f"{calls:.0f} draw calls for {instances:.0f} instances" if calls is not None else "instanced only"
            r.info("rings instanced vs separate draws", f"{shown}; the render suite has no separate-draw variant")
    else:
        r.row("windowed frame 540×960, software GL, median", "not run", "≤ 16.7 ms", "—")
    for name in render:
        if name != frame and name not in separate:
            median_ms = r.counter(name, "median_ms")
            shown = fmt_us(median_ms * 1e3) + " median" if median_ms is not None else fmt_us(time_us(r.get(name)))
            r.info(f"render: {name}", shown)

    # The Spirel's own rings, for reference.
    for name, label in (("LayoutAndLaying31", "31 rings laid"), ("LayoutLayingAndPhysicsStep31", "31 rings laid + physics step")):
        if r.get(name):
            r.info(f"spirel: {label}", f"{fmt_us(time_us(r.get(name)))}, {r.counter(name, 'allocs/step'):.2f} allocs/step")

    if r.get("RespawnRings31"):
        r.info("spirel: a respawn's 31 rings destroyed, instantiated and laid",
               f"{fmt_us(time_us(r.get('RespawnRings31')))}, {r.counter('RespawnRings31', 'allocs/respawn'):.0f} allocs")

    for note in notes:
        figure, _, text = note.partition("=")
        r.info(figure, text)


def long_track(report, path):
    """The autopilot's race frame on a 48-part track against the same frame on the shipped 12 parts."""
    figure = "race frame median, 48 parts / 12 parts (Game, autopilot)"
    short = report.counter("RaceFrameAutoplay", "median_us")
    long = None
    if path:
        runs = load([path])
        b = runs.get("RaceFrameAutoplay")
        long = float(b["median_us"]) if b and "median_us" in b else None
    if short is None or long is None:
        report.row(figure, "not run", "≤ 1.5×", "—")
        return
    ratio = long / short
    report.row(figure, f"{fmt_us(long)} / {fmt_us(short)} = {ratio:.2f}×", "≤ 1.5×", "ok" if ratio <= 1.5 else "OVER")


def autoplay(report, path):
    """The autopilot's races: simulated seconds per wall-clock second, from its summary line."""
    figure = "simulation speed, autoplay races from stored level 19 (sim s per wall s)"
    budget = 400
    if not path:
        report.row(figure, "not run: spirel has no --autoplay", f"≥ {budget}×", "—")
        return
    try:
        with open(path) as f:
            summary = json.loads(f.read().strip().splitlines()[-1])
        speed = summary["simulated_per_wall_second"]
        report.row(f"{figure}, {summary['races']} races",
                   f"{speed:.1f}× ({summary['simulated_seconds']:.1f} s in "
                   f"{summary['wall_seconds']:.2f} s, {summary['wins']} won, stuck: {str(summary['stuck']).lower()})",
                   f"≥ {budget}×", "ok" if speed >= budget and not summary["stuck"] else "OVER")
    except (OSError, ValueError, KeyError, IndexError) as e:
        report.row(figure, f"no summary line ({e.__class__.__name__})", f"≥ {budget}×", "—")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("results", nargs="*")
    parser.add_argument("--note", action="append", default=[], help="extra row, 'figure=measured'")
    parser.add_argument("--autoplay-summary", help="the summary line of spirel --headless --autoplay --races N")
    parser.add_argument("--long-track", help="RaceFrameBench JSON of the autopilot's race on a 48-part track")
    parser.add_argument("--markdown", action="store_true", help="a Markdown table")
    parser.add_argument("--strict", action="store_true", help="exit 1 when a figure is over its budget")
    args = parser.parse_args()
    report = Report(load(args.results))
    build(report, args.note)
    long_track(report, args.long_track)
    autoplay(report, args.autoplay_summary)
    header = ("figure", "measured", "budget", "verdict")
    if args.markdown:
        print("| " + " | ".join(header) + " |")
        print("|---|---|---|---|")
        for row in report.rows:
            print("| " + " | ".join(row) + " |")
    else:
        widths = [max(len(str(row[i])) for row in [header] + report.rows) for i in range(4)]
        for row in [header] + report.rows:
            print("  ".join(str(cell).ljust(widths[i]) for i, cell in enumerate(row)).rstrip())
    return 1 if args.strict and any(row[3] == "OVER" for row in report.rows) else 0


if __name__ == "__main__":
    sys.exit(main())
