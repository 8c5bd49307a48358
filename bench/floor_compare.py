"""The cases of bench/run.sh: each headless run against the floor program,
and the two calls floors beside them.

Usage: python3 floor_compare.py BUILD_DIR RUNS [CASES]   (run from an empty
directory: the reports are written there, and the fresh copies of the
programs). CASES is a space-separated list of case names; all of them when
empty. PROFILES=DIR keeps the callgrind profiles in DIR, one per case, for
callgrind_annotate.
"""

import fcntl
import json
import os
import select
import shutil
import struct
import termios
import statistics
import subprocess
import sys
import time

ROUNDS = 6
WARMUP = 20
MEMORY_TARGET_KIB = 2 * 1024
FILLER_COUNT = 10_000
# The sample board's run on a terminal pauses nine times 100 ms while the
# credits rise and 500 ms before the environment section.
SAMPLE_PAUSES = 1.4
INTERACTIVE_RUNS = 10
INTERACTIVE_TARGET = 0.002


def filler_environment():
    # Ordinary strings, none of them a name the report masks.
    return {f"FILLER{i:05d}": f"/srv/board/nodes/node{i:05d}/work" for i in range(FILLER_COUNT)}


# name: board, options, where standard output goes, extra environment,
# time target against the floor, instruction target (None: none set). "to
# a file": the report to a file, standard output to /dev/null.
CASES = [
    ("sample-text", "sample", [], "null", False, 1.20, 400_000),
    ("sample-text-pipe", "sample", [], "pipe", False, 1.20, None),
    ("maximal-text", "maximal", [], "null", False, 1.30, 2_000_000),
    ("maximal-text-pipe", "maximal", [], "pipe", False, 1.30, None),
    ("sample-json", "sample", ["--json"], "null", False, 1.20, None),
    ("sample-json-pipe", "sample", ["--json"], "pipe", False, 1.20, None),
    ("maximal-json", "maximal", ["--json"], "null", False, 1.35, 3_000_000),
    ("maximal-json-pipe", "maximal", ["--json"], "pipe", False, 1.35, None),
    ("sample-environment", "sample", [], "null", True, 1.20, None),
]


def fresh_copy(path):
    """A new copy of the program at `path` in the work directory, made just
    before it is timed: how a binary sits in the page cache (just written by
    the linker, or long copied) moves its start-up by a few percent."""
    copy = os.path.join("programs", os.path.basename(path))
    os.makedirs("programs", exist_ok=True)
    shutil.copyfile(path, copy + ".new")
    os.chmod(copy + ".new", 0o755)
    os.replace(copy + ".new", copy)
    return os.path.abspath(copy)


def environment_for(board_dir, extra):
    env = {"RA": board_dir}
    if extra:
        env.update(filler_environment())
    return env


def report_name(options):
    return "RACONFIG.JSON" if "--json" in options else "RACONFIG.TXT"


def instructions(command, env, profile):
    # Only what the case sets, as `env -i` would leave it.
    subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={profile}"] + command,
                   env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    with open(profile) as data:
        for line in data:
            if line.startswith("totals:") or line.startswith("summary:"):
                return int(line.split()[1])
    raise RuntimeError(f"no totals in {profile}")


def peak_kib(command, env):
    result = subprocess.run(["/usr/bin/time", "-f", "%M"] + command, env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                            check=True)
    return int(result.stderr.strip().splitlines()[-1])


