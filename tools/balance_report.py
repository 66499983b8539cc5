#!/usr/bin/env python3
"""Plays the balance grid and writes the report (run through tools/balance.sh).

Every race is a fresh `spirel --headless --autoplay` process on a fresh data directory, started at the
stored level the grid asks for. What is measured comes only from what the game writes: the race's JSON
line on standard output and the "break" lines of its events journal.
"""
import argparse
import concurrent.futures
import json
import math
import os
import shutil
import statistics
import subprocess
import sys
import time

SKILLS = [0.0, 0.5, 0.75, 1.0]
QUICK_LEVELS = [1, 3, 5, 10, 20, 30]
FULL_LEVELS = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 15, 20, 25, 30, 40]
RACE_TIMEOUT = 400


def warn(text):
    print("warning: " + text, file=sys.stderr)


def read_journal(path):
    """The break lines of one events journal; a torn or unparsable line is skipped with a warning."""
    breaks = []
    if not os.path.exists(path):
        return breaks
    with open(path, encoding="utf-8", errors="replace") as journal:
        for number, line in enumerate(journal, 1):
            line = line.strip()
            if not line:
                continue
            try:
                entry = json.loads(line)
            except json.JSONDecodeError:
                warn("%s:%d: not a JSON line, skipped: %.80s" % (path, number, line))
                continue
            if not isinstance(entry, dict):
                warn("%s:%d: not a JSON object, skipped" % (path, number))
                continue
            if entry.get("event") == "break" and isinstance(entry.get("params"), dict):
                breaks.append(entry["params"])
    return breaks


def race_line(stdout):
    for line in stdout.splitlines():
        line = line.strip()
        if line.startswith("{") and '"result"' in line:
            try:
                return json.loads(line)
            except json.JSONDecodeError:
                warn("unparsable race line skipped: %.80s" % line)
    return None


def play(spirel, content, work, skill, level, seed):
    data = os.path.join(work, "runs", "s%.2f-l%d-%d" % (skill, level, seed))
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    command = [spirel, "--headless", "--autoplay", "--seed", str(seed), "--skill", str(skill),
               "--level", str(level - 1), "--data-dir", data, "--content-dir", content]
    record = {"skill": skill, "level": level, "seed": seed}
    try:
        done = subprocess.run(command, capture_output=True, text=True, timeout=RACE_TIMEOUT)
        record["exit"] = done.returncode
        record["race"] = race_line(done.stdout)
    except subprocess.TimeoutExpired:
        record["exit"] = "timeout"
        record["race"] = None
    except OSError as error:
        record["exit"] = "could not start: %s" % error
        record["race"] = None
    record["breaks"] = read_journal(os.path.join(data, "events.jsonl"))
    shutil.rmtree(data, ignore_errors=True)
    return record


def run_grid(args, levels, seeds):
    os.makedirs(args.work, exist_ok=True)
    # A copy of the game: a rebuild during the run must not swap the binary under the later races.
    spirel = os.path.join(args.work, "spirel")
    shutil.copy2(args.spirel, spirel)
    # And of the content: the game reads it live, and an edit during the run would mix two versions.
    content = os.path.join(args.work, "content")
    shutil.rmtree(content, ignore_errors=True)
    shutil.copytree(args.content, content)
    grid = [(skill, level, 1000 * level + 7 * i + 1) for level in levels for skill in SKILLS for i in range(seeds)]
    out_path = os.path.join(args.work, "races.jsonl")
    started = time.time()
    done = 0
    with open(out_path, "w", encoding="utf-8") as out, \
            concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = [pool.submit(play, os.path.abspath(spirel), os.path.abspath(content), args.work, *cell)
                   for cell in grid]
        for future in concurrent.futures.as_completed(futures):
            record = future.result()
            out.write(json.dumps(record) + "\n")
            out.flush()
            done += 1
            if done % 50 == 0 or done == len(grid):
                print("%d / %d races, %.0f s" % (done, len(grid), time.time() - started), flush=True)
    return time.time() - started


