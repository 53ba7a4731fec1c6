#!/usr/bin/env python3
"""Runs lorentz-gas-batch and sets the measurements against the estimates of Theory.pdf.

    scripts/theory-table.py [--batch build/lorentz-gas-batch] [--html FILE] [--jobs 6] [--seeds 8] [--quick]

Prints one table per experiment in Markdown and, with --html, writes them into FILE as the
rows that resources/theory/Theory.html holds. Every experiment that depends on the arrangement
of the centres' phases runs once for each of the seeds 1 … --seeds (--seed N) and gives the mean
± the standard deviation over the seeds; "own" is the error that the electrons' own scatter
alone would give one run (the 1/√N error). --jobs runs that many batch commands at a time, one
thread each. --quick runs a tenth of the electrons (for a try; the document's figures come from
a full run, about five minutes with six jobs). Needs python3 only.
"""

import argparse
import concurrent.futures
import csv
import io
import math
import os
import statistics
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


def kick_scale(kick, amplitude=A, omega=OMEGA):
    return 2 * amplitude * omega if kick == 'wall' else amplitude


def gains(amplitude, omega, kick='amplitude'):
    """Per collision: <d(v^2)> and v <dv> for a kick kappa cos(theta)."""
    kappa = kick_scale(kick, amplitude, omega)
    return kappa * (amplitude * omega + kappa / 2), kappa * (amplitude * omega + kappa / 6) / 2


def gamma_shape(kick, amplitude=A, omega=OMEGA):
    """k = 3 A omega / kappa + 1/2: the late v / t is gamma-distributed with this shape."""
    return 3 * amplitude * omega / kick_scale(kick, amplitude, omega) + 0.5


class Run:
    """One run of the batch command and what its samples give."""

    def __init__(self, rows, electrons, speed):
        self.rows = rows
        self.electrons = electrons
        self.speed = speed
        integral, time, mean = 0.0, 0.0, speed
        self.integrals = []
        for row in rows:
            integral += (row[0] - time) * (row[1] + mean) / 2
            time, mean = row[0], row[1]
            self.integrals.append(integral)
        last = rows[-1]
        n = electrons
        self.time = last[0]
        self.collisions = last[5]
        self.spread = spread_of(last)
        self.free_path = n * integral / last[5] if last[5] else math.inf
        self.path_between_any = n * integral / (last[5] + last[6])
        self.mean_rate = (last[1] - speed) / last[0]
        self.rms_rate = (last[4] ** 2 - speed ** 2) / (2 * integral)
        self.gain = n * (last[4] ** 2 - speed ** 2) / last[5] if last[5] else 0.0
        self.mean_gain = n * (last[1] - speed) / last[5] if last[5] else 0.0
        # The 1/sqrt(N) errors of one run: the mean over N electrons of v (spread sigma)
        # and of v^2 (spread about 2 <v> sigma).
        own_mean = self.spread / math.sqrt(n)
        own_square = 2 * last[1] * self.spread / math.sqrt(n)
        self.own = {'mean_rate': own_mean / last[0], 'rms_rate': own_square / (2 * integral),
                    'gain': n * own_square / last[5] if last[5] else 0.0,
                    'free_path': self.free_path / math.sqrt(max(last[5], 1))}

    def row_at(self, t):
        return min(range(len(self.rows)), key=lambda i: abs(self.rows[i][0] - t))

    def rate_between(self, t1, t2):
        """Growth of the mean speed between two times, by least squares."""
        points = [(r[0], r[1]) for r in self.rows if t1 <= r[0] <= t2]
        n = len(points)
        st = sum(p[0] for p in points)
        sm = sum(p[1] for p in points)
        stt = sum(p[0] ** 2 for p in points)
        stm = sum(p[0] * p[1] for p in points)
        return (n * stm - st * sm) / (n * stt - st * st)

    def least_squares_rate(self):
        return self.rate_between(-1, math.inf)

    def readme_paths(self):
        """The README's awk: the path from the first row to the last over the collisions since
        the first row, with centres and with any reflection."""
        path = 0.0
        for previous, row in zip(self.rows, self.rows[1:]):
            path += (row[0] - previous[0]) * (row[1] + previous[1]) / 2
        first, last = self.rows[0], self.rows[-1]
        centres = last[5] - first[5]
        return self.electrons * path / centres, self.electrons * path / (centres + last[6] - first[6])

    def path_excess_between(self, t1, t2, ell):
        """Fixed discs: how much longer than ell the path per collision is between two rows."""
        i, j = (self.row_at(t1) if t1 > 0 else None), self.row_at(t2)
        time1, count1 = (self.rows[i][0], self.rows[i][5]) if i is not None else (0.0, 0)
        path = self.electrons * self.speed * (self.rows[j][0] - time1)
        return path / (self.rows[j][5] - count1) / ell - 1


