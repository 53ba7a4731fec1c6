// The demonstration page: the controls, the view and the plots on the page's thread, the
// kernel in a worker. Every change of a control builds the gas anew from time 0, as on the
// desktop; a value that is not one of the page's choices never reaches the kernel.
import { BoxView } from './view.js';
import { BandPlot, SpeedHistogram } from './plots.js';
import { readQuery, strictIndex } from './query.js';
import { PACES, NORMAL_PACE, paceRate, formatOneDecimal, formatTwoDecimals, formatCount, formatRate } from './settings.js';

const STEPS_PER_UNIT = 60;
const NOTE_SECONDS = 8;
const FRAME_MS = 1000 / 60;

const $ = id => document.getElementById(id);

class Page {
    constructor() {
        this.worker = new Worker('js/kernel-worker.js');
        this.worker.onmessage = event => this.received(event.data);
        this.worker.onerror = event => this.showNote('Ядро модели не запустилось: ' + (event.message || 'ошибка'));
        this.view = new BoxView($('view'), $('box'));
        this.view.onScale = pixelsPerUnit => this.askElectronRadius(pixelsPerUnit);
        this.band = new BandPlot($('band'));
        this.histogram = new SpeedHistogram($('histogram'));
        this.running = false;
        this.paceIndex = NORMAL_PACE;
        this.pending = false;
        this.frame = null;
        this.frameIsNew = false;
        this.generation = -1;
        this.followed = -1;
        this.paceClock = null;
        this.reachedWindow = { start: null, steps: 0 };
        this.choices = null;
        this.state = { electrons: 0, grid: 0, spacing: 0 };
        this.csvWaiters = [];
        // Read by the tests and the benchmarks.
        window.lorentzPage = { framesDrawn: 0, firstFrameAt: null, stepsDone: 0, time: 0, electrons: 0, generation: -1, followed: -1 };
        requestAnimationFrame(now => this.animate(now));
    }

    received(message) {
        switch (message.t) {
        case 'ready': this.start(message.choices); break;
        case 'frame': this.takeFrame(message); break;
        case 'csv': this.csvWaiters.shift()?.(message.text); break;
        case 'refused': this.showNote(message.text); break;
        case 'electronRadius': this.view.setElectronRadius(message.radius, message.pixelsPerUnit); break;
        }
    }

    askElectronRadius(pixelsPerUnit) {
        this.worker.postMessage({ t: 'electronRadius', pixelsPerUnit });
    }

    // The page's start-up: each control set to its start-up choice rebuilds the gas, as on the
    // desktop; then each choice the address asks for, as if the user had made it.
    start(choices) {
        this.choices = choices;
        this.fillControls();
        const { wanted, ignored } = readQuery(location.search, choices, PACES);
        if (ignored.length)
            this.showNote('Пропущено в адресе: ' + ignored.join(', '));
        const controls = ['electrons', 'grid', 'spacing'];
        for (const control of controls)
            this.choose(control, choices.start[control]);
        for (const control of controls) {
            if (wanted[control] !== undefined && wanted[control] !== this.state[control])
                this.choose(control, wanted[control]);
        }
        if (wanted.pace !== undefined)
            this.setPace(wanted.pace);
        this.showControls();
        this.connectControls();
        if (wanted.run !== undefined)
            this.runHeadless(wanted.run);
    }

    fillControls() {
        const { electronCounts, grids, spacings } = this.choices;
        $('electrons').replaceChildren(...electronCounts.map((count, i) => new Option(formatCount(count), String(i))));
        $('grid').replaceChildren(...grids.map((grid, i) => new Option(grid.text, String(i))));
        $('pace').replaceChildren(...PACES.map((pace, i) => new Option(pace.text, String(i))));
        const slider = $('spacing');
        slider.max = String(spacings.length - 1);
        $('spacing-ticks').replaceChildren(...spacings.map((_, i) => new Option('', String(i))));
    }

