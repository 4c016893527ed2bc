#!/usr/bin/env python3
"""Times whole commands where a modder waits, against the plain tools that do the least work of the same kind.

    bench/whole_commands.py [--build build] [--runs 9] [--corpus ../shared/corpus/gothic2] [case ...]

Cases (all by default):
  search-many   mervalind-cli search self <Scripts>       against  rg -i -F self <Scripts>
  search-rare   mervalind-cli search <rare word> <Scripts> against  rg -i -F <rare word> <Scripts>
  ou-update     mervalind-cli ou-update <copy of the game> against  cat of every script file it reads, and
                against the least a safe update does: that cat, then both archives written beside themselves,
                synced and moved over the old ones
  startup       the program to its ready window (no splash, the 20 largest dialogue files restored) with an
                empty symbol database and with the database of the whole script set (needs xvfb-run);
                with --baseline OTHER_BUILD: this build against the other one, both with the whole database

Each pair runs A B A B ... after one warm-up of each; every run's output goes to a file, as a person's
terminal or pipe would take it. Printed: the median wall time and processor time (user + system) of each
command and the medians of the ratios pair by pair, which hold when the machine's speed drifts. On a busy
machine the wall times mostly measure the wait for a processor; the processor times are steadier. The
machine's load is printed first; quote medians, not single runs. Falls back to grep -r when rg is absent.
"""
import argparse
import os
import shlex
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def run_once(cmd, out_path, env=None, cwd=None):
    """Wall seconds and processor seconds (user + system) of one run."""
    with open(out_path, "wb") as out:
        start = time.perf_counter()
        proc = subprocess.Popen(cmd, stdout=out, stderr=subprocess.DEVNULL, env=env, cwd=cwd)
        _, _, usage = os.wait4(proc.pid, 0)
        wall = time.perf_counter() - start
        proc.returncode = 0
        return wall, usage.ru_utime + usage.ru_stime


def paired(name, a, b, runs, work):
    """a and b are callables returning (wall seconds, processor seconds or None)."""
    a(), b()  # warm-up: caches, page cache
    results = {"A": [], "B": []}
    for _ in range(runs):
        results["A"].append(a())
        results["B"].append(b())

    def med(rows, k):
        return statistics.median(r[k] for r in rows)

    def ratios(k):
        rs = [x[k] / y[k] for x, y in zip(results["A"], results["B"]) if y[k]]
        return f"{statistics.median(rs):5.2f} (min {min(rs):.2f}, max {max(rs):.2f})" if rs else "  -"

    line = (f"{name:12s} wall A {med(results['A'], 0) * 1000:7.1f} ms  B {med(results['B'], 0) * 1000:7.1f} ms  "
            f"A/B {ratios(0)}")
    if results["A"][0][1] is not None:
        line += (f"\n{'':12s} cpu  A {med(results['A'], 1) * 1000:7.1f} ms  B {med(results['B'], 1) * 1000:7.1f} ms  "
                 f"A/B {ratios(1)}")
    print(line)
    sys.stdout.flush()


def scripts_grep(word, folder):
    if shutil.which("rg"):
        return ["rg", "-i", "-F", "--no-config", word, folder]
    return ["grep", "-r", "-i", "-F", word, folder]


def case_search(args, work, word, label):
    cli = os.path.join(args.build, "bin", "mervalind-cli")
    scripts = os.path.join(args.corpus, "_work", "Data", "Scripts")
    a_cmd = [cli, "search", word, scripts]
    b_cmd = scripts_grep(word, scripts)
    print(f"{label}: A = {' '.join(a_cmd)}\n{' ' * len(label)}  B = {' '.join(b_cmd)}")
    paired(label, lambda: run_once(a_cmd, os.path.join(work, "a.txt")),
           lambda: run_once(b_cmd, os.path.join(work, "b.txt")), args.runs, work)


def script_files(folder):
    found = []
    for dirpath, _, names in os.walk(folder):
        found += [os.path.join(dirpath, n) for n in names if n.lower().endswith(".d")]
    return sorted(found)


def case_ou(args, work):
    cli = os.path.join(args.build, "bin", "mervalind-cli")
    game = os.path.join(work, "gothic2")
    if not os.path.isdir(game):
        shutil.copytree(args.corpus, game)
        subprocess.run(["chmod", "-R", "u+w", game], check=False)
    content = os.path.join(game, "_work", "Data", "Scripts", "Content")
    files = script_files(content)
    a_cmd = [cli, "ou-update", game]
    b_cmd = ["cat"] + files
    print(f"ou-update: A = {' '.join(a_cmd)}\n           B = cat <the {len(files)} .d files below Content>")
    paired("ou-update", lambda: run_once(a_cmd, os.path.join(work, "a.txt")),
           lambda: run_once(b_cmd, os.path.join(work, "b.txt")), args.runs, work)
    # The same reading plus what replacing the two archives safely costs on this file system, with no work in
    # between: copies of the archives the update wrote go to temporary files beside them, reach the disk and
    # take their places. An update can be no faster than this.
    cutscene = os.path.join(content, "Cutscene")
    archives = [os.path.join(cutscene, n) for n in ("OU.CSL", "OU.BIN")]
    temps = [a + ".floor" for a in archives]
    floor = ("cat \"$@\" > /dev/null && cp {0} {2} && cp {1} {3} && sync -d {2} {3} && mv {2} {0} && mv {3} {1}"
             .format(*[shlex.quote(x) for x in archives + temps]))
    c_cmd = ["sh", "-c", floor, "sh"] + files
    print("           C = cat, then OU.CSL and OU.BIN copied to temporary files, synced and moved over the old ones")
    paired("ou-vs-floor", lambda: run_once(a_cmd, os.path.join(work, "a.txt")),
           lambda: run_once(c_cmd, os.path.join(work, "c.txt")), args.runs, work)