def spread_of(row):
    return math.sqrt(max(row[4] ** 2 - row[1] ** 2, 0.0))


class Batch:
    """Batch runs, as many at a time as there are jobs, each on one thread."""

    def __init__(self, batch, jobs):
        self.batch = batch
        self.pool = concurrent.futures.ThreadPoolExecutor(max_workers=jobs)

    def _run(self, options, electrons, speed, seed):
        arguments = [self.batch, '--quiet', '--threads', '1', '--electrons', str(electrons),
                     '--speed', str(speed)] + options + ([] if seed is None else ['--seed', str(seed)])
        text = subprocess.run(arguments, check=True, capture_output=True, text=True).stdout
        rows = [[float(x) for x in row] for row in list(csv.reader(io.StringIO(text)))[1:]]
        return Run(rows, electrons, speed)

    def one(self, options, electrons, speed=V0, seed=None):
        """A future of one run; without a seed the page's own sequence of set-ups."""
        return self.pool.submit(self._run, options, electrons, speed, seed)

    def seeds(self, options, electrons, seeds, speed=V0):
        """Futures of one run for each seed."""
        return [self.one(options, electrons, speed, seed) for seed in seeds]

    def _histogram(self, options, electrons, seed):
        with tempfile.TemporaryDirectory() as folder:
            name = os.path.join(folder, 'histogram.csv')
            subprocess.run([self.batch, '--quiet', '--threads', '1', '--electrons', str(electrons), '--seed',
                            str(seed), '--output', os.path.join(folder, 's.csv'), '--histogram', name] + options,
                           check=True)
            with open(name) as f:
                return list(csv.reader(f))[-1]

    def histograms(self, options, electrons, seeds):
        return [self.pool.submit(self._histogram, options, electrons, seed) for seed in seeds]


class Spread:
    """A quantity over repeats: mean, standard deviation over them, and one run's own error."""

    def __init__(self, values, own=None):
        self.values = list(values)
        self.mean = statistics.fmean(self.values)
        self.sd = statistics.stdev(self.values) if len(self.values) > 1 else 0.0
        self.own = statistics.fmean(own) if own else None

    @staticmethod
    def of(runs, quantity):
        return Spread([getattr(r, quantity) for r in runs], [r.own[quantity] for r in runs] if quantity in runs[0].own
                      else None)


def results(futures):
    return [f.result() for f in futures]


def russian(text):
    return text.replace('.', ',').replace('-', '−')


def cell(value, digits=3):
    if isinstance(value, str):
        return value
    if isinstance(value, Spread):
        return plus_minus(value.mean, value.sd)
    text = f'{value:.{digits}g}' if abs(value) < 1000 else f'{value:,.0f}'.replace(',', ' ')
    return russian(text)


