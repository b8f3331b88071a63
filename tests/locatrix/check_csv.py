#!/usr/bin/env python3
"""Runs locatrix --find and --route on the test sector and reads their CSV back with
Python's csv module: header row, quoting of names with commas and quotes, UTF-8, CRLF.
Also checks the exit status and message of a query that cannot be read and of a route that
does not exist. Usage: check_csv.py BINDIR WORKDIR"""
import csv
import io
import os
import shutil
import subprocess
import sys

bindir, work = sys.argv[1], sys.argv[2]
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
base = os.path.join(work, "fx")
subprocess.run([os.path.join(bindir, "locatrix-fixture"), base], check=True)
locatrix = os.path.join(bindir, "locatrix")
failures = []


def check(what, ok):
    if not ok:
        failures.append(what)


def run(*args):
    return subprocess.run([locatrix, *args], capture_output=True)


def rows_of(result):
    text = result.stdout.decode("utf-8")
    check("CRLF line ends", text.endswith("\r\n") and "\n" not in text.replace("\r\n", ""))
    return list(csv.DictReader(io.StringIO(text, newline="")))


r = run("--find", "type=Ocean temperature=0..30 within=10:system:0", base)
check("find exits 0", r.returncode == 0)
rows = rows_of(r)
check("one ocean world", len(rows) == 1)
if rows:
    row = rows[0]
    check("quoted name read back", row["name"] == 'Deep, "Blue" \u00d8')
    check("temperature column", row["temperature_c"] == "25")
    check("distance column", row["distance_pc"] == "3.00")
    check("record numbers", (row["planet"], row["system"]) == ("2", "1"))

r = run("--find", "find=systems within=5:system:0", base)
rows = rows_of(r)
check("within 5 includes the system at exactly 5 pc", [x["system"] for x in rows] == ["0", "1", "7", "5"])

r = run("--route", "0", "3", "--jump", "3", base)
check("route exits 0", r.returncode == 0)
rows = rows_of(r)
check("route hop by hop", [x["system"] for x in rows] == ["0", "1", "2", "3"])
check("route total", rows and rows[-1]["total_pc"] == "9.00")

r = run("--route", "0", "2", "--jump", "4", "--through", "!type=Ocean", base)
check("route round the excluded system", [x["system"] for x in rows_of(r)] == ["0", "7", "2"])

r = run("--route", "0", "6", "--jump", "3", base)
check("no route exits 1", r.returncode == 1 and r.stdout == b"")
check("no route says so", b"No route from system 0 to system 6" in r.stderr)

r = run("--find", "type=Ocean temperature=hot", base)
check("malformed query exits 2", r.returncode == 2 and r.stdout == b"")
check("malformed query names the word", b"Cannot read 'temperature=hot' in the query" in r.stderr)

for f in failures:
    print("FAILED:", f)
sys.exit(1 if failures else 0)
