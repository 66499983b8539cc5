#!/usr/bin/env python3
"""Draws the home-screen icon: a spring coil on the game's night blue, as a PNG of the given size."""
import math
import struct
import sys
import zlib


def icon(size):
    bg = (29, 37, 64)
    coil = (255, 201, 74)
    shade = (214, 120, 40)
    pixels = [[bg] * size for _ in range(size)]
    # A coil seen from the side: a sine band whose front half is bright and back half shaded.
    turns, half_width = 4.0, 0.26 * size
    thickness = 0.055 * size
    top, bottom = 0.2 * size, 0.8 * size
    for y in range(size):
        for x in range(size):
            best = None
            for back in (True, False):
                # Distance to the coil's centre line at this height, tested on both halves.
                t = (y - top) / (bottom - top)
                if t < -0.05 or t > 1.05:
                    continue
                phase = t * turns * 2 * math.pi
                cx = size / 2 + half_width * math.sin(phase)
                front = math.cos(phase) > 0
                if front == back:
                    continue
                if abs(x - cx) < thickness * (1.2 if front else 0.9):
                    best = coil if front else shade
            if best:
                pixels[y][x] = best
    raw = b''.join(b'\x00' + bytes(c for p in row for c in p) for row in pixels)

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)

    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', size, size, 8, 2, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


if __name__ == '__main__':
    size, path = int(sys.argv[1]), sys.argv[2]
    with open(path, 'wb') as f:
        f.write(icon(size))
