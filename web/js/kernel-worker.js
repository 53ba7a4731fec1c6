// The model's kernel, compiled to WebAssembly, stepping in a worker of its own so that the
// page's drawing and controls stay smooth. It answers each request with a frame: the
// electrons' places, the centres' radii, the samples taken since the last frame.
/* global importScripts, createLorentzKernel */
importScripts('lorentz-kernel.js');

const SAMPLE_VALUES = 8;  // time, mean, lowest, highest, rms, followed speed, theory mean, rms
const BIN_COUNT = 30;

let kernel = null;
let generation = 0;
let sentGeneration = -1;
const queue = [];

createLorentzKernel().then(module => {
    kernel = module;
    kernel._lg_create();
    postMessage({ t: 'ready', choices: JSON.parse(text(kernel._lg_choices())) });
    while (queue.length)
        handle(queue.shift());
});

onmessage = event => {
    if (kernel)
        handle(event.data);
    else
        queue.push(event.data);
};

function text(pointer) {
    return kernel.UTF8ToString(pointer);
}

function floats(pointer, count) {
    return kernel.HEAPF32.slice(pointer >> 2, (pointer >> 2) + count);
}

function handle(message) {
    switch (message.t) {
    case 'choose': {
        const choose = { electrons: kernel._lg_choose_electrons, grid: kernel._lg_choose_grid,
                         spacing: kernel._lg_choose_spacing }[message.control];
        if (choose && Number.isInteger(message.index) && choose(message.index))
            ++generation;
        else
            postMessage({ t: 'refused', text: 'Пропущено: ' + message.control + ' ' + message.index });
        sendFrame(0);
        break;
    }
    case 'advance': {
        const steps = Math.max(0, Math.min(1000, message.steps | 0));
        kernel._lg_advance(steps);
        sendFrame(steps);
        break;
    }
    case 'follow':
        kernel._lg_follow(message.index | 0);
        sendFrame(0);
        break;
    case 'followAt':
        kernel._lg_follow_at(+message.x, +message.y, +message.reach);
        sendFrame(0);
        break;
    case 'fastest':
        kernel._lg_follow_fastest();
        sendFrame(0);
        break;
    case 'electronRadius':
        postMessage({ t: 'electronRadius', pixelsPerUnit: message.pixelsPerUnit,
                      radius: kernel._lg_electron_radius(message.pixelsPerUnit) });
        break;
    case 'csv':
        postMessage({ t: 'csv', text: text(message.kind === 'histogram' ? kernel._lg_histogram_csv() : kernel._lg_samples_csv()) });
        break;
    case 'runTo': {
        const steps = Math.max(1, Math.round(message.time * 60));
        kernel._lg_advance(steps);
        kernel._lg_finish_run();
        sendFrame(steps);
        postMessage({ t: 'csv', text: text(kernel._lg_samples_csv()) });
        break;
    }
    }
}

function sendFrame(stepsDone) {
    const electrons = kernel._lg_electron_count();
    const ions = kernel._lg_ion_count();
    const positions = floats(kernel._lg_positions(), 2 * electrons);
    const radii = floats(kernel._lg_radii(), ions);
    const frame = {
        t: 'frame',
        generation,
        stepsDone,
        time: kernel._lg_time(),
        width: kernel._lg_width(),
        height: kernel._lg_height(),
        meanSpeed: kernel._lg_mean_speed(),
        positions,
        radii,
        followed: kernel._lg_followed(),
        samples: takeSamples(),
        histogram: null,
        trail: null,
    };
    const transfer = [positions.buffer, radii.buffer];
    if (generation !== sentGeneration) {
        sentGeneration = generation;
        frame.ions = floats(kernel._lg_ion_positions(), 2 * ions);
        transfer.push(frame.ions.buffer);
    }
    if (frame.samples.length) {
        frame.histogram = {
            lower: kernel._lg_histogram_lower(),
            upper: kernel._lg_histogram_upper(),
            counts: Array.from(kernel.HEAPU32.subarray(kernel._lg_histogram_counts() >> 2, (kernel._lg_histogram_counts() >> 2) + BIN_COUNT)),
        };
    }
    if (frame.followed >= 0) {
        const points = kernel._lg_trail_points();
        frame.trail = floats(kernel._lg_trail(), 2 * points);
        frame.followedAt = { x: frame.trail[2 * points - 2], y: frame.trail[2 * points - 1] };
        transfer.push(frame.trail.buffer);
    }
    postMessage(frame, transfer);
}

function takeSamples() {
    const count = kernel._lg_new_sample_count();
    const values = kernel.HEAPF64.subarray(kernel._lg_new_samples() >> 3, (kernel._lg_new_samples() >> 3) + count * SAMPLE_VALUES);
    const samples = [];
    for (let i = 0; i < count; ++i) {
        const v = values.subarray(i * SAMPLE_VALUES, (i + 1) * SAMPLE_VALUES);
        samples.push({
            time: v[0], mean: v[1], lowest: v[2], highest: v[3], rms: v[4],
            followedSpeed: Number.isNaN(v[5]) ? null : v[5], theoryMean: v[6], theoryRms: v[7],
        });
    }
    kernel._lg_clear_new_samples();
    return samples;
}
