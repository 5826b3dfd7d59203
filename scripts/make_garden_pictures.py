#!/usr/bin/env python3
"""Draws the calendar's four gardening pictures (100 x 100 PNG) into the data folder: a pea pod,
a carrot, a flower and a leafy green. Plain shapes filled on a white ground, written with zlib."""
import math, os, struct, sys, zlib

W = H = 100

def canvas():
    return [[(255, 255, 255) for _ in range(W)] for _ in range(H)]

def ellipse(img, cx, cy, rx, ry, colour, angle=0.0):
    ca, sa = math.cos(angle), math.sin(angle)
    for y in range(H):
        for x in range(W):
            dx, dy = x + 0.5 - cx, y + 0.5 - cy
            u, v = dx * ca + dy * sa, -dx * sa + dy * ca
            if (u / rx) ** 2 + (v / ry) ** 2 <= 1.0:
                img[y][x] = colour

def polygon(img, pts, colour):
    for y in range(H):
        for x in range(W):
            px, py, inside = x + 0.5, y + 0.5, False
            j = len(pts) - 1
            for i in range(len(pts)):
                xi, yi = pts[i]
                xj, yj = pts[j]
                if (yi > py) != (yj > py) and px < (xj - xi) * (py - yi) / (yj - yi) + xi:
                    inside = not inside
                j = i
            if inside:
                img[y][x] = colour

def line(img, x0, y0, x1, y1, width, colour):
    n = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
    for k in range(n + 1):
        t = k / n
        ellipse(img, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width / 2, width / 2, colour)

def peas():
    img = canvas()
    ellipse(img, 50, 52, 44, 18, (40, 130, 40), -0.35)
    ellipse(img, 50, 52, 38, 12, (120, 200, 90), -0.35)
    for k in range(5):
        t = (k - 2) * 14
        ellipse(img, 50 + t * math.cos(-0.35), 52 + t * math.sin(-0.35), 6.5, 6.5, (60, 160, 50))
    line(img, 88, 36, 96, 26, 3, (40, 110, 40))
    return img

def carrot():
    img = canvas()
    for dx in (-10, 0, 10):
        ellipse(img, 50 + dx, 20, 5, 16, (50, 150, 50), dx / 40.0)
    polygon(img, [(34, 32), (66, 32), (52, 96), (48, 96)], (235, 120, 30))
    for y in (45, 58, 71):
        line(img, 42 + (y - 32) * 0.2, y, 50, y + 2, 2, (190, 90, 20))
    return img

def flower():
    img = canvas()
    line(img, 50, 55, 50, 98, 4, (50, 140, 50))
    ellipse(img, 38, 80, 10, 4, (60, 160, 60), -0.5)
    for k in range(8):
        a = k * math.pi / 4
        ellipse(img, 50 + 17 * math.cos(a), 38 + 17 * math.sin(a), 11, 6, (220, 70, 140), a)
    ellipse(img, 50, 38, 9, 9, (250, 200, 40))
    return img

def leafy():
    img = canvas()
    for a, r in ((-0.9, 34), (0.0, 40), (0.9, 34), (-0.45, 38), (0.45, 38)):
        cx, cy = 50 + math.sin(a) * r * 0.6, 88 - math.cos(a) * r * 0.9
        ellipse(img, cx, cy, 11, 26, (50 + int(60 * abs(a)), 150, 50), a)
        line(img, 50, 92, cx, cy, 1.5, (200, 230, 170))
    return img

def write_png(path, img):
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in img)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)

if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "data")
    for name, draw in (("Peas_100", peas), ("Carrot_100", carrot), ("Flower_100", flower), ("Leafy_100", leafy)):
        write_png(os.path.join(out, name + ".png"), draw())
