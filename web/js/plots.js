// The two plots of the statistics band, drawn by uPlot: the band of speeds (lowest to highest,
// with the mean) over model time, and the histogram of the current speeds in 30 bins.
import { formatNumber } from './settings.js';

const START_TIME = 100;
const START_SPEED = 300;

// The end of the time axis that keeps model time t in view: 100, or t rounded up in steps of
// its leading power of ten.
export function timeAxisEnd(t) {
    if (!(t > START_TIME))
        return START_TIME;
    const step = Math.pow(10, Math.floor(Math.log10(t)));
    return Math.ceil(t / step) * step;
}

function speedAxisEnd(highest) {
    return Math.max(START_SPEED, Math.ceil(highest / 100) * 100);
}

// The title above the plot's canvas, outside the size uPlot is given.
const TITLE_HEIGHT = 30;
const axisFont = 'bold 13px "DejaVu Sans", "Liberation Sans", sans-serif';
const tickFont = '11px "DejaVu Sans", "Liberation Sans", sans-serif';

function axis(label, extra = {}) {
    return {
        label,
        labelSize: 20,
        labelGap: 2,
        labelFont: axisFont,
        font: tickFont,
        values: (u, values) => values.map(formatNumber),
        grid: { stroke: 'rgb(220, 220, 240)', width: 2 },
        ticks: { show: false },
        ...extra,
    };
}

function sizeOf(element) {
    const rect = element.getBoundingClientRect();
    return { width: Math.max(100, Math.floor(rect.width)), height: Math.max(80, Math.floor(rect.height) - TITLE_HEIGHT) };
}

class Plot {
    constructor(element, options, data) {
        this.element = element;
        this.title = options.title;
        this.uplot = new uPlot({ ...sizeOf(element), ...options }, data, element);
        new ResizeObserver(() => this.uplot.setSize(sizeOf(this.element))).observe(element);
    }

    // The plot as a picture on white, its title above it.
    pngBlob() {
        const source = this.uplot.ctx.canvas;
        const titleHeight = Math.round(source.height * 0.12);
        const canvas = document.createElement('canvas');
        canvas.width = source.width;
        canvas.height = source.height + titleHeight;
        const context = canvas.getContext('2d');
        context.fillStyle = 'white';
        context.fillRect(0, 0, canvas.width, canvas.height);
        context.fillStyle = 'black';
        context.font = `bold ${Math.round(titleHeight * 0.55)}px "DejaVu Sans", sans-serif`;
        context.textAlign = 'center';
        context.textBaseline = 'middle';
        context.fillText(this.title, canvas.width / 2, titleHeight / 2);
        context.drawImage(source, 0, titleHeight);
        return new Promise(resolve => canvas.toBlob(resolve, 'image/png'));
    }
}

// Follows the run (time axis past 100 in round steps, speed in hundreds) until the user zooms
// by dragging; a double click goes back to following it.
export class BandPlot extends Plot {
    constructor(element) {
        const plot = { following: true };
        super(element, {
            title: 'Зависимость разброса скоростей от времени',
            legend: { show: false },
            scales: { x: { time: false, auto: false }, y: { auto: false } },
            axes: [axis('Время', { size: 30 }), axis('Скорость', { size: 50 })],
            series: [
                {},
                { label: 'min', stroke: 'rgb(30, 30, 255)', width: 3, points: { show: false } },
                { label: 'max', stroke: 'rgb(30, 30, 255)', width: 3, points: { show: false } },
                { label: 'mean', stroke: 'rgb(30, 180, 30)', width: 4, points: { show: false } },
                { label: 'followed', stroke: 'rgb(255, 160, 0)', width: 1.5, points: { show: false } },
                { label: 'mean estimate', stroke: 'rgb(0, 110, 0)', width: 2, dash: [8, 5], show: false, points: { show: false } },
                { label: 'rms estimate', stroke: 'rgb(190, 60, 0)', width: 2, dash: [2, 4], show: false, points: { show: false } },
            ],
            bands: [{ series: [2, 1], fill: 'rgba(200, 200, 255, 0.59)' }],
            cursor: {
                drag: { x: true, y: true, uni: 20 },
                points: { show: false },
                bind: { dblclick: () => () => { plot.self.followRun(); return null; } },
            },
            hooks: {
                setSelect: [u => { if (u.select.width > 0 || u.select.height > 0) plot.following = false; }],
            },
        }, [[], [], [], [], [], [], []]);
        plot.self = this;
        this.state = plot;
        this.clear();
    }

