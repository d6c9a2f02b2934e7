#!/usr/bin/env python3
"""DXF import of 100 000 and 1 000 000 entities beside ezdxf reading the same file.

ezdxf's first `readfile` in a fresh process, after the module is loaded, is timed against
the import (Open and ReadEntities) timed two ways: alone in a fresh process (`bench_dxf
--import`), which also pays for the memory the process takes from the system for the first
time, and as bench_dxf's ImportDxf times it, repeated in one process. Prints the medians
of the runs and "ImportDxf/N / ezdxf/N = r": the import's time as a share of ezdxf's (0.1
is ten times faster).

    python3 bench/ezdxf_compare.py [--bench build/bench/bench_dxf] [--runs 3] [--rows 100 1000]

Pin it like the other benchmarks, e.g. `taskset -c 6 python3 bench/ezdxf_compare.py`.
Never run under CTest: it takes minutes.
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile

# The system's Python, which has ezdxf (python3-ezdxf).
EZDXF_PYTHON = "/usr/bin/python3"
EZDXF_READ = """
import sys, time, ezdxf
start = time.perf_counter()
doc = ezdxf.readfile(sys.argv[1])
wall = time.perf_counter() - start
print("%.9f %d" % (wall, len(doc.modelspace())))
"""


def seconds_of(command):
    out = subprocess.run(command, check=True, capture_output=True, text=True).stdout.split()
    return float(out[0])


def benchmark_seconds(bench, rows, folder):
    """The mean time of bench_dxf's ImportDxf of so many rows."""
    report = os.path.join(folder, "import.json")
    subprocess.run([bench, "--benchmark_filter=^ImportDxf/%d/" % rows, "--benchmark_out=" + report,
                    "--benchmark_out_format=json"], check=True, capture_output=True)
    with open(report) as file:
        run = json.load(file)["benchmarks"][0]
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[run["time_unit"]]
    return run["real_time"] * scale


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bench", default=os.path.join(here, "..", "build", "bench", "bench_dxf"))
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--rows", type=int, nargs="+", default=[100, 1000],
                        help="rows of 1000 entities each")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as folder:
        for rows in args.rows:
            path = os.path.join(folder, "drawing%d.dxf" % rows)
            subprocess.run([args.bench, "--write-drawing", str(rows), path], check=True)
            imports, ezdxf_reads = [], []
            for _ in range(args.runs):
                imports.append(seconds_of([args.bench, "--import", path]))
                ezdxf_reads.append(seconds_of([EZDXF_PYTHON, "-c", EZDXF_READ, path]))
            imported, read = statistics.median(imports), statistics.median(ezdxf_reads)
            repeated = statistics.median(benchmark_seconds(args.bench, rows, folder) for _ in range(args.runs))
            print("ezdxf/%d: %.3f s (min %.3f); import alone in a fresh process: %.3f s (min %.3f); "
                  "ImportDxf/%d in bench_dxf: %.3f s"
                  % (rows, read, min(ezdxf_reads), imported, min(imports), rows, repeated))
            print("fresh process: ImportDxf/%d / ezdxf/%d = %.3f (%.1fx faster)"
                  % (rows, rows, imported / read, read / imported))
            print("bench_dxf: ImportDxf/%d / ezdxf/%d = %.3f (%.1fx faster)"
                  % (rows, rows, repeated / read, read / repeated))
            sys.stdout.flush()


if __name__ == "__main__":
    main()
