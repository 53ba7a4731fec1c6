#!/usr/bin/env python3
"""Runs lorentz-gas-batch and sets the measurements against the estimates of Theory.pdf.

    scripts/theory-table.py [--batch build/lorentz-gas-batch] [--html FILE] [--quick]

Prints one table per experiment in Markdown and, with --html, writes them into FILE as the
rows that resources/theory/Theory.html holds. --quick runs a tenth of the electrons (for a try; the
document's figures come from a full run, about five minutes on 15 cores). Needs python3 only.
"""

import argparse
import csv
import io
import math
import os
import subprocess
import sys
import tempfile

R0, A, OMEGA, V0 = 10.0, 5.0, 3.0, 100.0


def free_path(spacing, radius=R0, amplitude=A):
    """pi |Q| / |dQ| per cell, with the phase-averaged area of the disc."""
    return (spacing ** 2 - math.pi * (radius ** 2 + amplitude ** 2 / 2)) / (2 * radius)


def free_path_in_step(spacing, points=10000):
    """With every disc at the same phase: 1 / <1 / l(t)> over a period, l(t) = pi |Q(t)| / |dQ(t)|."""
    rates = 0.0
    for k in range(points):
        radius = R0 + A * math.sin(2 * math.pi * k / points)
        rates += 2 * radius / (spacing ** 2 - math.pi * radius ** 2)
    return points / rates


def gains(amplitude, omega, kick='amplitude'):
    """Per collision: <d(v^2)> and v <dv> for a kick kappa cos(theta)."""
    kappa = 2 * amplitude * omega if kick == 'wall' else amplitude
    return kappa * (amplitude * omega + kappa / 2), kappa * (amplitude * omega + kappa / 6) / 2


class Run:
    """One run of the batch command and what its samples give."""

    def __init__(self, batch, options, electrons, speed=V0):
        arguments = [batch, '--quiet', '--electrons', str(electrons), '--speed', str(speed)] + options
        text = subprocess.run(arguments, check=True, capture_output=True, text=True).stdout
        rows = [[float(x) for x in row] for row in list(csv.reader(io.StringIO(text)))[1:]]
        self.rows = rows
        self.electrons = electrons
        self.speed = speed
        integral, time, mean = 0.0, 0.0, speed
        for row in rows:
            integral += (row[0] - time) * (row[1] + mean) / 2
            time, mean = row[0], row[1]
        last = rows[-1]
        self.time = last[0]
        self.mean = last[1]
        self.rms = last[4]
        self.collisions = last[5]
        self.walls = last[6]
        self.free_path = electrons * integral / last[5]
        self.path_between_any = electrons * integral / (last[5] + last[6])
        self.mean_rate = (last[1] - speed) / last[0]
        self.rms_rate = (last[4] ** 2 - speed ** 2) / (2 * integral)
        self.gain = electrons * (last[4] ** 2 - speed ** 2) / last[5]
        self.mean_gain = electrons * (last[1] - speed) / last[5]
        self.spread = math.sqrt(max(last[4] ** 2 - last[1] ** 2, 0.0))

    def rate_between(self, t1, t2):
        """Growth of the mean speed between two times, by least squares."""
        points = [(r[0], r[1]) for r in self.rows if t1 <= r[0] <= t2]
        n = len(points)
        st = sum(p[0] for p in points)
        sm = sum(p[1] for p in points)
        stt = sum(p[0] ** 2 for p in points)
        stm = sum(p[0] * p[1] for p in points)
        return (n * stm - st * sm) / (n * stt - st * st)

    def spread_at(self, t):
        row = min(self.rows, key=lambda r: abs(r[0] - t))
        return math.sqrt(max(row[4] ** 2 - row[1] ** 2, 0.0)), row[1]


def gamma_and_maxwell_distances(batch, options, electrons):
    """Total-variation distances of the last histogram from the gamma law of shape
    3 (omega + 1/6) and from the 2-D Maxwell law, both with the measured mean."""
    with tempfile.TemporaryDirectory() as folder:
        name = os.path.join(folder, 'histogram.csv')
        subprocess.run([batch, '--quiet', '--electrons', str(electrons), '--output', os.path.join(folder, 's.csv'),
                        '--histogram', name] + options, check=True)
        with open(name) as f:
            last = list(csv.reader(f))[-1]
    lower, upper = float(last[1]), float(last[2])
    counts = [float(c) for c in last[3:]]
    total = sum(counts)
    width = (upper - lower) / len(counts)
    speeds = [lower + (i + 0.5) * width for i in range(len(counts))]
    mean = sum(c * v for c, v in zip(counts, speeds)) / total
    shape = 3 * (OMEGA + 1 / 6)

    def gamma(v):
        scale = mean / shape
        return math.exp((shape - 1) * math.log(v / scale) - v / scale - math.lgamma(shape)) / scale

    def maxwell(v):
        thermal = 2 * mean / math.sqrt(math.pi)  # f ~ v exp(-v^2 / vt^2), mean vt sqrt(pi) / 2
        return 2 * v / thermal ** 2 * math.exp(-(v / thermal) ** 2)

    def distance(law):
        return 0.5 * sum(abs(c / total - law(v) * width) for c, v in zip(counts, speeds) if v > 0)

    return distance(gamma), distance(maxwell), shape