def startup_once(program_dir, ready, env):
    """Seconds from the start to the ready file, and the processor seconds the program had used by then."""
    if os.path.exists(ready):
        os.remove(ready)
    start = time.perf_counter()
    proc = subprocess.Popen([os.path.join(program_dir, "mervalind")], env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    while not os.path.exists(ready):
        if proc.poll() is not None:
            raise SystemExit("the program ended before its window was ready")
        time.sleep(0.002)
    took = time.perf_counter() - start
    # Processor time of all its threads so far, from the scheduler's own accounting (nanoseconds).
    cpu = 0
    task_folder = f"/proc/{proc.pid}/task"
    for task in os.listdir(task_folder):
        try:
            with open(os.path.join(task_folder, task, "schedstat")) as f:
                cpu += int(f.read().split()[0])
        except OSError:
            pass
    proc.send_signal(signal.SIGTERM)
    try:
        proc.wait(timeout=10)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
    return took, cpu / 1e9


def make_program_copy(args, work, name, with_database, dialogues, build=None):
    """A program folder of its own (the program keeps its settings and symbol database beside itself)."""
    folder = os.path.join(work, name)
    if os.path.isdir(folder):
        shutil.rmtree(folder)
    shutil.copytree(os.path.join(build or args.build, "bin"), folder, symlinks=True,
                    ignore=shutil.ignore_patterns("*_tests", "*.log"))
    data = os.path.join(folder, "data")
    for stale in ("hlp_lst.dat", "dsc_lst.dat", "tbs_dat.dat", "rpn_dat.dat"):
        if os.path.exists(os.path.join(data, stale)):
            os.remove(os.path.join(data, stale))
    if with_database:
        scripts = os.path.join(args.corpus, "_work", "Data", "Scripts")
        subprocess.run([os.path.join(folder, "mervalind-cli"), "rescan", scripts, "--out",
                        os.path.join(data, "hlp_lst.dat")], stdout=subprocess.DEVNULL, check=True)
    with open(os.path.join(data, "tbs_dat.dat"), "wb") as f:
        f.write(("\r\n".join(dialogues + ["0"]) + "\r\n").encode("utf-8"))
    return folder


def case_startup(args, work):
    if not shutil.which("xvfb-run"):
        print("startup: xvfb-run is not installed; skipped")
        return
    dialogue_folder = os.path.join(args.corpus, "_work", "Data", "Scripts", "Content", "Story", "Dialoge")
    dialogues = sorted(script_files(dialogue_folder), key=os.path.getsize, reverse=True)[:20]
    full = make_program_copy(args, work, "full", True, dialogues)
    if args.baseline:
        empty = make_program_copy(args, work, "baseline", True, dialogues, args.baseline)
        title = f"A = this build, B = {args.baseline}, both with the whole script set's symbol database"
    else:
        empty = make_program_copy(args, work, "empty", False, dialogues)
        title = "A = the program with the whole script set's symbol database, B = with none"
    inner = os.path.join(work, "startup_inner.py")
    with open(inner, "w") as f:
        f.write(f"""
import os, sys
sys.path.insert(0, {os.path.dirname(os.path.abspath(__file__))!r})
import whole_commands as w
env = dict(os.environ, MERVALIND_NO_SPLASH="1", MERVALIND_WINDOW_SIZE="1280x800",
           MERVALIND_READY_FILE={os.path.join(work, 'ready')!r}, XDG_RUNTIME_DIR={os.path.join(work, 'run')!r})
os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700, exist_ok=True)
ready = env["MERVALIND_READY_FILE"]
print("startup:   " + {title!r})
w.paired("startup", lambda: w.startup_once({full!r}, ready, env), lambda: w.startup_once({empty!r}, ready, env),
         {args.runs}, {work!r})
""")
    subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1280x800x24", sys.executable, inner], check=False)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--runs", type=int, default=9)
    parser.add_argument("--baseline", help="another build folder to time the start-up against")
    parser.add_argument("--corpus", default=os.path.join(ROOT, "..", "shared", "corpus", "gothic2"))
    parser.add_argument("cases", nargs="*", default=["search-many", "search-rare", "ou-update", "startup"])
    args = parser.parse_args()
    args.build = os.path.abspath(args.build)
    args.baseline = os.path.abspath(args.baseline) if args.baseline else None
    args.corpus = os.path.abspath(args.corpus)
    if not os.path.isdir(args.corpus):
        raise SystemExit(f"the corpus is absent: {args.corpus}")
    print(f"load average {' '.join(f'{x:.2f}' for x in os.getloadavg())}, {os.cpu_count()} processors")
    with tempfile.TemporaryDirectory() as work:
        for case in args.cases:
            if case == "search-many":
                case_search(args, work, "self", "search-many")
            elif case == "search-rare":
                case_search(args, work, "Drachenjaeger", "search-rare")
            elif case == "ou-update":
                case_ou(args, work)
            elif case == "startup":
                case_startup(args, work)
            else:
                raise SystemExit(f"unknown case {case}")
    print(f"load average {' '.join(f'{x:.2f}' for x in os.getloadavg())} at the end")


if __name__ == "__main__":
    main()
