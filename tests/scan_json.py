#!/usr/bin/env python3
"""Runs the staged main program's "/scan /json" under Wine with one problem
made present, and reads its output with Python's own json module: strict
UTF-8, one array of objects with exactly the four string members, unique
names, the broken problem present with its evidence, the exit code following
what was found.

Usage: scan_json.py WINE PROGRAM_EXE
"""
import json
import subprocess
import sys

POLICIES = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Policies\System"
MEMBERS = {"name", "title", "state", "evidence"}
STATES = {"present", "absent", "unknown"}


def wine(wine_path, *args):
    return subprocess.run([wine_path, *args], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, timeout=120)


def fail(why):
    print(f"scan-json: FAILED: {why}")
    sys.exit(1)


def main():
    wine_path, program = sys.argv[1], sys.argv[2]
    wine(wine_path, "reg", "add", POLICIES, "/v", "DisableTaskMgr", "/t", "REG_DWORD", "/d", "1", "/f")
    try:
        scan = wine(wine_path, program, "/scan", "/json")
    finally:
        wine(wine_path, "reg", "delete", POLICIES, "/v", "DisableTaskMgr", "/f")
    try:
        found = json.loads(scan.stdout.decode("utf-8", errors="strict"))
    except (UnicodeDecodeError, json.JSONDecodeError) as error:
        fail(f"the output is no JSON in UTF-8 ({error}): {scan.stdout[:400]!r}")
    if not isinstance(found, list) or not found:
        fail(f"not a non-empty array: {found!r}")
    names = set()
    for item in found:
        if not isinstance(item, dict) or set(item) != MEMBERS:
            fail(f"not an object of exactly {sorted(MEMBERS)}: {item!r}")
        if not all(isinstance(value, str) and value for value in item.values()):
            fail(f"a member that is no text or empty: {item!r}")
        if item["state"] not in STATES:
            fail(f"unknown state: {item!r}")
        names.add(item["name"])
    if len(names) != len(found):
        fail("names are not unique")
    task_manager = next((item for item in found if item["name"] == "TaskMgrDisabled"), None)
    if task_manager is None or task_manager["state"] != "present" or "DisableTaskMgr is 1" not in task_manager["evidence"]:
        fail(f"the broken policy is not reported present with its evidence: {task_manager!r}")
    if scan.returncode != 1:
        fail(f"exit code {scan.returncode} where a problem is present (1)")
    print(f"scan-json: {len(found)} objects parsed, TaskMgrDisabled present, exit code {scan.returncode}")


if __name__ == "__main__":
    main()