def load_records(path):
    records = []
    with open(path, encoding="utf-8") as source:
        for number, line in enumerate(source, 1):
            try:
                records.append(json.loads(line))
            except json.JSONDecodeError:
                warn("%s:%d: torn record skipped" % (path, number))
    return records


def wilson(wins, n, z=1.96):
    if n == 0:
        return 0.0, 0.0
    p = wins / n
    centre = (p + z * z / (2 * n)) / (1 + z * z / n)
    half = z * math.sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / (1 + z * z / n)
    return max(0.0, centre - half), min(1.0, centre + half)


def quantile(values, q):
    if not values:
        return float("nan")
    ordered = sorted(values)
    position = q * (len(ordered) - 1)
    low = int(math.floor(position))
    high = min(low + 1, len(ordered) - 1)
    return ordered[low] + (ordered[high] - ordered[low]) * (position - low)


def same_platform(race):
    return race["lost"] != "track" and race.get("bot_platform", -1) >= 0 and race.get("platform") == race.get("bot_platform")


def reached_parts(race, breaks, racer):
    """How many of the track's parts the racer reached: all when it crossed the finish, else up to its
    last break (a racer that lies down or loses on the track goes no further)."""
    parts = race.get("parts", [])
    finished = race.get("finish_seconds" if racer == "player" else "bot_finish_seconds", -1) >= 0
    if finished:
        return len(parts)
    own = [b.get("part_index", -1) for b in breaks if b.get("racer") == racer and isinstance(b.get("part_index"), int)]
    own = [i for i in own if i >= 0]
    if racer == "bot" and not race.get("bot_down"):
        # Still under way when the race was decided: it got at least as far as its last break.
        return len(parts) if not own else max(own) + 1
    return max(own) + 1 if own else len(parts)


def fmt(value, digits=1):
    return "–" if value is None or (isinstance(value, float) and math.isnan(value)) else ("%.*f" % (digits, value))


def summarize(records):
    cells = {}
    for record in records:
        race = record.get("race")
        if not race:
            continue
        cells.setdefault((record["skill"], record["level"]), []).append(record)
    return cells


def cell_stats(records):
    races = [r["race"] for r in records]
    n = len(races)
    wins = sum(1 for r in races if r["result"] == "win")
    low, high = wilson(wins, n)
    race_s = [r.get("race_seconds", r["seconds"]) for r in races]
    finished = [r for r in races if r.get("finish_seconds", -1) >= 0]
    bonus_s = [r.get("bonus_seconds", 0.0) for r in finished]
    share = [r["bonus_seconds"] / r["seconds"] for r in finished if r["seconds"] > 0]
    return {
        "n": n, "wins": wins, "rate": wins / n if n else 0.0, "low": low, "high": high,
        "track": sum(1 for r in races if r["lost"] == "track"),
        "finish": sum(1 for r in races if r["lost"] == "finish"),
        "same": sum(1 for r in races if same_platform(r)),
        "race_p10": quantile(race_s, 0.1), "race_med": quantile(race_s, 0.5), "race_p90": quantile(race_s, 0.9),
        "race_min": min(race_s) if race_s else float("nan"),
        "fin_med": quantile([r.get("race_seconds", 0) for r in finished], 0.5),
        "bonus_p10": quantile(bonus_s, 0.1), "bonus_med": quantile(bonus_s, 0.5), "bonus_p90": quantile(bonus_s, 0.9),
        "bonus_share_max": max(share) if share else float("nan"),
        "bonus_share_med": quantile(share, 0.5),
        "x6": sum(1 for r in finished if r.get("multiplier", 0) >= 6),
        "x10": sum(1 for r in finished if r.get("multiplier", 0) >= 10),
        "finished": len(finished),
        "gem_share": quantile([r["gems"] / r["lane_gems"] for r in races if r.get("lane_gems")], 0.5),
        "bot_finish": sum(1 for r in races if r.get("bot_finish_seconds", -1) >= 0),
        "bot_halts": statistics.mean([r.get("bot_halts", 0) for r in races]) if races else 0.0,
        "bot_down": sum(1 for r in races if r.get("bot_down")),
        "bot_breaks": statistics.mean([r.get("bot_breaks", 0) for r in races]) if races else 0.0,
        "parts": statistics.mean([len(r.get("parts", [])) for r in races]) if races else 0.0,
    }