def timed(commands, output, env, runs):
    """Median wall time and mean CPU time of each of `commands` (name: argv),
    run in alternating rounds."""
    arguments = ["hyperfine", "--shell=none", "--warmup", str(WARMUP), "--runs",
                 str((runs + ROUNDS - 1) // ROUNDS), "--style", "none", f"--output={output}",
                 "--export-json", "times.json"]
    for _ in range(ROUNDS):
        for name, command in commands.items():
            arguments += ["--command-name", name, " ".join(command)]
    hyperfine_env = dict(env)
    hyperfine_env["PATH"] = os.environ.get("PATH", "/usr/bin:/bin")
    # hyperfine's warnings about outliers go unprinted: the pooled rounds
    # and the ratio are the figures; its errors are shown.
    done = subprocess.run(arguments, env=hyperfine_env, stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        sys.exit(f"run.sh: hyperfine failed:\n{done.stderr}")
    results = json.load(open("times.json"))["results"]

    def pooled(name):
        rounds = [r for r in results if r["command"] == name]
        times = [t for r in rounds for t in r["times"]]
        return {"median": statistics.median(times),
                "cpu": statistics.fmean(r["user"] + r["system"] for r in rounds)}

    return {name: pooled(name) for name in commands}


def ratio_to(measured, floor):
    """The median wall time's and the CPU time's ratio to the floor's."""
    return (measured["median"] / floor["median"], measured["cpu"] / floor["cpu"])


def on_terminal(command, env):
    """Wall seconds of one run on an 80 x 25 pseudo-terminal, its output read
    as a terminal would take it."""
    leader, follower = os.openpty()
    fcntl.ioctl(follower, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    start = time.monotonic()
    pid = os.posix_spawn(command[0], command, env, setsid=True,
                         file_actions=[(os.POSIX_SPAWN_DUP2, follower, 0),
                                       (os.POSIX_SPAWN_DUP2, follower, 1),
                                       (os.POSIX_SPAWN_DUP2, follower, 2)])
    os.close(follower)
    while select.select([leader], [], [], 10)[0]:
        try:
            if not os.read(leader, 65536):
                break
        except OSError:  # the last holder of the terminal has gone
            break
    _, status = os.waitpid(pid, 0)
    elapsed = time.monotonic() - start
    os.close(leader)
    if status != 0:
        sys.exit(f"run.sh: the run on a terminal failed ({status})")
    return elapsed


def interactive(program_path, floor_path, build):
    env = {"RA": os.path.join(build, "sample-board"), "TERM": "xterm-256color"}
    beyond = [on_terminal([program_path], env) - SAMPLE_PAUSES for _ in range(INTERACTIVE_RUNS)]
    floor = [on_terminal([floor_path, "40000"], env) for _ in range(INTERACTIVE_RUNS)]
    median = statistics.median(beyond)
    verdict = "met" if median <= INTERACTIVE_TARGET else "missed: time"
    print(f"{'sample-terminal':<20} beyond its {SAMPLE_PAUSES:.1f} s of pauses: median "
          f"{median * 1e3:.2f} ms (min {min(beyond) * 1e3:.2f}), the floor's whole run "
          f"{statistics.median(floor) * 1e3:.2f} ms; target at most "
          f"{INTERACTIVE_TARGET * 1e3:.0f} ms  {verdict}", flush=True)
    return verdict == "met"


def place_of(directory):
    """Whether `directory` is in memory (tmpfs) or on a disk's file system."""
    best, kind = "", "?"
    with open("/proc/self/mounts") as mounts:
        for line in mounts:
            fields = line.split()
            point = fields[1].replace("\\040", " ")
            if (directory == point or directory.startswith(point.rstrip("/") + "/")) and \
                    len(point) >= len(best):
                best, kind = point, fields[2]
    return "tmpfs, in memory" if kind == "tmpfs" else f"{kind}, on disk"


def main():
    build, runs = sys.argv[1], int(sys.argv[2])
    wanted = sys.argv[3].split() if len(sys.argv) > 3 else []
    profiles = os.environ.get("PROFILES")
    built = {"quillmark": os.path.join(build, "quillmark"),
             "floor": os.path.join(build, "bench", "quillmark_floor"),
             "calls": os.path.join(build, "bench", "quillmark_calls_floor"),
             "rulings": os.path.join(build, "bench", "quillmark_rulings_floor")}
    with open("/proc/loadavg") as load:
        load_before = load.read().split()[:3]
    print(f"load average before: {' '.join(load_before)} on {os.cpu_count()} processors; "
          f"work directory {os.getcwd()} ({place_of(os.getcwd())})")
    header = (f"{'case':<20} {'bytes':>8} {'program':>9} {'floor':>9} {'ratio':>6} {'(cpu)':>6} "
              f"{'calls':>6} {'rules':>6} {'target':>6} {'instr':>10} {'floor':>9} {'target':>9} "
              f"{'peak':>9}  verdict")
    print(header)
    missed_any = False
    for name, board, options, output, extra, ratio_target, instruction_target in CASES:
        if wanted and name not in wanted:
            continue
        env = environment_for(os.path.join(build, f"{board}-board"), extra)
        paths = {name: fresh_copy(path) for name, path in built.items()}
        program_path, floor_path = paths["quillmark"], paths["floor"]
        program = [program_path] + options
        # One run first: it must succeed, it gives the report size for the
        # floor, and it must not pause (pauses belong to the terminal).
        start = time.monotonic()
        subprocess.run(program, env=env, stdout=subprocess.DEVNULL, check=True)
        if time.monotonic() - start >= 0.4:
            sys.exit(f"run.sh: {name}: a headless run took 400 ms or more; it pauses")
        size = os.path.getsize(report_name(options))
        floor = [floor_path, str(size), report_name(options)]
        calls_floor = [paths["calls"], str(size), report_name(options)]
        rulings_floor = [paths["rulings"], str(size), report_name(options)]

        times = timed({"quillmark": program, "floor": floor, "calls": calls_floor,
                       "rulings": rulings_floor}, output, env, runs)
        program_time, floor_time = times["quillmark"], times["floor"]
        ratio_median, ratio_cpu = ratio_to(program_time, floor_time)
        ratio = max(ratio_median, ratio_cpu)
        calls_ratio = max(ratio_to(times["calls"], floor_time))
        rulings_ratio = max(ratio_to(times["rulings"], floor_time))

        profile = os.path.join(profiles or ".", f"callgrind.{name}.out")
        program_instructions = instructions(program, env, profile)
        floor_instructions = instructions(floor, env, "callgrind.floor.out")
        if not profiles:
            os.remove(profile)
        peak = peak_kib(program, env)

        missed = []
        if ratio > ratio_target:
            missed.append("time")
        if instruction_target is not None and program_instructions > instruction_target:
            missed.append("instructions")
        if peak > MEMORY_TARGET_KIB:
            missed.append("memory")
        missed_any = missed_any or bool(missed)
        instruction_text = f"{instruction_target:,}" if instruction_target else "-"
        print(f"{name:<20} {size:>8} {program_time['median'] * 1e3:>7.2f}ms "
              f"{floor_time['median'] * 1e3:>7.2f}ms {ratio_median:>6.2f} {ratio_cpu:>6.2f} "
              f"{calls_ratio:>6.2f} {rulings_ratio:>6.2f} {ratio_target:>6.2f} "
              f"{program_instructions:>10,} "
              f"{floor_instructions:>9,} "
              f"{instruction_text:>9} {peak:>6} KiB  "
              f"{'met' if not missed else 'missed: ' + ', '.join(missed)}", flush=True)
    if not wanted or "sample-terminal" in wanted:
        missed_any = not interactive(fresh_copy(built["quillmark"]), fresh_copy(built["floor"]),
                                     build) or missed_any
    with open("/proc/loadavg") as load:
        print(f"load average after: {' '.join(load.read().split()[:3])}")
    print("ratio: median wall time against the floor's; (cpu): user + system time; the "
          "verdict takes the worse")
    print("calls: the floor plus the system calls of the program's design, against the floor; "
          "rules: the floor plus only the calls its rules of behaviour require; the worse of "
          "wall and cpu")
    sys.exit(1 if missed_any else 0)


if __name__ == "__main__":
    main()