def plus_minus(mean, sd, percent=False):
    """mean ± sd, sd to two significant digits and the mean to the same place."""
    unit = ' %' if percent else ''
    if sd <= 0 or not math.isfinite(sd):
        return cell(mean) + unit
    place = 1 - math.floor(math.log10(sd))
    rounded = round(sd, place)
    if rounded >= 10 ** (2 - place):  # 0.0996 rounds to 0.10: one digit fewer
        place -= 1
    place = max(place, 0) if abs(mean) >= 1000 else place
    form = f'{{:.{max(place, 0)}f}}'
    mean_text = form.format(round(mean, place))
    sd_text = form.format(round(sd, place))
    if abs(mean) >= 1000:
        mean_text = f'{round(mean, place):,.0f}'.replace(',', ' ') if place <= 0 else mean_text
    sign = '+' if percent and mean > 0 else ''
    return russian(f'{sign}{mean_text} ± {sd_text}') + unit


def own_cell(spread, digits=2):
    return '±' + cell(spread.own, digits)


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


def gamma_and_maxwell_distances(last, shape):
    """Total-variation distances of a histogram's row from the gamma law of the given shape
    and from the 2-D Maxwell law, both with the histogram's mean."""
    lower, upper = float(last[1]), float(last[2])
    counts = [float(c) for c in last[3:]]
    total = sum(counts)
    width = (upper - lower) / len(counts)
    speeds = [lower + (i + 0.5) * width for i in range(len(counts))]
    mean = sum(c * v for c, v in zip(counts, speeds)) / total

    def gamma(v):
        scale = mean / shape
        return math.exp((shape - 1) * math.log(v / scale) - v / scale - math.lgamma(shape)) / scale

    def maxwell(v):
        thermal = 2 * mean / math.sqrt(math.pi)  # f ~ v exp(-v^2 / vt^2), mean vt sqrt(pi) / 2
        return 2 * v / thermal ** 2 * math.exp(-(v / thermal) ** 2)

    def distance(law):
        return 0.5 * sum(abs(c / total - law(v) * width) for c, v in zip(counts, speeds) if v > 0)

    return distance(gamma), distance(maxwell)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--batch', default='build/lorentz-gas-batch')
    parser.add_argument('--html', metavar='FILE')
    parser.add_argument('--jobs', type=int, default=6)
    parser.add_argument('--seeds', type=int, default=8)
    parser.add_argument('--quick', action='store_true')
    arguments = parser.parse_args()
    batch = Batch(arguments.batch, arguments.jobs)
    scale = 10 if arguments.quick else 1
    big, medium, small = 100000 // scale, 10000 // scale, 2000 // scale
    seeds = range(1, arguments.seeds + 1)
    many_seeds = range(1, 2 * arguments.seeds + 1)
    tables = Tables(arguments.html)
    estimate_gain, estimate_mean_gain = gains(A, OMEGA)

    # Every run is submitted first; the tables then wait for theirs in turn.
    first = batch.one(['--time', '1', '--every', '1'], 1000)
    events = {spacing: batch.one(['--spacing', str(spacing), '--time', str(time)], 1000)
              for spacing, time in [(64.5, 100), (34.5, 300)]}
    readme = {n: batch.one([], n) for n in [1000, big]}
    readme_seeds = batch.seeds([], 1000, seeds)
    growth = {(omega, amplitude): batch.seeds(['--frequency', str(omega), '--amplitude', str(amplitude)],
                                              medium * 2, seeds)
              for omega, amplitude in [(1, 5), (3, 5), (6, 5), (3, 2.5)]}
    spacings = {d: batch.seeds(['--spacing', str(d)], medium, seeds) for d in [34.5, 49.5, 64.5, 79.5, 94.5]}

    # Fixed discs: the path per collision between the n-th collisions of an electron, n v / l later.
    windows = [(0, 50), (500, 1000), (2000, 4000)]
    fixed_cases = [(10, 34.5, 1000, 60, 0.1), (10, 34.5, 1000, 60, 0.01), (10, 34.5, 1000, 60, 0.001),
                   (10, 34.5, 100, 60, 0.1), (10, 34.5, 1000, 600, 0.1), (10, 64.5, 1000, 60, 0.1),
                   (2.5, 34.5, 1000, 60, 0.1), (2.5, 34.5, 1000, 60, 0.01)]
    fixed = {}
    for radius, spacing, speed, steps, margin in fixed_cases:
        ell = free_path(spacing, radius=radius, amplitude=0)
        end = windows[-1][1] * ell / speed
        fixed[(radius, spacing, speed, steps, margin)] = batch.seeds(
            ['--amplitude', '0', '--radius', str(radius), '--spacing', str(spacing), '--margin', str(margin),
             '--steps-per-unit', str(steps), '--time', f'{end:.6g}', '--every', f'{end / 400:.6g}'],
            small // 2, seeds, speed=speed)

    periods10 = f'{2 * math.pi * 10 / OMEGA:.3f}'  # ten periods: in-step discs end where they started
    speed_cases = [(f'{cell(d)}', ['--spacing', str(d), '--time', '10'], v) for d in [34.5, 64.5]
                   for v in [100, 300, 1000, 3000]]
    speed_cases += [('34,5; equal, 10 периодов', ['--spacing', '34.5', '--phases', 'equal', '--time', periods10], v)
                    for v in [100, 1000, 3000]]
    speed_cases += [(f'34,5; {s} шагов, t = 0..3', ['--spacing', '34.5', '--time', '3', '--steps-per-unit', str(s)],
                     3000) for s in [60, 240, 960]]
    speed_runs = [(name, v, batch.seeds(options, medium // 2, seeds, speed=v)) for name, options, v in speed_cases]

    long_time = 5000
    long = batch.seeds(['--spacing', '34.5', '--time', str(long_time), '--every', '10'], 300 // scale, seeds)
    late = batch.seeds(['--time', '3000', '--every', '5'], small, seeds)
    shapes = {'amplitude': batch.histograms(['--time', '3000', '--every', '3000'], medium // 2, seeds),
              'wall': batch.histograms(['--kick', 'wall', '--time', '1000', '--every', '1000'], medium // 2, seeds)}

    periods48 = f'{2 * math.pi * 48 / OMEGA:.3f}'  # 48 whole periods, about 100 units
    phase_cases = [(f'{cell(d)}', p, ['--spacing', str(d), '--phases', p, '--time', periods48],
                    free_path(d) if p == 'shuffled' else free_path_in_step(d))
                   for d in [34.5, 64.5] for p in ['shuffled', 'equal']]
    phase_cases += [(f'{cell(d)}; {g}', 'shuffled', ['--spacing', str(d), '--grid', g], free_path(d))
                    for d in [34.5, 64.5] for g in ['6x5', '24x20']]
    phase_runs = [(name, p, estimate, batch.seeds(options, medium, seeds)) for name, p, options, estimate in phase_cases]
    kicks = {(p, k): batch.seeds(['--phases', p, '--kick', k], medium, seeds)
             for p in ['shuffled', 'equal'] for k in ['amplitude', 'wall']}
    disorder_cases = [('64,5; 12x10', ['--spacing', '64.5'], medium), ('64,5; 12x10', ['--spacing', '64.5'], big),
                      ('64,5; 6x5', ['--spacing', '64.5', '--grid', '6x5'], medium),
                      ('64,5; 12x10, equal', ['--spacing', '64.5', '--phases', 'equal'], medium),
                      ('34,5; 12x10', ['--spacing', '34.5'], medium),
                      ('34,5; 6x5', ['--spacing', '34.5', '--grid', '6x5'], medium),
                      ('34,5; 24x20', ['--spacing', '34.5', '--grid', '24x20'], medium),
                      ('34,5; 12x10, equal', ['--spacing', '34.5', '--phases', 'equal'], medium)]
    disorder = [(name, n, batch.seeds(options, n, many_seeds)) for name, options, n in disorder_cases]

    # The page's own first runs, without a seed.
    run = first.result()
    tables.table('the first sample of the page\'s first run', ['время первого замера', 'наименьшая', 'наибольшая'],
                 [[run.rows[0][0], run.rows[0][2], run.rows[0][3]]])
    rows = []
    for spacing, time in [(64.5, 100), (34.5, 300)]:
        run = events[spacing].result()
        steps = run.electrons * round(time * 60)
        rows.append([spacing, time, steps / (run.collisions + run.rows[-1][6]), run.rows[-1][3]])
    tables.table('events per step of an electron, 1000 electrons, the page\'s sequence',
                 ['шаг решётки', 'время', 'шагов электрона на событие', 'наибольшая скорость в конце'], rows)

    def english(value, places):
        if isinstance(value, Spread):
            return f'{value.mean:.{places}f} ± {value.sd:.{places}f}'
        return f'{value:,.{places}f}'.replace(',', ' ')

    rows = []
    for n, future in readme.items():
        run = future.result()
        rows.append([f'{n:,} (the page\'s phases)'.replace(',', ' '), english(run.least_squares_rate(), 3),
                     *[english(x, 1) for x in run.readme_paths()]])
    runs = results(readme_seeds)
    rows.append([f'1 000, `--seed 1` … `{len(seeds)}`', english(Spread([r.least_squares_rate() for r in runs]), 3),
                 english(Spread([r.readme_paths()[0] for r in runs]), 1),
                 english(Spread([r.readme_paths()[1] for r in runs]), 1)])
    box_path = math.pi * (774 * 645 - 120 * math.pi * (R0 ** 2 + A ** 2 / 2)) / (120 * 2 * math.pi * R0
                                                                                + 2 * (774 + 645))
    rows.append(['`Theory.pdf`', english(estimate_mean_gain / free_path(64.5), 3), english(free_path(64.5), 1),
                 english(box_path, 1)])
    tables.table('README: the worked example at the start-up record', ['electrons', 'd⟨v⟩/dt', 'ℓ between centres',
                                                                       'ℓ between any reflections'], rows)

    rows = []
    for (omega, amplitude), futures in growth.items():
        runs = results(futures)
        ell = free_path(64.5, amplitude=amplitude)
        gain, mean_gain = gains(amplitude, omega)
        mean_rate, rms_rate = Spread.of(runs, 'mean_rate'), Spread.of(runs, 'rms_rate')
        rows.append([f'{omega}; {cell(amplitude)}', mean_rate, own_cell(mean_rate), mean_gain / ell, rms_rate,
                     gain / (2 * ell), Spread([r.mean_rate / r.rms_rate for r in runs]),
                     (omega + 1 / 6) / (omega + 1 / 2)])
    tables.table(f'growth at 64.5, {2 * medium} electrons, t = 0..100, seeds 1…{len(seeds)}',
                 ['ω; A', 'd⟨v⟩/dt', 'свои', 'оценка', 'd⟨v²⟩/dt ÷ 2⟨v⟩', 'оценка', 'отношение', '(ω+⅙)/(ω+½)'], rows)

    rows = []
    for spacing, futures in spacings.items():
        runs = results(futures)
        ell = free_path(spacing)
        mean_rate = Spread.of(runs, 'mean_rate')
        rows.append([spacing, Spread.of(runs, 'free_path'), ell, free_path(spacing, amplitude=0), mean_rate,
                     own_cell(mean_rate), estimate_mean_gain / ell, Spread.of(runs, 'rms_rate'),
                     estimate_gain / (2 * ell)])
    tables.table(f'spacings, {medium} electrons, t = 0..100, seeds 1…{len(seeds)}',
                 ['шаг d', 'ℓ', 'π|Q|/|∂Q|', 'A = 0', 'd⟨v⟩/dt', 'свои', 'оценка', 'd⟨v²⟩/dt ÷ 2⟨v⟩', 'оценка'], rows)
    tables.table(f'README: the spacings, as its awk measures them, seeds 1…{len(seeds)}',
                 ['spacing'] + [f'{d}' for d in spacings],
                 [['d⟨v⟩/dt, measured'] + [english(Spread([r.least_squares_rate() for r in results(f)]), 3)
                                           for f in spacings.values()],
                  ['d⟨v⟩/dt, `Theory.pdf`'] + [english(estimate_mean_gain / free_path(d), 3) for d in spacings],
                  ['ℓ between centres, measured'] + [english(Spread([r.readme_paths()[0] for r in results(f)]), 1)
                                                     for f in spacings.values()],
                  ['ℓ = π\\|Q\\|/\\|∂Q\\|'] + [english(free_path(d), 1) for d in spacings]])

    rows = []
    for (radius, spacing, speed, steps, margin), futures in fixed.items():
        runs = results(futures)
        ell = free_path(spacing, radius=radius, amplitude=0)
        row = [f'{cell(radius)}; {cell(spacing)}', speed, steps, cell(margin), ell]
        for n1, n2 in windows:
            excess = Spread([100 * r.path_excess_between(n1 * ell / speed, n2 * ell / speed, ell) for r in runs])
            row.append(plus_minus(excess.mean, excess.sd, percent=True))
        rows.append(row)
    tables.table(f'fixed discs, {small // 2} electrons, seeds 1…{len(seeds)}: path per collision over l - 1 '
                 'between the n-th collisions', ['R; d', 'v₀', 'шагов', 'зазор', 'π|Q|/|∂Q|']
                 + [f'n = {n1}…{n2}' for n1, n2 in windows], rows)

    rows = []
    for name, speed, futures in speed_runs:
        runs = results(futures)
        rows.append([name, speed, Spread.of(runs, 'gain'), estimate_gain, Spread.of(runs, 'mean_gain'),
                     estimate_mean_gain / speed])
    tables.table(f'speed dependence, {medium // 2} electrons, t = 0..10, seeds 1…{len(seeds)}',
                 ['решётка', 'v₀', '⟨Δ(v²)⟩', 'A²(ω+½)', '⟨Δv⟩', 'A²(ω+⅙)/(2v₀)'], rows)

    runs = results(long)
    rows = []
    for t1, t2 in [(0, 100), (400, 500), (900, 1000), (1000, 2000), (2000, 3000), (3000, 4000), (4000, 5000)]:
        rows.append([f'{t1}..{t2}', Spread([r.rate_between(t1, t2) for r in runs]),
                     Spread([r.rows[r.row_at(t2)][1] for r in runs]), Spread([r.rows[r.row_at(t2)][3] for r in runs])])
    tables.table(f'34.5 over a long run, {300 // scale} electrons, seeds 1…{len(seeds)}',
                 ['отрезок t', 'd⟨v⟩/dt', '⟨v⟩ в конце', 'наибольшая в конце'], rows)

    runs = results(late)
    ell = free_path(64.5)
    mu = estimate_mean_gain / ell
    rows = []
    for t in [25, 100, 300, 1000, 3000]:
        indices = [r.row_at(t) for r in runs]
        # The samples come every 5 units after the first step's: 25 + 1/60 for 25.
        assert all(abs(r.rows[i][0] - t) < 0.02 for r, i in zip(runs, indices)), 'no sample at the stated time'
        spread = Spread([spread_of(r.rows[i]) for r, i in zip(runs, indices)])
        rows.append([t, Spread([r.rows[i][1] for r, i in zip(runs, indices)]), spread,
                     math.sqrt(V0 * t * A ** 2 / (3 * ell)),
                     math.sqrt(A ** 2 / (3 * ell) * (V0 * t + mu * t ** 2 / 2)),
                     Spread([spread_of(r.rows[i]) / r.rows[i][1] for r, i in zip(runs, indices)])])
    tables.table(f'spread at 64.5, {small} electrons, seeds 1…{len(seeds)}',
                 ['момент t', '⟨v⟩', 'σ', '√(v₀tA²/3ℓ)', '√((A²/3ℓ)(v₀t + μt²/2))', 'σ/⟨v⟩'], rows)

    rows = []
    for kick, futures in shapes.items():
        shape = gamma_shape(kick)
        histograms = results(futures)
        distances = [gamma_and_maxwell_distances(h, shape) for h in histograms]
        relative = []
        for h in histograms:
            lower, upper = float(h[1]), float(h[2])
            counts = [float(c) for c in h[3:]]
            width = (upper - lower) / len(counts)
            speeds = [lower + (i + 0.5) * width for i in range(len(counts))]
            total = sum(counts)
            mean = sum(c * v for c, v in zip(counts, speeds)) / total
            square = sum(c * v * v for c, v in zip(counts, speeds)) / total
            relative.append(math.sqrt(square - mean * mean) / mean)
        rows.append([kick, round(float(h[0])), shape, 1 / math.sqrt(shape), Spread(relative), Spread([d[0] for d in distances]),
                     Spread([d[1] for d in distances])])
    tables.table(f'the late shape at 64.5, {medium // 2} electrons, seeds 1…{len(seeds)}',
                 ['удар', 't', 'k = 3Aω/κ + ½', '1/√k', 'σ/⟨v⟩ гистограммы', 'до гаммы', 'до Максвелла'], rows)

    rows = []
    for name, phases, estimate, futures in phase_runs:
        runs = results(futures)
        mean_rate = Spread.of(runs, 'mean_rate')
        rows.append([name, phases, Spread.of(runs, 'free_path'), estimate, Spread.of(runs, 'gain'), mean_rate,
                     own_cell(mean_rate), Spread.of(runs, 'path_between_any')])
    tables.table(f'phases and boxes, {medium} electrons, t = 0..100 (phases: 48 periods, 100.5), '
                 f'seeds 1…{len(seeds)}',
                 ['опыт', 'фазы', 'ℓ', 'оценка ℓ', '⟨Δ(v²)⟩', 'd⟨v⟩/dt', 'свои', 'путь со стенками'], rows)

    rows = []
    for phases in ['shuffled', 'equal']:
        page, wall = results(kicks[(phases, 'amplitude')]), results(kicks[(phases, 'wall')])
        rows.append([phases, Spread.of(page, 'gain'), Spread.of(wall, 'gain'),
                     Spread([p.gain / w.gain for p, w in zip(page, wall)]),
                     gains(A, OMEGA)[0] / gains(A, OMEGA, 'wall')[0]])
    tables.table(f'the page\'s kick against the elastic wall, 64.5, {medium} electrons, seeds 1…{len(seeds)}',
                 ['фазы', '⟨Δ(v²)⟩, A cos θ', '⟨Δ(v²)⟩, 2Aω cos θ', 'отношение', 'оценка'], rows)

    rows = []
    reference = None
    for name, n, futures in disorder:
        runs = results(futures)
        rate = Spread.of(runs, 'mean_rate')
        if name == '34,5; 12x10':
            reference = rate
        relative = (f'{100 * (rate.mean / reference.mean - 1):+.0f} ± '
                    f'{100 * math.hypot(rate.sd / rate.mean, reference.sd / reference.mean) / math.sqrt(len(runs)):.0f} %'
                    if reference is not None and name.startswith('34,5; ') and name != '34,5; 12x10' else '')
        rows.append([name, n, rate, own_cell(rate), rate.sd / rate.own,
                     f'{cell(min(rate.values))} … {cell(max(rate.values))}',
                     russian(relative)])
    tables.table(f'the phases as a quenched disorder: d⟨v⟩/dt over seeds 1…{len(many_seeds)}, t = 0..100',
                 ['газ', '<i>N</i>', 'среднее ± σ по повторам', 'свои', 'отношение', 'от … до',
                  'к 34,5; 12x10'], rows)


if __name__ == '__main__':
    sys.exit(main())