def part_table(records):
    """Breaks and visits per level part and racer."""
    table = {}
    for record in records:
        race = record.get("race")
        if not race:
            continue
        parts = race.get("parts", [])
        for racer in ("player", "bot"):
            reached = reached_parts(race, record["breaks"], racer)
            for index, name in enumerate(parts[:reached]):
                if index == 0:
                    continue
                table.setdefault(name, {"player": [0, 0], "bot": [0, 0]})[racer][1] += 1
        for b in record["breaks"]:
            name = b.get("part")
            racer = b.get("racer")
            if not name or racer not in ("player", "bot") or b.get("part_index", 0) == 0:
                continue
            table.setdefault(name, {"player": [0, 0], "bot": [0, 0]})[racer][0] += 1
    return table


def complexity_of(name, content):
    path = os.path.join(content, "templates", "track", "parts", name + ".json")
    try:
        with open(path, encoding="utf-8") as source:
            template = json.load(source)
        for component in template.get("components", []):
            if component.get("type") == "Game.LevelPart":
                return str(component.get("_complexity", "Easy"))
    except (OSError, json.JSONDecodeError):
        pass
    return "?"


def bonus_threshold(content, index):
    """The bar's threshold for a bonus platform (index into the bonus values; -1 the last)."""
    try:
        with open(os.path.join(content, "templates", "track", "BonusSection.json"), encoding="utf-8") as source:
            for component in json.load(source).get("components", []):
                if component.get("type") == "Game.BonusSection":
                    return float(component["_bonusValues"][index])
    except (OSError, json.JSONDecodeError, KeyError, IndexError, ValueError):
        pass
    return float("nan")


def plot(cells, levels, parts, out_dir):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    figure, axes = plt.subplots(figsize=(8, 4.5))
    for skill in SKILLS:
        xs, ys, lo, hi = [], [], [], []
        for level in levels:
            if (skill, level) in cells:
                s = cell_stats(cells[(skill, level)])
                xs.append(level)
                ys.append(100 * s["rate"])
                lo.append(100 * (s["rate"] - s["low"]))
                hi.append(100 * (s["high"] - s["rate"]))
        axes.errorbar(xs, ys, yerr=[lo, hi], marker="o", capsize=3, label="skill %.2f" % skill)
    axes.axhspan(60, 75, xmax=5.5 / (max(levels) + 1), color="green", alpha=0.08)
    axes.axhspan(35, 50, color="orange", alpha=0.06)
    axes.set_xlabel("level")
    axes.set_ylabel("win rate, % (95 % interval)")
    axes.set_ylim(0, 100)
    axes.legend()
    axes.grid(alpha=0.3)
    figure.tight_layout()
    figure.savefig(os.path.join(out_dir, "balance-win-rate.png"), dpi=90)
    plt.close(figure)

    figure, axes = plt.subplots(figsize=(8, 4.5))
    for skill in SKILLS:
        xs = [level for level in levels if (skill, level) in cells]
        stats = [cell_stats(cells[(skill, level)]) for level in xs]
        axes.plot(xs, [s["race_med"] for s in stats], marker="o", label="race, skill %.2f" % skill)
    xs = [level for level in levels if (0.75, level) in cells]
    stats = [cell_stats(cells[(0.75, level)]) for level in xs]
    axes.fill_between(xs, [s["race_p10"] for s in stats], [s["race_p90"] for s in stats], alpha=0.15,
                      label="race p10–p90, skill 0.75")
    axes.plot(xs, [s["bonus_med"] for s in stats], marker="s", linestyle="--", label="bonus walk, skill 0.75")
    axes.axhline(25, color="grey", linewidth=0.8, linestyle=":")
    axes.axhline(15, color="red", linewidth=0.8, linestyle=":")
    axes.set_xlabel("level")
    axes.set_ylabel("seconds (median)")
    axes.legend(fontsize=8)
    axes.grid(alpha=0.3)
    figure.tight_layout()
    figure.savefig(os.path.join(out_dir, "balance-race-length.png"), dpi=90)
    plt.close(figure)

    names = sorted(parts, key=lambda n: parts[n]["player"][0] / max(1, parts[n]["player"][1]), reverse=True)
    figure, axes = plt.subplots(figsize=(9, 4.5))
    xs = range(len(names))
    axes.bar([x - 0.2 for x in xs], [parts[n]["player"][0] / max(1, parts[n]["player"][1]) for n in names], 0.4,
             label="player")
    axes.bar([x + 0.2 for x in xs], [parts[n]["bot"][0] / max(1, parts[n]["bot"][1]) for n in names], 0.4,
             label="bot")
    axes.set_xticks(list(xs))
    axes.set_xticklabels(names, rotation=60, ha="right", fontsize=8)
    axes.set_ylabel("breaks per part visit")
    axes.legend()
    axes.grid(alpha=0.3, axis="y")
    figure.tight_layout()
    figure.savefig(os.path.join(out_dir, "balance-breaks-per-part.png"), dpi=90)
    plt.close(figure)


