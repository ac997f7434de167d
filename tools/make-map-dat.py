#!/usr/bin/env python3
"""Builds dat/map.dat, the console's outline map, from the prefecture map of
Japan in the npm package @svg-maps/japan (CC BY 4.0, see dat/map-attribution.txt).

    tools/make-map-dat.py [--svg japan.svg] [--out dat/map.dat]

Without --svg the package is fetched with `npm pack` into a temporary folder
(nothing is installed into the source tree). Each prefecture becomes one area
with its ALL JA multiplier number and a centre point inside it (a second one
inside its largest island, when it has one big enough to see); the outlines are
simplified to a few thousand points. The package draws Hokkaido as one shape:
it is cut into its 14 districts (101-114) by the nearest district seat, with
straight borders drawn inside the island. Ogasawara (48) is part of Tokyo's
shape and has no area of its own.
"""
import argparse
import math
import pathlib
import re
import subprocess
import sys
import tarfile
import tempfile

# svg id -> (multiplier number or None, name)
PREFECTURES = {
    "hokkaido": (None, "北海道"), "aomori": (2, "青森"), "iwate": (3, "岩手"), "akita": (4, "秋田"),
    "yamagata": (5, "山形"), "miyagi": (6, "宮城"), "fukushima": (7, "福島"), "niigata": (8, "新潟"),
    "nagano": (9, "長野"), "tokyo": (10, "東京"), "kanagawa": (11, "神奈川"), "chiba": (12, "千葉"),
    "saitama": (13, "埼玉"), "ibaraki": (14, "茨城"), "tochigi": (15, "栃木"), "gunma": (16, "群馬"),
    "yamanashi": (17, "山梨"), "shizuoka": (18, "静岡"), "gifu": (19, "岐阜"), "aichi": (20, "愛知"),
    "mie": (21, "三重"), "kyoto": (22, "京都"), "shiga": (23, "滋賀"), "nara": (24, "奈良"),
    "osaka": (25, "大阪"), "wakayama": (26, "和歌山"), "hyogo": (27, "兵庫"), "toyama": (28, "富山"),
    "fukui": (29, "福井"), "ishikawa": (30, "石川"), "okayama": (31, "岡山"), "shimane": (32, "島根"),
    "yamaguchi": (33, "山口"), "tottori": (34, "鳥取"), "hiroshima": (35, "広島"), "kagawa": (36, "香川"),
    "tokushima": (37, "徳島"), "ehime": (38, "愛媛"), "kochi": (39, "高知"), "fukuoka": (40, "福岡"),
    "saga": (41, "佐賀"), "nagasaki": (42, "長崎"), "kumamoto": (43, "熊本"), "oita": (44, "大分"),
    "miyazaki": (45, "宮崎"), "kagoshima": (46, "鹿児島"), "okinawa": (47, "沖縄"),
}

SCALE = 2.0        # map units per svg unit: integers keep enough detail
MARGIN = 4         # keeps every point away from 0 0, the polyline separator
TOLERANCE = 0.35   # svg units; Douglas-Peucker


def fetch_svg(folder):
    subprocess.run(["npm", "pack", "--silent", "@svg-maps/japan@2.0.0"], cwd=folder, check=True,
                   stdout=subprocess.DEVNULL)
    archive = next(pathlib.Path(folder).glob("svg-maps-japan-*.tgz"))
    with tarfile.open(archive) as tar:
        return tar.extractfile("package/japan.svg").read().decode("utf-8")


