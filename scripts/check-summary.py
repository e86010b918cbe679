"""The summary at the end of ./check: for each build and each suite (the test's CTest label) how
many tests passed, failed and were skipped; the skipped tests by name with their reasons, also the
cases a Qt Test run skipped inside a passing test; and the end of the output of each failure.

Usage: check-summary.py LOG_DIR BUILD...  (reads junit-BUILD.xml and tests-BUILD.json there)
Exits with 1 when a test failed or a build's results are missing.
"""

import json
import re
import sys
import xml.etree.ElementTree as ElementTree
from pathlib import Path

FAILURE_LINES = 25


def suites_by_test(listing: Path) -> dict[str, str]:
    """The suite of each test: its CTest label, the more specific one where it has two (the
    memcheck run of a window test is a "memcheck" test, not a "ui" one)."""
    suites = {}
    for test in json.loads(listing.read_text())["tests"]:
        labels = []
        for prop in test.get("properties", []):
            if prop["name"] == "LABELS":
                labels = prop["value"]
        specific = [label for label in labels if label not in ("core", "ui")]
        suites[test["name"]] = (specific or labels or ["unlabelled"])[0]
    return suites


def skip_reason(output: str) -> str:
    """GoogleTest writes the reason on the line after "file:line: Skipped"."""
    lines = output.splitlines()
    for i, line in enumerate(lines):
        if line.endswith(": Skipped") and i + 1 < len(lines) and lines[i + 1].strip():
            return lines[i + 1].strip()
    return "no reason given"


def main() -> int:
    log_dir = Path(sys.argv[1])
    builds = sys.argv[2:]
    counts: dict[tuple[str, str], list[int]] = {}
    skipped: list[str] = []
    failures: list[tuple[str, str, str]] = []
    missing: list[str] = []

    for build in builds:
        junit = log_dir / f"junit-{build}.xml"
        listing = log_dir / f"tests-{build}.json"
        if not junit.exists() or not listing.exists():
            missing.append(build)
            continue
        suites = suites_by_test(listing)
        for case in ElementTree.parse(junit).getroot().iter("testcase"):
            name = case.get("name", "")
            status = case.get("status", "")
            output = case.findtext("system-out") or ""
            row = counts.setdefault((build, suites.get(name, "unlabelled")), [0, 0, 0])
            skip = case.find("skipped")
            if status == "run":
                row[0] += 1
            elif status in ("notrun", "disabled") and (skip is not None or status == "disabled"):
                row[2] += 1
                reason = skip_reason(output) if status == "notrun" else "disabled"
                skipped.append(f"{build}: {name}: {reason}")
            else:
                # A failure, or a test that could not be started at all.
                row[1] += 1
                failures.append((build, name, output))
            # Qt Test runs every function of a window test in one CTest test; a function that
            # skips is reported here so that the skip is seen.
            for match in re.finditer(r"^SKIP\s*: (\S+) (.*)$", output, re.MULTILINE):
                skipped.append(f"{build}: {name}: {match.group(1)}: {match.group(2).strip()}"
                               " (a case inside a passing test)")

    print()
    print("summary")
    print(f"  {'build':<10}{'suite':<12}{'passed':>8}{'failed':>8}{'skipped':>9}")
    for (build, suite), (passed, failed, skip_count) in sorted(
            counts.items(), key=lambda item: (builds.index(item[0][0]), item[0][1])):
        print(f"  {build:<10}{suite:<12}{passed:>8}{failed:>8}{skip_count:>9}")
    total = [sum(row[i] for row in counts.values()) for i in range(3)]
    print(f"  {'all':<22}{total[0]:>8}{total[1]:>8}{total[2]:>9}")
    for build in missing:
        print(f"  {build}: no results (its tests did not run)")

    if skipped:
        print("skipped:")
        for line in skipped:
            print(f"  {line}")
    for build, name, output in failures:
        print(f"failed: {build}: {name}; the end of its output:")
        # A desktop script says why it failed before it prints the programs' logs, which can
        # push that line out of the end shown here.
        reasons = re.findall(r"^FAIL: .*$", output, re.MULTILINE)
        if reasons:
            print(f"    {reasons[-1]}")
        for line in output.rstrip().splitlines()[-FAILURE_LINES:]:
            print(f"    {line}")
    print("result: " + ("FAILED" if failures or missing else "all tests passed"))
    return 1 if failures or missing else 0


if __name__ == "__main__":
    sys.exit(main())