def verdict(ok):
    return "met" if ok else "**not met**"


def write_report(args, records, levels, seeds, wall):
    cells = summarize(records)
    failed = [r for r in records if not r.get("race")]
    parts = part_table(records)
    out_dir = os.path.dirname(os.path.abspath(args.out))
    os.makedirs(out_dir, exist_ok=True)
    plot(cells, levels, parts, out_dir)

    def at(skill, level):
        return cell_stats(cells[(skill, level)]) if (skill, level) in cells else None

    lines = []
    w = lines.append
    w("# Balance report")
    w("")
    w("Written by `bash tools/balance.sh%s` from %d autopilot races against the bot (%s mode: skills %s, "
      "levels %s, %d seeds each; every race a fresh process on a fresh data directory, %d side by side, "
      "%.0f s of wall time). Levels are as the screen shows them (stored level + 1). Figures come only "
      "from each race's JSON line and the `break` lines of its events journal."
      % (" --full" if args.mode == "full" else "", len(records) - len(failed), args.mode,
         " / ".join("%g" % s for s in SKILLS), ", ".join(map(str, levels)), seeds, args.jobs, wall))
    if failed:
        w("")
        w("%d races gave no race line (stuck or crashed): %s." % (
            len(failed), ", ".join("skill %g level %d seed %d (exit %s)" % (r["skill"], r["level"], r["seed"], r["exit"])
                                   for r in failed[:10])))
    w("")
    w("![Win rate against level](balance-win-rate.png) ![Race length against level](balance-race-length.png)")
    w("")
    w("![Breaks per part visit](balance-breaks-per-part.png)")
    w("")

    # Targets first: what the game is tuned to.
    w("## Targets")
    w("")
    w("| target | measured | verdict |")
    w("|---|---|---|")
    s = {level: at(0.75, level) for level in levels}
    if s.get(1):
        w("| median race, start to finish line, ≥ 25 s at level 1 (skill 0.75) | %s s | %s |" % (fmt(s[1]["fin_med"]), verdict(s[1]["fin_med"] >= 25)))
    if s.get(20):
        w("| median race 45–60 s at level 20 | %s s | %s |" % (fmt(s[20]["fin_med"]), verdict(45 <= s[20]["fin_med"] <= 60)))
    finished_all = [r["race"] for r in records if r.get("race") and r["race"].get("finish_seconds", -1) >= 0]
    shortest = min((r["race_seconds"] for r in finished_all), default=float("nan"))
    w("| no race under 15 s (start to finish line, every skill and level) | shortest %s s | %s |"
      % (fmt(shortest), verdict(shortest >= 15)))
    shares = [r["bonus_seconds"] / r["seconds"] for r in finished_all if r["seconds"] > 0]
    over = sum(1 for x in shares if x > 0.2)
    w("| bonus walk ≤ 20 %% of a race | median %s %%, largest %s %%, %d of %d races over | %s |"
      % (fmt(100 * quantile(shares, 0.5)), fmt(100 * max(shares, default=float("nan"))), over, len(shares),
         verdict(over == 0)))
    early = [s[l] for l in levels if l <= 5 and s.get(l)]
    if early:
        wins = sum(x["wins"] for x in early)
        n = sum(x["n"] for x in early)
        w("| win rate 60–75 %% at levels 1–5 | %s %% (%s–%s) | %s |" % (
            fmt(100 * wins / n), fmt(100 * wilson(wins, n)[0]), fmt(100 * wilson(wins, n)[1]),
            verdict(0.60 <= wins / n <= 0.75)))
    if s.get(30):
        w("| win rate 35–50 %% at level 30 | %s %% (%s–%s) | %s |" % (
            fmt(100 * s[30]["rate"]), fmt(100 * s[30]["low"]), fmt(100 * s[30]["high"]),
            verdict(0.35 <= s[30]["rate"] <= 0.50)))
    for group, group_levels in (("1–5", [l for l in levels if l <= 5]), ("10", [10]), ("20", [20]), ("30", [30])):
        lows = [at(0.0, l) for l in group_levels if at(0.0, l)]
        highs = [at(1.0, l) for l in group_levels if at(1.0, l)]
        if not lows or not highs:
            continue
        r0 = sum(x["wins"] for x in lows) / sum(x["n"] for x in lows)
        r1 = sum(x["wins"] for x in highs) / sum(x["n"] for x in highs)
        w("| skill 1 wins ≥ 25 points more than skill 0 at level %s | %s vs %s %% (%+.0f) | %s |" % (
            group, fmt(100 * r1), fmt(100 * r0), 100 * (r1 - r0), verdict(r1 - r0 >= 0.25)))
    worst = max(((cell_stats(v)["same"] / cell_stats(v)["n"], k) for k, v in cells.items() if k[0] == 0.75), default=(0, None))
    worst_any = max(((cell_stats(v)["same"] / cell_stats(v)["n"], k) for k, v in cells.items()), default=(0, None))
    w("| ≤ 25 %% of races at any level decided on the same bonus platform (skill 0.75) | worst %s %% (level %s); any skill: %s %% (skill %s, level %s) | %s |" % (
        fmt(100 * worst[0]), worst[1][1] if worst[1] else "–", fmt(100 * worst_any[0]),
        worst_any[1][0] if worst_any[1] else "–", worst_any[1][1] if worst_any[1] else "–", verdict(worst[0] <= 0.25)))
    rated = {n: v["player"][0] / v["player"][1] for n, v in parts.items() if v["player"][1] > 0}
    mean = statistics.mean(rated.values()) if rated else 0.0
    hard = {n: r for n, r in rated.items() if complexity_of(n, args.content) in ("Medium", "Hard")}
    never = [n for n, r in hard.items() if r == 0]
    top = max(hard.items(), key=lambda kv: kv[1], default=(None, 0))
    w("| every Medium/Hard part kills sometimes, none > 3× the mean per visit | %s never; highest %s %.2f per visit = %.1f× the mean %.3f | %s |" % (
        ", ".join(never) if never else "none", top[0], top[1], top[1] / mean if mean else 0, mean,
        verdict(not never and (top[1] <= 3 * mean if mean else True))))
    wall_levels = sorted({r["level"] for r in records if r.get("race") and
                          any("Wall" in str(b.get("hit", "")) for b in r["breaks"])})
    w("| walls from level 3 on | first break on a wall at level %s | %s |" % (
        wall_levels[0] if wall_levels else "–", verdict(bool(wall_levels) and wall_levels[0] <= 3)))
    finished_1 = [r["race"] for r in records if r.get("race") and r["skill"] == 1.0 and r["race"].get("finish_seconds", -1) >= 0]
    all_1 = [r["race"] for r in records if r.get("race") and r["skill"] == 1.0]
    x6 = sum(1 for r in finished_1 if r.get("multiplier", 0) >= 6)
    x10 = sum(1 for r in finished_all if r.get("multiplier", 0) >= 10)
    # The bar fills by the player's gems over a share (0.5 to 0.7, drawn per track) of every gem laid on both
    # lanes; a lane holds half of them. So a lane's every gem fills it to at least 1 / (2 x 0.7).
    x10_at = bonus_threshold(args.content, -1)
    own = [r["gems"] / r["lane_gems"] for r in finished_all if r.get("lane_gems")]
    w("| x10 reachable by a racer who takes nearly every gem on its lane | every gem of a lane fills the bar to ≥ %.2f, "
      "x10 opens at %s (%s %% of a lane's gems at worst); the autopilot took at most %s %% of its lane's gems, "
      "%d races reached x10 | %s |" % (1 / 1.4, fmt(x10_at, 2), fmt(100 * x10_at * 1.4, 0), fmt(100 * max(own, default=0), 0),
                                       x10, verdict(x10_at <= 1 / 1.4)))
    w("| x6 or more in ≥ 10 %% of skill-1 races | %d of %d (%s %%) | %s |" % (
        x6, len(all_1), fmt(100 * x6 / len(all_1)) if all_1 else "–", verdict(bool(all_1) and x6 / len(all_1) >= 0.10)))
    tracks = {}
    for r in records:
        if r.get("race") and r["level"] in (20, 30) and r["skill"] == 0.75:
            tracks.setdefault(r["seed"] % 1000, {})[r["level"]] = tuple(r["race"].get("parts", []))
    same_tracks = sum(1 for t in tracks.values() if len(t) == 2 and t[20] == t[30])
    if tracks:
        w("| levels 20 and 30 differ | parts %s vs %s on average; %d of %d seed pairs identical | %s |" % (
            fmt(s[20]["parts"] if s.get(20) else float("nan")), fmt(s[30]["parts"] if s.get(30) else float("nan")),
            same_tracks, len(tracks), verdict(same_tracks == 0)))
    w("")

    w("## Per skill and level")
    w("")
    w("Win rate with its 95 % Wilson interval; losses on the track (a zone's respawns used up) and at the "
      "finish (behind the bot when the bonus walk ended); finishes decided with both racers on the same "
      "bonus platform (the middle-point comparison); seconds p10 / median / p90 from the start to the "
      "player's finish line (or its loss on the track) and for the bonus walk apart; the player's bonus "
      "multiplier (x6+ / x10 among finishes) and median share of its lane's gems taken; the bot's finishes, "
      "its halts to wait for the player (mean per race) and lie-downs (zone used up).")
    w("")
    w("| skill | level | races | win % (95 %) | track / finish losses | same platform | race s p10/med/p90 (finished: med) | bonus s p10/med/p90 | x6+ / x10 | gems | bot finish / halts / down | parts |")
    w("|---|---|---|---|---|---|---|---|---|---|---|---|")
    for skill in SKILLS:
        for level in levels:
            st = at(skill, level)
            if not st:
                continue
            w("| %g | %d | %d | %s (%s–%s) | %d / %d | %d (%s %%) | %s / %s / %s (%s) | %s / %s / %s | %d / %d | %s %% | %d / %s / %d | %s |" % (
                skill, level, st["n"], fmt(100 * st["rate"], 0), fmt(100 * st["low"], 0), fmt(100 * st["high"], 0),
                st["track"], st["finish"], st["same"], fmt(100 * st["same"] / st["n"], 0),
                fmt(st["race_p10"]), fmt(st["race_med"]), fmt(st["race_p90"]), fmt(st["fin_med"]),
                fmt(st["bonus_p10"]), fmt(st["bonus_med"]), fmt(st["bonus_p90"]),
                st["x6"], st["x10"], fmt(100 * st["gem_share"], 0),
                st["bot_finish"], fmt(st["bot_halts"]), st["bot_down"], fmt(st["parts"])))
    w("")

    w("## Breaks per level part")
    w("")
    w("Per visit of a part (a racer reaching it; the fixed first part is left out), every skill and level "
      "together. A racer that crosses the finish visited every part; one that lost on the track, or lay "
      "down, visited those up to its last break.")
    w("")
    w("| part | complexity | player visits | player breaks / visit | × mean | bot visits | bot breaks / visit |")
    w("|---|---|---|---|---|---|---|")
    for name in sorted(parts, key=lambda n: -(parts[n]["player"][0] / max(1, parts[n]["player"][1]))):
        p = parts[name]["player"]
        b = parts[name]["bot"]
        rate = p[0] / p[1] if p[1] else 0.0
        w("| %s | %s | %d | %.3f | %s | %d | %.3f |" % (
            name, complexity_of(name, args.content), p[1], rate, fmt(rate / mean, 2) if mean else "–", b[1],
            b[0] / b[1] if b[1] else 0.0))
    w("")
    hits = {}
    for r in records:
        for b in r.get("breaks", []):
            key = (b.get("racer"), b.get("hit", "?"), b.get("hit_layer", -1))
            hits[key] = hits.get(key, 0) + 1
    w("What the breaks hit: " + "; ".join("%s on %s (layer %s) %d" % (k[0], k[1], k[2], v)
                                        for k, v in sorted(hits.items(), key=lambda kv: -kv[1])[:12]) + ".")
    w("")
    if args.notes and os.path.exists(args.notes):
        with open(args.notes, encoding="utf-8") as notes:
            w(notes.read().rstrip())
            w("")
    with open(args.out, "w", encoding="utf-8") as report:
        report.write("\n".join(lines))
    print("wrote %s and its plots" % args.out)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--mode", choices=["quick", "full"], default="quick")
    parser.add_argument("--jobs", type=int, default=6)
    parser.add_argument("--seeds", type=int)
    parser.add_argument("--levels")
    parser.add_argument("--out", default="docs/balance.md")
    parser.add_argument("--spirel", default="build/default/app/spirel")
    parser.add_argument("--work", default="build/balance")
    parser.add_argument("--content", default="content")
    parser.add_argument("--notes", default="docs/balance-notes.md")
    parser.add_argument("--report-only", action="store_true")
    args = parser.parse_args()
    levels = [int(x) for x in args.levels.split(",")] if args.levels else (FULL_LEVELS if args.mode == "full" else QUICK_LEVELS)
    seeds = args.seeds or (24 if args.mode == "full" else 8)
    if any(level < 1 for level in levels):
        sys.exit("error: --levels counts from 1 (as the screen shows them)")
    # How the races were played, kept beside them so that --report-only tells the same run.
    run_path = os.path.join(args.work, "run.json")
    wall = 0.0
    if not args.report_only:
        wall = run_grid(args, levels, seeds)
        with open(run_path, "w", encoding="utf-8") as run:
            json.dump({"mode": args.mode, "jobs": args.jobs, "wall": wall}, run)
    elif os.path.exists(run_path):
        with open(run_path, encoding="utf-8") as run:
            played = json.load(run)
        args.mode, args.jobs, wall = played["mode"], played["jobs"], played["wall"]
    records = load_records(os.path.join(args.work, "races.jsonl"))
    levels = sorted({r["level"] for r in records})
    seeds = max((sum(1 for r in records if r["level"] == l and r["skill"] == 0.75) for l in levels), default=0)
    write_report(args, records, levels, seeds, wall)


if __name__ == "__main__":
    main()
