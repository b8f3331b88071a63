#!/usr/bin/env python3
"""Every program of the family meets the same command-line conventions, run as a user runs it:
--help, --version, an unknown option, "--", --opt=value, a missing sector, standard output on
/dev/full, an existing output without --force and no display; each case checks the exit status
and that the message names the problem. Then every program that takes a sector is given a
relative one from an installed program folder, which enters the user's data folder at start.

Usage: conventions_test.py BIN_DIR VERSION
"""
import os
import shutil
import subprocess
import sys
import tempfile

BIN, VERSION = sys.argv[1], sys.argv[2]
WINDOWED = ["vandor", "browser", "chartout", "polisium", "locatrix", "sysforge"]
PROGRAMS = WINDOWED[:1] + ["vandor-cli"] + WINDOWED[1:]
# The batch form a sibling's no-display message names.
BATCH_FORM = {"chartout": "--format", "polisium": "--batch", "locatrix": "--find", "sysforge": "--batch",
              "vandor": "vandor-cli"}

failures = []


def run(program, args, cwd, env=None, stdout_to=None, timeout=120, bin_dir=BIN):
    full_env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    full_env.update(env or {})
    for name, value in list(full_env.items()):
        if value is None:
            del full_env[name]
    out = open(stdout_to, "w") if stdout_to else subprocess.PIPE
    try:
        p = subprocess.run([os.path.join(bin_dir, program)] + args, cwd=cwd, env=full_env, stdout=out,
                           stderr=subprocess.PIPE, timeout=timeout)
        return p.returncode, (p.stdout or b"").decode("utf-8", "replace"), p.stderr.decode("utf-8", "replace")
    except subprocess.TimeoutExpired as e:
        return None, "", (e.stderr or b"").decode("utf-8", "replace")
    finally:
        if stdout_to:
            out.close()


def check(label, got, status, says, where="err"):
    code, out, err = got
    text = out if where == "out" else err
    if code != status or says not in text:
        failures.append(f"{label}: status {code} (wanted {status}), wanted {says!r} on std{where}:\n{out}{err}")


