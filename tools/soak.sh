#!/usr/bin/env bash
# Soak test: autoplay races in the sanitizer build, half of them in each of two runs side by side:
#  - levels: races spread over stored levels 0 to 30, one process per level, each starting from a
#    store that holds that level;
#  - memory: one process playing its races in a row, its resident memory read after each race.
# Reports resident memory over the first and the last hundred races, sanitizer reports, engine log
# errors, stuck races and exit codes; exits non-zero if any of those went wrong.
# Usage: tools/soak.sh [races, default 1000]   (results under build/soak/; SOAK_PRESET=default for a
# quick run without the sanitizers; SOAK_MEMORY_RACES sets the long run's share, SOAK_JOBS how many
# level processes run side by side)
set -euo pipefail
cd "$(dirname "$0")/.."
races=${1:-1000}
out=build/soak
rm -rf "$out"
mkdir -p "$out"

preset=${SOAK_PRESET:-asan}
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target spirel
spirel=build/$preset/app/spirel

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

python3 - "$spirel" "$out" "$races" <<'EOF'
import concurrent.futures, json, os, sqlite3, subprocess, sys, threading

spirel, out, races = sys.argv[1], sys.argv[2], int(sys.argv[3])
levels = list(range(31))

def seed_store(data_dir, level):
    # The store's own table, so the game opens it as one of its own.
    os.makedirs(data_dir, exist_ok=True)
    db = sqlite3.connect(os.path.join(data_dir, "prefs.sqlite3"))
    db.execute("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)")
    db.execute("INSERT INTO prefs VALUES ('Level_d_int', 0, ?)", (level,))
    db.commit()
    db.close()

def rss_kib(pid):
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None

def play(name, data_dir, count, seed):
    """One process; returns its race lines with the resident memory after each."""
    with open(os.path.join(out, name + ".stderr"), "w") as err:
        process = subprocess.Popen([spirel, "--headless", "--autoplay", "--races", str(count), "--seed", str(seed),
                                    "--data-dir", data_dir], stdout=subprocess.PIPE, stderr=err, text=True)
        results, summary = [], None
        for line in process.stdout:
            line = line.strip()
            if not line.startswith("{"):
                continue
            record = json.loads(line)
            if record.get("summary"):
                summary = record
            else:
                record["rss_kib"] = rss_kib(process.pid)
                results.append(record)
        code = process.wait()
    return {"name": name, "data_dir": data_dir, "exit": code, "races": results, "summary": summary}

# The long run is one process, so it sets the soak's length: SOAK_MEMORY_RACES (default half) keeps it
# short enough, the level sweep plays the rest, SOAK_JOBS processes at a time.
memory_races = min(races, int(os.environ.get("SOAK_MEMORY_RACES", races // 2)))
jobs = max(1, int(os.environ.get("SOAK_JOBS", max(1, (os.cpu_count() or 2) // 2))))

runs = []
def level_run(level, per):
    data_dir = os.path.join(out, f"level{level:02d}")
    seed_store(data_dir, level)
    return play(f"level{level:02d}", data_dir, per, 1000 + level)

def levels_run():
    per = -(-(races - memory_races) // len(levels))
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        runs.extend(pool.map(lambda level: level_run(level, per), levels))

def memory_run():
    runs.append(play("memory", os.path.join(out, "memory"), memory_races, 1))

threads = [threading.Thread(target=levels_run), threading.Thread(target=memory_run)]
for thread in threads:
    thread.start()
for thread in threads:
    thread.join()

def sanitizer_reports(name):
    with open(os.path.join(out, name + ".stderr"), errors="replace") as err:
        text = err.read()
    return sum(text.count(mark) for mark in ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:"))

def log_errors(data_dir):
    path = os.path.join(data_dir, "spirel.log")
    if not os.path.exists(path):
        return []
    with open(path, errors="replace") as log:
        return [line.rstrip() for line in log if "[error]" in line]

failed = False
total = sum(len(run["races"]) for run in runs)
print(f"races played: {total}")
for group in ("levels", "memory"):
    group_runs = [run for run in runs if (run["name"] == "memory") == (group == "memory")]
    played = [race for run in group_runs for race in run["races"]]
    wins = sum(race["result"] == "win" for race in played)
    reached = sorted({race["level"] for race in played})
    reports = sum(sanitizer_reports(run["name"]) for run in group_runs)
    errors = [line for run in group_runs for line in log_errors(run["data_dir"])]
    bad_exits = [(run["name"], run["exit"]) for run in group_runs if run["exit"] != 0]
    stuck = [run["name"] for run in group_runs if not run["summary"] or run["summary"].get("stuck")]
    print(f"[{group}] processes {len(group_runs)}, races {len(played)}, wins {wins}, "
          f"stored levels played {reached[0] - 1 if reached else '-'}..{reached[-1] - 1 if reached else '-'}")
    print(f"[{group}] sanitizer reports {reports}, log errors {len(errors)}, non-zero exits {bad_exits or 'none'}, "
          f"stuck or unfinished {stuck or 'none'}")
    for line in errors[:10]:
        print("    " + line)
    failed |= bool(reports or errors or bad_exits or stuck)

memory = next(run for run in runs if run["name"] == "memory")["races"]
samples = [race["rss_kib"] for race in memory if race["rss_kib"]]
if len(samples) >= 200:
    first, last = samples[:100], samples[-100:]
    mean = lambda values: sum(values) / len(values)
    print(f"[memory] resident memory, races 1-100: mean {mean(first) / 1024:.1f} MiB (max {max(first) / 1024:.1f}); "
          f"races {len(samples) - 99}-{len(samples)}: mean {mean(last) / 1024:.1f} MiB (max {max(last) / 1024:.1f})")
else:
    print(f"[memory] too few races with a memory reading ({len(samples)}) to compare")
with open(os.path.join(out, "races.json"), "w") as results:
    json.dump(runs, results)
print(f"details: {out}/races.json and {out}/*.stderr")
sys.exit(1 if failed else 0)
EOF
