#!/usr/bin/env python3
"""Packs the platform's region answers (regions.tsv.gz) into regions.txt.gz.

    pack_regions.py SOURCE.tsv.gz regions.txt.gz

One line per shape: a kind letter (E ellipse, R round rectangle, W winding
polygon, A alternate polygon), the call's arguments, and the pixel set as
bands. For E and R an extra field gives the rows at each tip that the
platform's corner walk never enters: there the answer holds whatever its row
buffer held before (spans that are not symmetric, or that differ between two
copies of one shape at different places), so those rows are not compared.

Bands, separated by ";": the first starts with "TOP:", a later one with
"+GAP:" when rows lie between it and the band above; "H*" when it is H rows
high (not 1); then its span edges (left, right, left, right ...) as
differences from the edges of the band above, or "=" and the edges themselves
when their number differs. An empty region is ".".
"""
import gzip
import sys


def tip_rows(w, h):
    """Rows at each tip of a w x h corner ellipse that the walk never enters."""
    a, b = w - 1, h - 1
    odd = b & 1
    dx, dy = 4 * (1 - a) * b * b, 4 * (odd + 1) * a * a
    err = dx + dy + odd * a * a
    x, y = 0, (h + 1) // 2 - 1
    while y > 0 and x <= w // 2:
        e2 = 2 * err
        if e2 >= dx:
            x += 1
            dx += 8 * b * b
            err += dx
        if e2 <= dy:
            y -= 1
            dy += 8 * a * a
            err += dy
    return y


def open_rows(kind, args):
    l, t, r, b = args[:4]
    w, h = abs(r - l) - 1, abs(b - t) - 1
    if w <= 0 or h <= 0:
        return 0
    ew, eh = (w, h) if kind == 'ellipse' else (min(abs(args[4]), w), min(abs(args[5]), h))
    return 0 if ew < 2 or eh < 2 else tip_rows(ew, eh)


def bands(rects):
    out = []
    for part in rects.split(';') if rects else []:
        l, t, r, b = map(int, part.split(','))
        if out and out[-1][0] == t and out[-1][1] == b:
            out[-1][2].extend((l, r))
        else:
            out.append([t, b, [l, r]])
    # Touching bands with the same spans are one band: only pixels count.
    merged = []
    for band in out:
        if merged and merged[-1][1] == band[0] and merged[-1][2] == band[2]:
            merged[-1][1] = band[1]
        else:
            merged.append(band)
    return merged


def encode(rects):
    fields, bottom, prev = [], None, []
    for t, b, edges in bands(rects):
        field = ''
        if bottom is None:
            field = f'{t}:'
        elif t != bottom:
            field = f'+{t - bottom}:'
        if b - t != 1:
            field += f'{b - t}*'
        if len(edges) != len(prev):
            field += '=' + ','.join(map(str, edges))
        else:
            field += ','.join(str(e - p) for e, p in zip(edges, prev))
        fields.append(field)
        bottom, prev = b, edges
    return ';'.join(fields) or '.'


def main():
    source, target = sys.argv[1], sys.argv[2]
    letters = {'ellipse': 'E', 'roundrect': 'R', 'winding': 'W', 'alternate': 'A'}
    lines = []
    with gzip.open(source, 'rt') as f:
        next(f)
        for line in f:
            kind, args, _type, _box, *rest = line.rstrip('\n').split('\t')
            rects = rest[0] if rest else ''
            if kind == 'polygon':
                mode, points = args.split(':')
                lines.append(f'{letters[mode]} {points} {encode(rects)}')
            else:
                nums = list(map(int, args.split(',')))
                lines.append(f'{letters[kind]} {args} {open_rows(kind, nums)} {encode(rects)}')
    with open(target, 'wb') as out:
        out.write(gzip.compress(('\n'.join(lines) + '\n').encode(), 9, mtime=0))


if __name__ == '__main__':
    main()