    showControls() {
        $('electrons').value = String(this.state.electrons);
        $('grid').value = String(this.state.grid);
        $('spacing').value = String(this.state.spacing);
        $('spacing').title = 'Расстояние между центрами: ' + formatOneDecimal(this.choices.spacings[this.state.spacing]);
        $('pace').value = String(this.paceIndex);
        $('run').setAttribute('aria-pressed', String(this.running));
        $('step').disabled = this.running;
    }

    connectControls() {
        const control = (id, eventName, count, take) => $(id).addEventListener(eventName, () => {
            const index = strictIndex($(id).value, count);
            if (index === undefined)
                this.refuse($(id).value);
            else
                take(index);
        });
        const model = id => index => {
            if (index !== this.state[id])
                this.choose(id, index);
        };
        control('electrons', 'change', this.choices.electronCounts.length, model('electrons'));
        control('grid', 'change', this.choices.grids.length, model('grid'));
        control('spacing', 'input', this.choices.spacings.length, model('spacing'));
        control('pace', 'change', PACES.length, index => this.setPace(index));
        $('run').addEventListener('click', () => this.setRunning(!this.running));
        $('step').addEventListener('click', () => this.stepOnce());
        $('fastest').addEventListener('click', () => this.worker.postMessage({ t: 'fastest' }));
        $('view').addEventListener('click', event => {
            const point = this.view.modelPointAt(event);
            if (point)
                this.worker.postMessage({ t: 'followAt', ...point });
        });
        $('theory-lines').addEventListener('change', () => this.band.showTheory($('theory-lines').checked));
        $('save-samples').addEventListener('click', () => this.saveCsv('samples', 'samples.csv'));
        $('save-histogram-data').addEventListener('click', () => this.saveCsv('histogram', 'histogram.csv'));
        $('save-band').addEventListener('click', () => this.savePng(this.band, 'band.png'));
        $('save-histogram').addEventListener('click', () => this.savePng(this.histogram, 'histogram.png'));
        document.addEventListener('keydown', event => this.key(event));
    }

    key(event) {
        if (event.target instanceof HTMLSelectElement || event.target instanceof HTMLInputElement
            || event.ctrlKey || event.altKey || event.metaKey)
            return;
        const actions = {
            ' ': () => this.setRunning(!this.running),
            ArrowRight: () => { if (!this.running) this.stepOnce(); },
            '+': () => this.setPace(Math.min(PACES.length - 1, this.paceIndex + 1)),
            '=': () => this.setPace(Math.min(PACES.length - 1, this.paceIndex + 1)),
            '-': () => this.setPace(Math.max(0, this.paceIndex - 1)),
            Escape: () => this.worker.postMessage({ t: 'follow', index: -1 }),
        };
        const action = actions[event.key];
        if (action) {
            event.preventDefault();
            action();
        }
    }

    // Puts the control back where it was and says what was ignored.
    refuse(value) {
        this.showControls();
        this.showNote(`Пропущено: «${value}» нет среди значений`);
    }

    showNote(text) {
        const note = $('note');
        note.textContent = text;
        clearTimeout(this.noteTimer);
        this.noteTimer = setTimeout(() => { note.textContent = ''; }, NOTE_SECONDS * 1000);
    }

    choose(control, index) {
        this.state[control] = index;
        this.worker.postMessage({ t: 'choose', control, index });
    }

    setPace(index) {
        this.paceIndex = index;
        this.restartPaceReading();
    }

    setRunning(running) {
        this.running = running;
        this.restartPaceReading();
    }

    // The pace is kept and measured anew from the next frame.
    restartPaceReading() {
        this.paceClock = null;
        this.reachedWindow = { start: null, steps: 0 };
        $('pace-reached').textContent = '';
        this.showControls();
    }

    stepOnce() {
        if (this.pending)
            return;
        this.pending = true;
        this.worker.postMessage({ t: 'advance', steps: 1 });
    }

    runHeadless(time) {
        this.worker.postMessage({ t: 'runTo', time });
        this.csvWaiters.push(text => {
            const output = $('samples-csv');
            output.textContent = text;
            output.dataset.done = 'true';
        });
    }