def cell(value, digits=3):
    if isinstance(value, str):
        return value
    text = f'{value:.{digits}g}' if abs(value) < 1000 else f'{value:,.0f}'.replace(',', ' ')
    return text.replace('.', ',').replace('-', '−')


class Tables:
    def __init__(self, html):
        self.html = open(html, 'w') if html else None

    def table(self, title, header, rows):
        if self.html:
            lines = [f'<!-- {title} -->', '<thead><tr>' + ''.join(f'<th>{h}</th>' for h in header) + '</tr></thead>']
            lines += ['<tr>' + ''.join(f'<td align="center">{cell(c)}</td>' for c in row) + '</tr>' for row in rows]
            self.html.write('\n'.join(lines) + '\n')
            self.html.flush()
        lines = [f'\n### {title}\n', '| ' + ' | '.join(header) + ' |', '|' + '---|' * len(header)]
        lines += ['| ' + ' | '.join(cell(c) for c in row) + ' |' for row in rows]
        print('\n'.join(lines), flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--batch', default='build/lorentz-gas-batch')
    parser.add_argument('--html', metavar='FILE')
    parser.add_argument('--quick', action='store_true')
    arguments = parser.parse_args()
    batch = arguments.batch
    scale = 10 if arguments.quick else 1
    big, medium, small = 100000 // scale, 10000 // scale, 2000 // scale
    tables = Tables(arguments.html)

    first = Run(batch, ['--time', '1', '--every', '1'], 1000)
    tables.table('the first sample', ['время первого замера', 'наименьшая', 'наибольшая'],
                 [[first.rows[0][0], first.rows[0][2], first.rows[0][3]]])

    rows = []
    for spacing, time in [(64.5, 100), (34.5, 300)]:
        run = Run(batch, ['--spacing', str(spacing), '--time', str(time)], 1000)
        steps = run.electrons * round(time * 60)
        rows.append([spacing, time, steps / (run.collisions + run.walls), run.rows[-1][3]])
    tables.table('events per step of an electron, 1000 electrons',
                 ['шаг решётки', 'время', 'шагов электрона на событие', 'наибольшая скорость в конце'], rows)

    rows = []
    for omega, amplitude in [(1, 5), (3, 5), (6, 5), (3, 2.5)]:
        run = Run(batch, ['--frequency', str(omega), '--amplitude', str(amplitude)], big)
        ell = free_path(64.5, amplitude=amplitude)
        gain, mean_gain = gains(amplitude, omega)
        rows.append([f'{omega}; {cell(amplitude)}', run.mean_rate, mean_gain / ell, run.rms_rate, gain / (2 * ell),
                     run.mean_rate / run.rms_rate, (omega + 1 / 6) / (omega + 1 / 2)])
    tables.table(f'growth at 64.5, {big} electrons, t = 0..100',
                 ['ω; A', 'd⟨v⟩/dt', 'оценка', 'd⟨v²⟩/dt ÷ 2⟨v⟩', 'оценка', 'отношение', '(ω+⅙)/(ω+½)'], rows)

    rows = []
    for spacing in [34.5, 49.5, 64.5, 79.5, 94.5]:
        run = Run(batch, ['--spacing', str(spacing)], medium)
        ell = free_path(spacing)
        gain, mean_gain = gains(A, OMEGA)
        rows.append([spacing, run.free_path, ell, free_path(spacing, amplitude=0), run.mean_rate, mean_gain / ell,
                     run.rms_rate, gain / (2 * ell)])
    tables.table(f'spacings, {medium} electrons, t = 0..100',
                 ['шаг d', 'ℓ', 'π|Q|/|∂Q|', 'A = 0', 'd⟨v⟩/dt', 'оценка', 'd⟨v²⟩/dt ÷ 2⟨v⟩', 'оценка'], rows)

    rows = []
    for radius, spacing in [(2.5, 34.5), (10, 34.5), (10, 64.5), (40, 94.5)]:
        ell = free_path(spacing, radius=radius, amplitude=0)
        row = [f'{cell(radius)}; {cell(spacing)}', ell]
        for time in [2, 10, 50]:
            run = Run(batch, ['--amplitude', '0', '--radius', str(radius), '--spacing', str(spacing),
                              '--time', str(time)], medium, speed=1000)
            row.append(f'{100 * (run.free_path / ell - 1):+.2f} %'.replace('.', ',').replace('-', '−'))
        row.append(f'{100 * 0.1 / radius:.2f} %'.replace('.', ','))
        rows.append(row)
    tables.table(f'fixed discs, speed 1000, {medium} electrons', ['R; d', 'π|Q|/|∂Q|', 't = 2', 't = 10', 't = 50',
                                                                  '0,1/R'], rows)

    rows = []
    for spacing in [34.5, 64.5]:
        for speed in [100, 300, 1000, 3000]:
            run = Run(batch, ['--spacing', str(spacing), '--time', '10'], medium, speed=speed)
            gain, mean_gain = gains(A, OMEGA)
            rows.append([spacing, speed, run.gain, gain, run.mean_gain, mean_gain / speed])
    gain, mean_gain = gains(A, OMEGA)
    periods = 2 * math.pi * 10 / OMEGA  # ten periods: in-step discs end where they started
    for speed in [100, 1000, 3000]:
        run = Run(batch, ['--spacing', '34.5', '--phases', 'equal', '--time', f'{periods:.3f}'], medium, speed=speed)
        rows.append(['34,5; equal, 10 периодов', speed, run.gain, gain, run.mean_gain, mean_gain / speed])
    for steps in [60, 240, 960]:
        run = Run(batch, ['--spacing', '34.5', '--time', '3', '--steps-per-unit', str(steps)], medium, speed=3000)
        rows.append([f'34,5; {steps} шагов, t = 0..3', 3000, run.gain, gain, run.mean_gain, mean_gain / 3000])
    tables.table(f'speed dependence, {medium} electrons, t = 0..10',
                 ['решётка', 'v₀', '⟨Δ(v²)⟩', 'A²(ω+½)', '⟨Δv⟩', 'A²(ω+⅙)/(2v₀)'], rows)

    long = Run(batch, ['--spacing', '34.5', '--time', '2000', '--every', '10'], 1000 // scale)
    tables.table('34.5 over a long run, 1000 electrons', ['отрезок t', 'd⟨v⟩/dt', '⟨v⟩ в конце'],
                 [[f'{t1}..{t2}', long.rate_between(t1, t2), long.spread_at(t2)[1]]
                  for t1, t2 in [(0, 100), (400, 500), (900, 1000), (1900, 2000)]])

    rows = []
    late = Run(batch, ['--time', '3000', '--every', '10'], small)
    for t in [25, 100, 1000, 3000]:
        spread, mean = late.spread_at(t)
        rows.append([t, mean, spread, math.sqrt(V0 * t * A ** 2 / (3 * free_path(64.5))), spread / mean])
    gamma, maxwell, shape = gamma_and_maxwell_distances(batch, ['--time', '3000', '--every', '100'], medium)
    rows.append([f'форма ≈ {cell(shape)}: до гаммы {cell(gamma, 2)}, до Максвелла {cell(maxwell, 2)}',
                 '', '', '', 1 / math.sqrt(shape)])
    tables.table(f'spread at 64.5, {small} electrons', ['момент t', '⟨v⟩', 'σ', '√(v₀tA²/3ℓ)', 'σ/⟨v⟩'], rows)

    rows = []
    periods = f'{2 * math.pi * 48 / OMEGA:.3f}'  # 48 whole periods, about 100 units
    for spacing in [34.5, 64.5]:
        for phases in ['shuffled', 'equal']:
            run = Run(batch, ['--spacing', str(spacing), '--phases', phases, '--time', periods], medium)
            estimate = free_path(spacing) if phases == 'shuffled' else free_path_in_step(spacing)
            rows.append([spacing, phases, run.free_path, estimate, run.gain, run.mean_rate, run.path_between_any])
    for spacing in [34.5, 64.5]:
        for grid in ['6x5', '24x20']:
            run = Run(batch, ['--spacing', str(spacing), '--grid', grid], medium)
            rows.append([f'{cell(spacing)}; {grid}', 'shuffled', run.free_path, free_path(spacing), run.gain,
                         run.mean_rate, run.path_between_any])
    tables.table(f'phases and boxes, {medium} electrons, t = 0..100 (phases: 48 periods, 100.5)',
                 ['опыт', 'фазы', 'ℓ', 'оценка ℓ', '⟨Δ(v²)⟩', 'd⟨v⟩/dt', 'путь со стенками'], rows)

    rows = []
    for phases in ['shuffled', 'equal']:
        page = Run(batch, ['--phases', phases], medium)
        wall = Run(batch, ['--phases', phases, '--kick', 'wall'], medium)
        rows.append([phases, page.gain, wall.gain, page.gain / wall.gain, gains(A, OMEGA)[0] / gains(A, OMEGA, 'wall')[0]])
    tables.table(f'the page\'s kick against the elastic wall, 64.5, {medium} electrons',
                 ['фазы', '⟨Δ(v²)⟩, A cos θ', '⟨Δ(v²)⟩, 2Aω cos θ', 'отношение', 'оценка'], rows)

    slopes = [Run(batch, ['--seed', str(seed)], medium).mean_rate for seed in range(1, 6)]
    average = sum(slopes) / len(slopes)
    deviation = math.sqrt(sum((x - average) ** 2 for x in slopes) / (len(slopes) - 1))
    tables.table(f'five seeds at the start-up record, {medium} electrons',
                 ['--seed', 'd⟨v⟩/dt'], [[k + 1, x] for k, x in enumerate(slopes)]
                 + [['среднее ± σ', f'{cell(average)} ± {cell(deviation, 2)}']])


if __name__ == '__main__':
    sys.exit(main())
