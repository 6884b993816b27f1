#!/usr/bin/env python3
"""Writes Hop's picture and sounds into resources/hop/ with Python's standard library alone (and oggenc,
from vorbis-tools, for the Ogg Vorbis one). The files it made are committed, so building Hop needs
neither; run it again after changing it."""
import math
import os
import random
import shutil
import struct
import subprocess
import tempfile
import wave
import zlib

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "resources", "hop")
os.makedirs(out, exist_ok=True)


def png(path, width, height, pixel):
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def brick(x, y):
    # Four rows of bricks, every other row shifted by half a brick, with pale mortar between.
    row, shift = y // 4, 4 if (y // 4) % 2 else 0
    mortar = y % 4 == 3 or (x + shift) % 8 == 7
    shade = 20 * ((x // 8 + row) % 2)
    return (235, 225, 205, 255) if mortar else (190 + shade // 2, 80 + shade, 50, 255)


def write_wav(path, samples, rate=22050):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s)) * 32767)) for s in samples))


png(os.path.join(out, "block.png"), 16, 16, brick)

# The hop: a short chirp rising from 400 to 900 Hz, faded in and out.
rate, n = 22050, int(22050 * 0.12)
phase, chirp = 0.0, []
for i in range(n):
    phase += 2 * math.pi * (400 + 500 * i / n) / rate
    chirp.append(0.5 * math.sin(phase) * min(1, i / 200, (n - i) / 600))
write_wav(os.path.join(out, "hop.wav"), chirp)

# The crash: a burst of noise dying away, in Ogg Vorbis.
random.seed(3)
burst = [random.uniform(-0.6, 0.6) * math.exp(-i / 2500) for i in range(int(rate * 0.3))]
if shutil.which("oggenc"):
    with tempfile.TemporaryDirectory() as tmp:
        write_wav(os.path.join(tmp, "crash.wav"), burst)
        subprocess.run(["oggenc", "-Q", "-q", "0", "-o", os.path.join(out, "crash.ogg"),
                        os.path.join(tmp, "crash.wav")], check=True)
else:
    print("oggenc not found (vorbis-tools): crash.ogg left as it is")