    takeFrame(frame) {
        this.pending = false;
        if (frame.ions)
            this.view.setIons(frame.ions);
        if (frame.generation !== this.generation) {
            this.generation = frame.generation;
            this.askElectronRadius(this.view.pixelScale);
            this.band.clear();
            this.histogram.clear();
        }
        const followedChanged = frame.followed !== this.followed;
        if (followedChanged) {
            this.followed = frame.followed;
            this.band.clearFollowed();
        }
        for (const sample of frame.samples)
            this.band.append(sample);
        if (followedChanged || frame.samples.length)
            this.band.redraw();
        if (frame.samples.length)
            this.histogram.show(frame.histogram);
        this.frame = frame;
        this.frameIsNew = true;
        this.reachedWindow.steps += frame.stepsDone;
        const stats = window.lorentzPage;
        stats.stepsDone += frame.stepsDone;
        stats.time = frame.time;
        stats.electrons = frame.positions.length / 2;
        stats.generation = frame.generation;
        stats.followed = frame.followed;
        stats.frame = frame;
        $('time').textContent = 't = ' + formatTwoDecimals(frame.time);
        $('mean').textContent = '⟨v⟩ = ' + formatOneDecimal(frame.meanSpeed);
        this.requestSteps(performance.now());
    }

    // One frame of the display: the newest picture of the gas.
    animate(now) {
        requestAnimationFrame(next => this.animate(next));
        if (this.frameIsNew) {
            this.frameIsNew = false;
            this.view.show(this.frame);
            const stats = window.lorentzPage;
            stats.framesDrawn += 1;
            if (stats.firstFrameAt === null)
                stats.firstFrameAt = performance.now();
        }
        this.requestSteps(now);
    }

    // The steps the pace owes by the frame after the next (and half a frame more, so that the
    // jitter of the frames does not leave one without a step), asked of the kernel as soon as
    // it has answered the request before: it steps while the page draws, a frame ahead. Never
    // more than a few frames' worth at once: a machine that cannot keep the pace drops the rest
    // and reaches a slower one, which the pace read-out then shows.
    requestSteps(now) {
        if (!this.running) {
            this.paceClock = null;
            return;
        }
        const rate = paceRate(PACES[this.paceIndex]);
        const stepsPerMs = STEPS_PER_UNIT * rate / 1000;
        if (this.paceClock === null) {
            this.paceClock = now;
            this.stepsAsked = 0;
        }
        this.showReachedPace(now, rate);
        if (this.pending)
            return;
        let owed = (now + 2.5 * FRAME_MS - this.paceClock) * stepsPerMs - this.stepsAsked;
        const most = Math.max(2, Math.ceil(4 * FRAME_MS * stepsPerMs));
        if (owed > most) {
            this.paceClock += (owed - most) / stepsPerMs;
            owed = most;
        }
        if (owed < 1)
            return;
        const steps = Math.floor(owed);
        this.stepsAsked += steps;
        this.pending = true;
        this.worker.postMessage({ t: 'advance', steps });
    }

    showReachedPace(now, rate) {
        const window = this.reachedWindow;
        if (window.start === null) {
            window.start = now;
            window.steps = 0;
            return;
        }
        const seconds = (now - window.start) / 1000;
        if (seconds < 1)
            return;
        const reached = window.steps / STEPS_PER_UNIT / seconds;
        $('pace-reached').textContent = reached < 0.9 * rate ? `${PACES[this.paceIndex].text} → ${formatRate(reached)}` : '';
        window.start = now;
        window.steps = 0;
    }

    async saveCsv(kind, name) {
        const text = await new Promise(resolve => {
            this.csvWaiters.push(resolve);
            this.worker.postMessage({ t: 'csv', kind });
        });
        if (!text) {
            this.showNote('Пока нечего сохранять');
            return;
        }
        download(new Blob([text], { type: 'text/csv' }), name);
    }

    async savePng(plot, name) {
        download(await plot.pngBlob(), name);
    }
}

function download(blob, name) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

new Page();