def rings_of(path_data):
    """The closed rings of a path made of relative 'm' and 'z' commands."""
    rings, ring = [], []
    x = y = 0.0
    start = (0.0, 0.0)
    for command, body in re.findall(r"([mMzZ])([^mMzZ]*)", path_data):
        if command in "zZ":
            if ring:
                rings.append(ring)
            ring = []
            x, y = start
            continue
        numbers = [float(n) for n in re.findall(r"-?\d*\.?\d+(?:e-?\d+)?", body)]
        pairs = list(zip(numbers[0::2], numbers[1::2]))
        if ring:
            rings.append(ring)
        ring = []
        for i, (dx, dy) in enumerate(pairs):
            if command == "M" and i == 0:
                x, y = dx, dy
            else:
                x, y = x + dx, y + dy
            if i == 0:
                start = (x, y)
            ring.append((x, y))
    if ring:
        rings.append(ring)
    return rings


def simplify(points, tolerance):
    if len(points) < 4:
        return points
    keep = [False] * len(points)
    keep[0] = keep[-1] = True
    stack = [(0, len(points) - 1)]
    while stack:
        a, b = stack.pop()
        (ax, ay), (bx, by) = points[a], points[b]
        length = math.hypot(bx - ax, by - ay)
        far, far_at = 0.0, None
        for i in range(a + 1, b):
            px, py = points[i]
            if length == 0:
                d = math.hypot(px - ax, py - ay)
            else:
                d = abs((bx - ax) * (ay - py) - (ax - px) * (by - ay)) / length
            if d > far:
                far, far_at = d, i
        if far_at is not None and far > tolerance:
            keep[far_at] = True
            stack += [(a, far_at), (far_at, b)]
    return [p for p, k in zip(points, keep) if k]


def area(ring):
    return abs(sum(x0 * y1 - x1 * y0 for (x0, y0), (x1, y1) in zip(ring, ring[1:] + ring[:1]))) / 2


def inside(ring, x, y):
    result = False
    for (x0, y0), (x1, y1) in zip(ring, ring[1:] + ring[:1]):
        if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
            result = not result
    return result


def edge_distance(ring, x, y):
    best = float("inf")
    for (x0, y0), (x1, y1) in zip(ring, ring[1:] + ring[:1]):
        dx, dy = x1 - x0, y1 - y0
        t = 0.0 if dx == dy == 0 else max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
        best = min(best, math.hypot(x - x0 - t * dx, y - y0 - t * dy))
    return best


def deepest_point(ring, steps=40):
    """The point of the ring farthest from its edges, on a grid: a flood fill
    started there is safe from the outline even at small sizes."""
    xs, ys = [p[0] for p in ring], [p[1] for p in ring]
    best, best_at = -1.0, None
    for i in range(steps + 1):
        for j in range(steps + 1):
            x = min(xs) + (max(xs) - min(xs)) * i / steps
            y = min(ys) + (max(ys) - min(ys)) * j / steps
            if inside(ring, x, y):
                d = edge_distance(ring, x, y)
                if d > best:
                    best, best_at = d, (x, y)
    return best_at or (sum(xs) / len(xs), sum(ys) / len(ys))


# Hokkaido's 14 districts (ALL JA 101-114) and the seat of each district's
# office (latitude, longitude). The source draws the island as one shape, so the
# districts are cut from it by the nearest seat: a rough border, but every
# district gets its own part of the island to colour.
HOKKAIDO_DISTRICTS = [
    (101, "宗谷", 45.4156, 141.6731), (102, "留萌", 43.9408, 141.6369),
    (103, "上川", 43.7706, 142.3650), (104, "オホーツク", 44.0206, 144.2733),
    (105, "空知", 43.1961, 141.7758), (106, "石狩", 43.0642, 141.3469),
    (107, "根室", 43.3300, 145.5828), (108, "後志", 42.9017, 140.7589),
    (109, "十勝", 42.9239, 143.1961), (110, "釧路", 42.9850, 144.3814),
    (111, "日高", 42.1686, 142.7681), (112, "胆振", 42.3153, 140.9736),
    (113, "檜山", 41.8692, 140.1275), (114, "渡島", 41.7686, 140.7289),
]
# Where the island's extremes lie, to place the seats on the source's drawing:
# Cape Soya (north, 45.5225 N), Cape Shirakami (south, 41.3986 N), Okushiri
# island (139.47 E) and Cape Nosappu (east, 145.817 E). Rishiri and Rebun land
# within half a unit of their drawn islands with this fit.
HOKKAIDO_FIT = {"north": 45.5225, "south": 41.3986, "west": 139.47, "east": 145.817}
BORDER_STEP = 0.25   # svg units between the samples along a border


