#!/usr/bin/env python3
"""`velmodex-cli scan` as a whole process against the floor program.

Runs `velmodex-cli scan FOLDER -q --again` of each build given and
`bench_engine_floor FOLDER --floor N`, each a process of its own pinned to the
same processors, in turn (the order turns each round), and prints the medians
and each build's ratio to the floor, pair by pair. With --cold the page cache
is dropped before every process (as root: `sync; echo 3 >
/proc/sys/vm/drop_caches`; the machine's other work loses its cache too, so
keep the rounds few). The lists go to the TEMP folder of a settings file made
for the run (`velmodex-cli settings init`) and are removed after each scan.

  process-pairs.py FOLDER FLOOR_PROGRAM NAME=CLI [NAME=CLI ...]
                   [--floor-threads N] [--rounds R] [--pin 8-11] [--cold]
"""
import argparse
import glob
import os
import statistics
import subprocess
import tempfile
import time


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("floor")
    parser.add_argument("builds", nargs="+", help="NAME=path of a velmodex-cli")
    parser.add_argument("--floor-threads", default="4")
    parser.add_argument("--rounds", type=int, default=11)
    parser.add_argument("--pin", default="8-11")
    parser.add_argument("--cold", action="store_true")
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="velmo-pairs-")
    settings = os.path.join(work, "settings.ini")
    env = dict(os.environ, VELMODEX_SETTINGS=settings)
    first_cli = args.builds[0].split("=", 1)[1]
    subprocess.run([first_cli, "settings", "init"], env=env, stdout=subprocess.DEVNULL, check=True)
    os.makedirs(os.path.join(work, "Temp"), exist_ok=True)

    commands = {}
    for build in args.builds:
        name, cli = build.split("=", 1)
        commands[name] = [cli, "scan", args.folder, "-q", "--again"]
    commands["floor"] = [args.floor, args.folder, "--floor", args.floor_threads]
    pin = ["taskset", "-c", args.pin] if args.pin else []
    names = list(commands)
    times = {name: [] for name in names}
    for round_ in range(args.rounds):
        for step in range(len(names)):
            name = names[(step + round_) % len(names)]
            if args.cold:
                os.sync()
                with open("/proc/sys/vm/drop_caches", "w") as drop:
                    drop.write("3\n")
            start = time.perf_counter()
            subprocess.run(pin + commands[name], env=env, stdout=subprocess.DEVNULL, check=True)
            times[name].append(time.perf_counter() - start)
            for listed in glob.glob(os.path.join(work, "Temp", "*.MLF")):
                os.remove(listed)

    medians = {name: statistics.median(values) for name, values in times.items()}
    print("%s cache, %d rounds, pinned to %s, floor on %s threads: %s" % (
        "cold" if args.cold else "warm", args.rounds, args.pin or "all", args.floor_threads,
        ", ".join("%s %.1f ms" % (name, medians[name] * 1e3) for name in names)))
    for name in names[:-1]:
        ratios = sorted(a / b for a, b in zip(times[name], times["floor"]))
        print("  %s / floor: median of the pairs %.2f (%.2f-%.2f)" % (
            name, statistics.median(ratios), ratios[0], ratios[-1]))
    subprocess.run(["rm", "-rf", work], check=True)


if __name__ == "__main__":
    main()
