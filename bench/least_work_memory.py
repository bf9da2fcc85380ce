#!/usr/bin/env python3
"""Peak resident memory and wall time of ferrow against the least work.

    least_work_memory.py --bin BINARY [--n 10000] [--others M] [--reps 3]
                         [--work DIR]

The trees, the least work and ferrow's set-up are those of the shared
measuring stick (ratio.py in ../shared/bench beside the repository, or
$FERROW_SHARED/bench). For each rep, interleaved: a fresh tree and the least
work on it, a fresh tree and ferrow on it; each run's wall time and its peak
resident memory (peak_rss.c, a small launcher, reads it). Prints min/median/max of
both for each side, the ratios of the medians, and ferrow's peak above that
of a run with nothing to do (an empty inbound directory). --others adds M
empty files that no ticket names (X0000001.DAT ...) to the inbound directory
of every tree. --work picks the file system, as for ratio.py.
"""
import argparse, os, shutil, statistics, subprocess, sys, tempfile, time

HERE = os.path.dirname(os.path.abspath(__file__))
SHARED = os.environ.get("FERROW_SHARED",
                        os.path.join(HERE, "..", "..", "shared"))
sys.path.insert(0, os.path.join(SHARED, "bench"))
sys.dont_write_bytecode = True  # the stick's directory is not ours to write
import ratio  # noqa: E402  the shared measuring stick


def build_peak_rss():
    out = os.path.join(tempfile.gettempdir(), "ferrow-bench-peak-rss")
    subprocess.run(["cc", "-O2", "-o", out, os.path.join(HERE, "peak_rss.c")],
                   check=True)
    return out


def measured(peak_rss, argv, cwd=None, env=None):
    """Wall seconds, exit status and peak resident KiB of one run."""
    with tempfile.NamedTemporaryFile(mode="r", suffix=".peak") as report:
        start = time.monotonic()
        subprocess.run([peak_rss, report.name] + argv, cwd=cwd, env=env,
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        wall = time.monotonic() - start
        status, peak = (int(field) for field in report.read().split())
    return wall, status, peak


def add_others(root, count):
    inbound = os.path.join(root, "inbound")
    for n in range(1, count + 1):
        os.close(os.open(os.path.join(inbound, f"X{n:07d}.DAT"),
                         os.O_CREAT | os.O_WRONLY, 0o644))


def spread(values, scale, unit):
    low, mid, high = min(values), statistics.median(values), max(values)
    return f"{low * scale:.1f} / {mid * scale:.1f} / {high * scale:.1f} {unit}"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--bin", required=True)
    ap.add_argument("--n", type=int, default=10000)
    ap.add_argument("--others", type=int, default=0)
    ap.add_argument("--reps", type=int, default=3)
    ap.add_argument("--work", default="/tmp/ferrow-memory")
    a = ap.parse_args()
    base_bin = ratio.build_baseline(False)
    peak_rss = build_peak_rss()
    ferrow = os.path.abspath(a.bin)
    start = os.path.join(a.work, "start")
    times = {"least work": [], "ferrow": []}
    peaks = {"least work": [], "ferrow": []}
    for _ in range(a.reps):
        ratio.fresh(a.n, a.work)
        add_others(a.work, a.others)
        subprocess.run(["sync"])
        wall, status, peak = measured(peak_rss, [base_bin, "--quiet", a.work])
        if status != 0:
            sys.exit("the least work failed")
        times["least work"].append(wall)
        peaks["least work"].append(peak)
        ratio.prepare_ferrow(a.n, a.work)
        add_others(a.work, a.others)
        subprocess.run(["sync"])
        wall, status, peak = measured(peak_rss, [ferrow], cwd=start,
                                      env=ratio.ferrow_env(a.work))
        placed = ratio.moved(a.work)
        if status != 0 or placed != a.n:
            sys.exit(f"ferrow: exit {status}, moved {placed} of {a.n}")
        times["ferrow"].append(wall)
        peaks["ferrow"].append(peak)
    # A run with nothing to do: what the program takes before any ticket.
    ratio.prepare_ferrow(0, a.work)
    _, _, empty = measured(peak_rss, [ferrow], cwd=start, env=ratio.ferrow_env(a.work))
    shutil.rmtree(a.work, ignore_errors=True)
    others = f" among {a.others} other entries" if a.others else ""
    print(f"n={a.n}{others}, {a.reps} runs each, min / median / max:")
    for side in ("least work", "ferrow"):
        print(f"  {side:10} {spread(times[side], 1e6 / a.n, 'us/ticket')}, "
              f"peak {spread(peaks[side], 1 / 1024, 'MB')}")
    median = {side: (statistics.median(times[side]),
                     statistics.median(peaks[side])) for side in times}
    print(f"  ferrow's peak above a run with nothing to do: "
          f"{(median['ferrow'][1] - empty) / 1024:.1f} MB")
    print(f"ratio time {median['ferrow'][0] / median['least work'][0]:.2f}, "
          f"memory {median['ferrow'][1] / median['least work'][1]:.2f}")


if __name__ == "__main__":
    main()