def main_ring(path_data):
    return max(rings_of(path_data), key=area)


def hokkaido_seats(ring):
    """The district seats in svg units, fitted to the island's drawn extremes."""
    ys = [p[1] for p in ring]
    xs = [p[0] for p in ring]
    okushiri = sorted(rings_of_cache["hokkaido"], key=area, reverse=True)[2]
    west_x = sum(p[0] for p in okushiri) / len(okushiri)
    fit = HOKKAIDO_FIT
    x_per_degree = (max(xs) - west_x) / (fit["east"] - fit["west"])
    y_per_degree = (max(ys) - min(ys)) / (fit["north"] - fit["south"])
    return [(number, name, (west_x + (lon - fit["west"]) * x_per_degree,
                            min(ys) + (fit["north"] - lat) * y_per_degree))
            for number, name, lat, lon in HOKKAIDO_DISTRICTS]


def nearest_seat(seats, x, y):
    return min(range(len(seats)), key=lambda i: math.hypot(x - seats[i][2][0], y - seats[i][2][1]))


def hokkaido_districts(ring, steps=160):
    """Each district with the point of its part of the island farthest from the
    coast and from the borders, where a flood fill is safe."""
    seats = hokkaido_seats(ring)
    xs, ys = [p[0] for p in ring], [p[1] for p in ring]
    best = [(-1.0, None)] * len(seats)
    for i in range(steps + 1):
        for j in range(steps + 1):
            x = min(xs) + (max(xs) - min(xs)) * i / steps
            y = min(ys) + (max(ys) - min(ys)) * j / steps
            if not inside(ring, x, y):
                continue
            k = nearest_seat(seats, x, y)
            sk = seats[k][2]
            to_border = min((math.hypot(x - s[0], y - s[1]) ** 2 - math.hypot(x - sk[0], y - sk[1]) ** 2)
                            / (2 * math.hypot(s[0] - sk[0], s[1] - sk[1]))
                            for n, (_, _, s) in enumerate(seats) if n != k)
            d = min(edge_distance(ring, x, y), to_border)
            if d > best[k][0]:
                best[k] = (d, (x, y))
    return [(number, name, at if at else seat)
            for (number, name, seat), (_, at) in zip(seats, best)]


