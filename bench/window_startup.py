#!/usr/bin/env python3
"""Times the window's start, from starting the program to its window being
shown on an X display, with the 19-entry sample and with a page of 65,535
entries, in one run.

usage: window_startup.py BUILD_DIR [RUNS]
Needs Xvfb and xwininfo; the display is a private one.
"""
import os
import subprocess
import sys
import tempfile
import time


def shown(env):
    """True once a window named Brellix is mapped."""
    result = subprocess.run(["xwininfo", "-name", "Brellix       "], env=env, capture_output=True, text=True)
    return result.returncode == 0 and "IsViewable" in result.stdout


def start_once(program, path, env):
    start = time.perf_counter()
    process = subprocess.Popen([program, path], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    while not shown(env):
        time.sleep(0.002)
    elapsed = time.perf_counter() - start
    process.kill()
    process.wait()
    return elapsed


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 9
    display = f":{150 + os.getpid() % 100}"
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x1024x24"], stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb")
    try:
        time.sleep(1)
        with tempfile.TemporaryDirectory() as tmp:
            maker = os.path.join(build, "tools", "make-sample-tiff")
            sample, large = os.path.join(tmp, "sample.tif"), os.path.join(tmp, "65535.tif")
            subprocess.run([maker, sample], check=True)
            subprocess.run([maker, large, "--entries", "65535"], check=True)
            program = os.path.join(build, "ui", "brellix")
            medians = {}
            for name, path in (("sample (19 entries)", sample), ("65,535 entries", large)):
                times = sorted(start_once(program, path, env) for _ in range(runs))
                medians[name] = times[len(times) // 2]
                print(f"{name:<22} median {medians[name] * 1000:7.1f} ms   best {times[0] * 1000:7.1f} ms")
            print(f"ratio {medians['65,535 entries'] / medians['sample (19 entries)']:.2f}")
    finally:
        xvfb.kill()


if __name__ == "__main__":
    main()