    clear() {
        this.times = [];
        this.lowest = [];
        this.highest = [];
        this.means = [];
        this.followed = [];
        this.theoryMean = [];
        this.theoryRms = [];
        this.top = 0;
        this.state.following = true;
        this.redraw();
    }

    append(sample) {
        this.times.push(sample.time);
        this.lowest.push(sample.lowest);
        this.highest.push(sample.highest);
        this.means.push(sample.mean);
        this.followed.push(sample.followedSpeed ?? null);
        this.theoryMean.push(sample.theoryMean);
        this.theoryRms.push(sample.theoryRms);
        this.top = Math.max(this.top, sample.highest);
    }

    // Starts the followed electron's line afresh.
    clearFollowed() {
        this.followed.fill(null);
    }

    showTheory(shown) {
        this.uplot.setSeries(5, { show: shown });
        this.uplot.setSeries(6, { show: shown });
    }

    followRun() {
        this.state.following = true;
        this.redraw();
    }

    redraw() {
        const u = this.uplot;
        u.setData([this.times, this.lowest, this.highest, this.means, this.followed, this.theoryMean, this.theoryRms]);
        if (this.state.following) {
            const last = this.times.length ? this.times[this.times.length - 1] : 0;
            u.setScale('x', { min: 0, max: timeAxisEnd(last) });
            u.setScale('y', { min: 0, max: speedAxisEnd(this.top) });
        }
    }
}

// An axis' range that stays while the data stay inside it and span at least half of it; else
// the data widened by a quarter of their span on each side, never below 0.
class HeldRange {
    constructor() {
        this.clear();
    }

    clear() {
        this.lower = null;
        this.upper = null;
    }

    fit(lower, upper) {
        if (this.lower !== null && lower >= this.lower && upper <= this.upper
            && 2 * (upper - lower) >= this.upper - this.lower)
            return;
        const margin = 0.25 * (upper - lower);
        this.lower = Math.max(0, lower - margin);
        this.upper = upper + margin;
    }
}

// The counts of the latest sample in its bins, lowest speed - 1 to highest + 1, over axes
// that hold their ranges while the data stay well inside them.
export class SpeedHistogram extends Plot {
    constructor(element) {
        super(element, {
            title: 'Распределение скоростей',
            legend: { show: false },
            scales: { x: { time: false, auto: false }, y: { auto: false } },
            axes: [axis('Скорость', { size: 30, grid: { show: false } }), axis('Кол-во', { size: 50, grid: { show: false } })],
            series: [
                {},
                {
                    label: 'count',
                    fill: 'rgb(50, 100, 255)',
                    stroke: 'rgb(50, 100, 255)',
                    width: 0,
                    paths: uPlot.paths.bars({ size: [1, Infinity], gap: 0 }),
                    points: { show: false },
                },
            ],
            cursor: { show: false, drag: { x: false, y: false } },
        }, [[], []]);
        this.speeds = new HeldRange();
        this.counts = new HeldRange();
        this.clear();
    }

    clear() {
        this.speeds.clear();
        this.counts.clear();
        this.show({ lower: 0, upper: 100, counts: new Array(30).fill(0) });
    }

    show({ lower, upper, counts }) {
        const width = (upper - lower) / counts.length;
        const centres = counts.map((_, i) => lower + (i + 0.5) * width);
        const highest = Math.max(1, ...counts);
        this.speeds.fit(lower, upper);
        this.counts.fit(0, highest);
        const u = this.uplot;
        u.setData([centres, Array.from(counts)]);
        u.setScale('x', { min: this.speeds.lower, max: this.speeds.upper });
        u.setScale('y', { min: 0, max: this.counts.upper });
    }
}