def hokkaido_borders(ring):
    """The straight borders between neighbouring districts inside the island,
    as segments; each runs a step past its ends so a fill cannot slip through."""
    seats = hokkaido_seats(ring)
    xs, ys = [p[0] for p in ring], [p[1] for p in ring]
    reach = math.hypot(max(xs) - min(xs), max(ys) - min(ys))
    segments = []
    for a in range(len(seats)):
        for b in range(a + 1, len(seats)):
            sa, sb = seats[a][2], seats[b][2]
            mx, my = (sa[0] + sb[0]) / 2, (sa[1] + sb[1]) / 2
            length = math.hypot(sb[0] - sa[0], sb[1] - sa[1])
            dx, dy = -(sb[1] - sa[1]) / length, (sb[0] - sa[0]) / length
            run = []
            steps = int(2 * reach / BORDER_STEP)
            for n in range(-steps // 2, steps // 2 + 1):
                t = n * BORDER_STEP
                x, y = mx + dx * t, my + dy * t
                d = math.hypot(x - sa[0], y - sa[1])
                on_border = inside(ring, x, y) and all(
                    math.hypot(x - s[0], y - s[1]) >= d - 1e-9
                    for k, (_, _, s) in enumerate(seats) if k not in (a, b))
                if on_border:
                    run.append(t)
                elif run:
                    segments.append((run[0], run[-1], mx, my, dx, dy))
                    run = []
            if run:
                segments.append((run[0], run[-1], mx, my, dx, dy))
    return [((mx + dx * (t0 - BORDER_STEP), my + dy * (t0 - BORDER_STEP)),
             (mx + dx * (t1 + BORDER_STEP), my + dy * (t1 + BORDER_STEP)))
            for t0, t1, mx, my, dx, dy in segments if t1 > t0]


rings_of_cache = {}


ORIGIN = [0.0, 0.0]   # the top-left corner of the land, so the map fills its picture


def to_map(point):
    return (int(round((point[0] - ORIGIN[0]) * SCALE)) + MARGIN,
            int(round((point[1] - ORIGIN[1]) * SCALE)) + MARGIN)


def build(svg):
    shapes = dict(re.findall(r'<path[^>]*?\sid="([^"]+)"[^>]*?\sd="([^"]+)"', svg, re.S))
    rings_of_cache["hokkaido"] = rings_of(shapes.get("hokkaido", ""))
    missing = set(PREFECTURES) - set(shapes)
    if missing:
        sys.exit("prefectures missing from the map: " + ", ".join(sorted(missing)))
    every = [p for key in PREFECTURES for ring in rings_of(shapes[key]) for p in ring]
    ORIGIN[0] = min(p[0] for p in every)
    ORIGIN[1] = min(p[1] for p in every)
    corner = to_map((max(p[0] for p in every), max(p[1] for p in every)))
    lines = ["%d %d" % corner]
    outline = []
    points = 0
    for key, (number, name) in PREFECTURES.items():
        rings = [r for r in (simplify(r + [r[0]], TOLERANCE) for r in rings_of(shapes[key])) if len(r) >= 4]
        rings.sort(key=area, reverse=True)
        centres = [deepest_point(rings[0][:-1])]
        # A second island big enough to see (Sado, Tsushima, Amami, ...).
        if len(rings) > 1 and area(rings[1]) > 0.08 * area(rings[0]) and area(rings[1]) > 6:
            centres.append(deepest_point(rings[1][:-1]))
        if key == "hokkaido":
            # One area per district, each with a centre inside its own part of
            # the island; the borders between them join the outline below.
            for number, name, centre in hokkaido_districts(rings[0][:-1]):
                lines += ["%d;%s" % (number, name), "1", "%d , %d" % to_map(centre)]
        else:
            lines.append(name if number is None else "%d;%s" % (number, name))
            lines.append(str(len(centres)))
            # The additional centres come first, the main one last.
            for c in centres[1:] + centres[:1]:
                lines.append("%d , %d" % to_map(c))
        for ring in rings:
            mapped = []
            for p in ring:
                q = to_map(p)
                if not mapped or mapped[-1] != q:
                    mapped.append(q)
            outline += ["%d %d" % q for q in mapped] + ["0 0"]
            points += len(mapped)
    lines.append("END")
    for a, b in hokkaido_borders(main_ring(shapes["hokkaido"])):
        outline += ["%d %d" % to_map(a), "%d %d" % to_map(b), "0 0"]
        points += 2
    lines += outline
    return "\r\n".join(lines) + "\r\n", points


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--svg", help="japan.svg of @svg-maps/japan (fetched with npm when missing)")
    parser.add_argument("--out", default=str(pathlib.Path(__file__).resolve().parent.parent / "dat" / "map.dat"))
    args = parser.parse_args()
    if args.svg:
        svg = pathlib.Path(args.svg).read_text(encoding="utf-8")
    else:
        with tempfile.TemporaryDirectory() as folder:
            svg = fetch_svg(folder)
    text, points = build(svg)
    pathlib.Path(args.out).write_bytes(text.encode("cp932"))
    print("%s: %d areas, %d outline points" % (args.out, len(PREFECTURES), points))


if __name__ == "__main__":
    main()