work = tempfile.mkdtemp()
try:
    sector = os.path.join(work, "rim")
    code, _, err = run("vandor-cli", ["--quiet", "--size", "10", "--density", "80", "--seed", "5", sector], work)
    assert code == 0, err
    missing = os.path.join(work, "nowhere")
    exports = os.path.join(work, "exports")
    forged = os.path.join(work, "forged")
    no_display = {"QT_QPA_PLATFORM": None, "DISPLAY": None, "WAYLAND_DISPLAY": None}

    # The same cases for every program.
    for p in PROGRAMS:
        check(f"{p} --help", run(p, ["--help"], work), 0, f"Usage: {p}", "out")
        check(f"{p} --help lists the exit statuses", run(p, ["--help"], work), 0, "130 or 143 interrupted", "out")
        check(f"{p} --version", run(p, ["--version"], work), 0, f"{p} {VERSION}\n", "out")
        check(f"{p} unknown option", run(p, ["--frobnicate"], work), 2, "--frobnicate")
        check(f"{p} --help on a full disk", run(p, ["--help"], work, stdout_to="/dev/full"), 1, "standard output")
    for p in WINDOWED:
        got = run(p, [], work, env=no_display)
        check(f"{p} without a display", got, 2, "no display")
        if p in BATCH_FORM:
            check(f"{p} without a display names its batch form", got, 2, BATCH_FORM[p])

    # Program by program: (label, program, args, stdout to /dev/full, status, words of the message).
    cases = [
        ("generate after --", "vandor-cli", ["--quiet", "--size=2", "--seed=1", "--", os.path.join(work, "small")], False, 0, ""),
        ("an existing sector", "vandor-cli", ["--quiet", "--size=2", sector], False, 1, "--force"),
        ("a log of a missing sector", "vandor-cli", ["log", missing, os.path.join(work, "a.log")], False, 2, "no sector"),
        ("a summary on a full disk", "vandor-cli", ["--quiet", "--size=1", os.path.join(work, "one")], True, 1, "standard output"),
        ("an export after --", "chartout", ["--format=csv", "--", sector, exports], False, 0, ""),
        ("an export over an earlier one", "chartout", ["--format=csv", sector, exports], False, 1, "--force"),
        ("an export with --force", "chartout", ["--format=csv", "--force", sector, exports], False, 0, ""),
        ("an export of a missing sector", "chartout", ["--format=csv", missing, exports], False, 2, "no sector"),
        ("an export's summary on a full disk", "chartout", ["--format=csv", "--force", sector, exports], True, 1, "standard output"),
        ("a history after --", "polisium", ["--batch", "--turns=2", "--force", "--", sector], False, 0, ""),
        ("a history over civilisations", "polisium", ["--batch", sector], False, 1, "--force"),
        ("a history of a missing sector", "polisium", ["--batch", missing], False, 2, "no sector"),
        ("a history's summary on a full disk", "polisium", ["--batch", "--force", "--turns=1", sector], True, 1, "standard output"),
        ("a search after --", "locatrix", ["--find=type=Ocean", "--", sector], False, 0, ""),
        ("a search of a missing sector", "locatrix", ["--find", "type=Ocean", missing], False, 2, "no sector"),
        ("a search's results on a full disk", "locatrix", ["--find", "type=Ocean", sector], True, 1, "standard output"),
        ("a system after --", "sysforge", ["--batch", "--seed=3", "--at=5,5,5", "--", forged], False, 0, ""),
        ("a system where one is", "sysforge", ["--batch", "--seed=3", "--at=5,5,5", forged], False, 1, "--force"),
        ("a system's record on a full disk", "sysforge", ["--batch", "--force", "--at=5,5,5", forged], True, 1, "standard output"),
        ("a missing sector", "browser", [missing], False, 2, "no sector"),
        ("a missing sector after --", "browser", ["--", missing], False, 2, "no sector"),
        ("a page of a missing sector", "browser", ["--page=stars", missing], False, 2, "no sector"),
        ("--opt=value, then no display", "browser", ["--page=stars", sector], False, 2, "no display"),
    ]
    for label, p, args, full, status, says in cases:
        env = no_display if p == "browser" else None
        check(f"{p}: {label}", run(p, args, work, env=env, stdout_to="/dev/full" if full else None), status, says)

    # Installed: the program folder is read-only beside share/quillon, so the programs enter the
    # user's data folder at start; a sector named relative to where the user stands still opens.
    tree = os.path.join(work, "installed")
    bin_dir = os.path.join(tree, "bin")
    os.makedirs(os.path.join(tree, "share", "quillon"))
    os.makedirs(bin_dir)
    for name in os.listdir(BIN):
        if name in PROGRAMS or name.startswith("libtharnex.so"):
            shutil.copy2(os.path.join(BIN, name), bin_dir, follow_symlinks=False)
    home = os.path.join(work, "home")
    user = {"HOME": home, "XDG_CONFIG_HOME": os.path.join(home, "config"), "XDG_DATA_HOME": os.path.join(home, "data")}
    here = os.path.join(work, "campaign")
    os.makedirs(os.path.join(here, "sectors"))
    for ext in os.listdir(work):
        if ext.startswith("rim."):
            shutil.copy2(os.path.join(work, ext), os.path.join(here, "sectors"))
    rel = os.path.join("sectors", "rim")
    relative = [
        ("vandor-cli", ["log", "--system", "0", rel, "rim.log"], 0),
        ("chartout", ["--format", "csv", rel, "out"], 0),
        ("polisium", ["--batch", "--force", "--turns", "1", rel], 0),
        ("locatrix", ["--find", "type=Ocean", rel], 0),
        ("sysforge", ["--batch", "--at", "99,99,99", rel], 0),
        ("browser", [rel], None),   # a window: still open after the timeout, no complaint
        ("polisium", [rel], None),
        ("locatrix", [rel], None),
        ("chartout", [rel], None),
        ("sysforge", [rel], None),
    ]
    for p, args, status in relative:
        code, out, err = run(p, args, here, env=user, timeout=60 if status == 0 else 4, bin_dir=bin_dir)
        if code != status or "no sector" in err or "rror" in err:
            failures.append(f"installed {p} {' '.join(args)}: status {code} (wanted {status}):\n{out}{err}")
    for made in ["rim.log", os.path.join("out", "rim_systems.csv")]:
        if not os.path.exists(os.path.join(here, made)):
            failures.append(f"installed: {made} was not written where the user stands")
finally:
    shutil.rmtree(work, ignore_errors=True)

for f in failures:
    print("FAILED", f, file=sys.stderr)
sys.exit(1 if failures else 0)
