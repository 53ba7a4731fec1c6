// The page in a real headless Chromium, one case per run:
//   node page-tests.mjs CASE --web BUILD/web [--batch PROGRAM]
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { parseArgs } from 'node:util';
import { PageSession, waitFor } from './PageSession.mjs';

const { positionals, values: options } = parseArgs({
    allowPositionals: true,
    options: { web: { type: 'string' }, batch: { type: 'string' } },
});

// Pixels of the canvas by kind: the electrons' grey-white, the centres' blue, the followed
// electron's orange.
async function pixelKinds(page, selector) {
    return page.evaluate(selector => {
        const canvas = document.querySelector(selector);
        const copy = document.createElement('canvas');
        copy.width = canvas.width;
        copy.height = canvas.height;
        const context = copy.getContext('2d');
        context.drawImage(canvas, 0, 0);
        const data = context.getImageData(0, 0, copy.width, copy.height).data;
        const kinds = { white: 0, blue: 0, orange: 0, dark: 0, all: data.length / 4 };
        for (let i = 0; i < data.length; i += 4) {
            const [r, g, b] = [data[i], data[i + 1], data[i + 2]];
            if (r < 64 && g < 64 && b < 64)
                ++kinds.dark;
            else if (r > 120 && Math.abs(r - g) < 8 && Math.abs(g - b) < 8)
                ++kinds.white;
            else if (Math.abs(r - 77) < 12 && Math.abs(g - 128) < 12 && b > 240)
                ++kinds.blue;
            else if (r > 220 && g > 120 && g < 190 && b < 60)
                ++kinds.orange;
        }
        return kinds;
    }, selector);
}

const stats = page => page.evaluate(() => {
    const { frame, ...figures } = window.lorentzPage;
    return figures;
});
const text = (page, selector) => page.locator(selector).innerText();
const pause = ms => new Promise(resolve => setTimeout(resolve, ms));

async function stepsIn(page, ms) {
    const before = (await stats(page)).stepsDone;
    await pause(ms);
    return (await stats(page)).stepsDone - before;
}

function batchCsv(args) {
    const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'page-csv-')), 'samples.csv');
    execFileSync(options.batch, [...args, '--quiet', '--output', file]);
    return fs.readFileSync(file, 'utf8');
}

async function headlessCsv(session, query) {
    const page = await session.page(query);
    await page.waitForSelector('#samples-csv[data-done="true"]', { state: 'attached', timeout: 60000 });
    const csv = await page.locator('#samples-csv').textContent();
    assert.deepEqual(page.errors, []);
    await page.close();
    return csv;
}

const cases = {
    // The start-up page: its texts and choices, electrons and centres in the view, no error.
    async loads(session) {
        const page = await session.page();
        await pause(500);
        assert.deepEqual(page.errors, []);
        assert.equal(await text(page, '#run'), 'Старт/Стоп');
        assert.equal(await page.locator('#electrons option:checked').innerText(), '1\u00a0000');
        assert.deepEqual(await page.locator('#electrons option').allInnerTexts(), ['10', '100', '1\u00a0000', '10\u00a0000']);
        assert.deepEqual(await page.locator('#grid option').allInnerTexts(), ['6x5', '12x10', '24x20']);
        assert.equal(await page.locator('#grid option:checked').innerText(), '12x10');
        assert.equal(await page.locator('#spacing').inputValue(), '2');
        assert.equal(await page.locator('#pace option:checked').innerText(), '×1');
        assert.equal(await text(page, '#time'), 't = 0,00');
        assert.equal(await text(page, '#mean'), '⟨v⟩ = 100,0');
        const kinds = await pixelKinds(page, '#view');
        assert.ok(kinds.white > 1000 * 10, `electrons' pixels: ${kinds.white}`);
        assert.ok(kinds.blue > 120 * 200, `centres' pixels: ${kinds.blue}`);
        const theory = await page.request.get(session.address + 'Theory.pdf');
        assert.equal(theory.status(), 200);
        assert.equal(theory.headers()['content-type'], 'application/pdf');
        const kernel = await page.request.get(session.address + 'js/lorentz-kernel.wasm');
        assert.equal(kernel.headers()['content-type'], 'application/wasm');
        assert.match(await text(page, 'footer'), /Над программой работали/);
        await page.close();

        // 10 000 electrons in the small box at the smallest spacing: drawn smaller, so that
        // about half of the box stays dark and the gas can be seen (the rule leaves 51 % dark;
        // the canvas's soft rims light a little more). Discs of 3 units would leave none.
        const full = await session.page('?electrons=10000&grid=6x5&spacing=0');
        await waitFor(full, () => window.lorentzPage.electrons === 10000 && window.lorentzPage.framesDrawn > 0);
        await pause(500);
        const crowded = await pixelKinds(full, '#view');
        assert.ok(crowded.dark > 0.45 * crowded.all, `dark share: ${crowded.dark / crowded.all}`);
        assert.ok(crowded.white > 10000, `electrons' pixels: ${crowded.white}`);
        assert.deepEqual(full.errors, []);
        await full.close();
    },

    // One step while the gas stands; running at x1 and x20; stopping.
    async runs(session) {
        const page = await session.page();
        await page.click('#step');
        await waitFor(page, () => window.lorentzPage.stepsDone === 1);
        assert.equal((await stats(page)).time, 1 / 60);
        await page.click('#run');
        assert.equal(await page.locator('#step').isDisabled(), true);
        const normal = await stepsIn(page, 1000);
        assert.ok(normal > 35 && normal < 75, `steps in a second at x1: ${normal}`);
        await page.selectOption('#pace', { label: '×20' });
        const fast = await stepsIn(page, 1000);
        assert.ok(fast > 8 * normal, `steps in a second at x20: ${fast}, at x1: ${normal}`);
        await page.selectOption('#pace', { label: '×¼' });
        const slow = await stepsIn(page, 1000);
        assert.ok(slow >= 10 && slow <= 20, `steps in a second at x1/4: ${slow}`);
        // A page far slower than the machine it was made for says which pace it reaches.
        await page.selectOption('#pace', { label: '×20' });
        const cdp = await page.context().newCDPSession(page);
        await cdp.send('Emulation.setCPUThrottlingRate', { rate: 40 });
        await waitFor(page, () => /^×20 → ×\d/.test(document.getElementById('pace-reached').textContent));
        await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
        await page.click('#run');
        await pause(100);
        assert.equal(await stepsIn(page, 300), 0);
        assert.equal(await text(page, '#pace-reached'), '');
        assert.equal(await page.locator('#step').isDisabled(), false);
        assert.match(await text(page, '#time'), /^t = \d+,\d\d$/);
        assert.deepEqual(page.errors, []);
        await page.close();
    },

    // The fastest electron followed: orange in the view (electron and trail) and its speed's
    // line in the band plot; Escape ends it.
    async follows(session) {
        const page = await session.page('?pace=20');
        await page.click('#run');
        await waitFor(page, () => window.lorentzPage.time > 2);
        await page.click('#fastest');
        await waitFor(page, () => window.lorentzPage.followed >= 0);
        const picked = (await stats(page)).time;
        await waitFor(page, t => window.lorentzPage.time > t + 3, picked);
        const view = await pixelKinds(page, '#view');
        assert.ok(view.orange > 30, `orange pixels in the view: ${view.orange}`);
        const band = await pixelKinds(page, '#band canvas');
        assert.ok(band.orange > 10, `orange pixels in the band plot: ${band.orange}`);
        await page.keyboard.press('Escape');
        await waitFor(page, () => window.lorentzPage.followed === -1);

        // A click picks the electron under it, a click on empty space ends following.
        await page.click('#run');
        await pause(200);
        const [onElectron, onNothing] = await page.evaluate(() => {
            const { positions, width, height } = window.lorentzPage.frame;
            const rect = document.getElementById('view').getBoundingClientRect();
            const scale = rect.width / width;
            const screen = (x, y) => ({ x: rect.left + x * scale, y: rect.top + (height - y) * scale });
            const nearest = (x, y) => {
                let best = Infinity;
                for (let i = 0; i < positions.length; i += 2)
                    best = Math.min(best, Math.hypot(positions[i] - x, positions[i + 1] - y));
                return best;
            };
            let empty = null;
            for (let y = 20; y < height - 20 && !empty; y += 5) {
                for (let x = 20; x < width - 20 && !empty; x += 5) {
                    if (nearest(x, y) > 20)
                        empty = screen(x, y);
                }
            }
            return [screen(positions[10], positions[11]), empty];
        });
        await page.mouse.click(onElectron.x, onElectron.y);
        await waitFor(page, () => window.lorentzPage.followed >= 0);
        await page.mouse.click(onNothing.x, onNothing.y);
        await waitFor(page, () => window.lorentzPage.followed === -1);
        assert.deepEqual(page.errors, []);
        await page.close();
    },

    // A change of a control builds the gas anew from time 0 and the run goes on.
    async rebuilds(session) {
        const page = await session.page('?pace=20');
        await page.click('#run');
        await waitFor(page, () => window.lorentzPage.time > 10);
        const before = await stats(page);
        await page.selectOption('#electrons', { label: '10\u00a0000' });
        await waitFor(page, g => window.lorentzPage.generation > g, before.generation);
        const after = await stats(page);
        assert.equal(after.electrons, 10000);
        // At x20 the new gas runs on while the test reads it: back from 10 it has started anew.
        assert.ok(after.time < before.time, `time after the change: ${after.time}, before: ${before.time}`);
        await waitFor(page, () => window.lorentzPage.time > 0.5);
        await page.locator('#spacing').fill('0');
        await waitFor(page, g => window.lorentzPage.generation > g, after.generation);
        assert.equal((await stats(page)).electrons, 10000);
        assert.deepEqual(page.errors, []);
        await page.close();
    },

    // The page's samples are the batch command's, byte for byte: at the start-up settings, and
    // with one choice changed from them.
    async samples(session) {
        assert.equal(await headlessCsv(session, '?run=10'), batchCsv(['--time', '10']));
        assert.equal(await headlessCsv(session, '?run=20&electrons=100'), batchCsv(['--time', '20', '--electrons', '100']));
        assert.equal(await headlessCsv(session, '?run=10&spacing=0'), batchCsv(['--time', '10', '--spacing', '34.5']));
    },

    // The buttons under the plots download the samples' CSV, the histogram's and PNG pictures.
    async saves(session) {
        const page = await session.page('?run=3');
        await page.waitForSelector('#samples-csv[data-done="true"]', { state: 'attached' });
        const saved = async button => {
            const [download] = await Promise.all([page.waitForEvent('download'), page.click(button)]);
            return { name: download.suggestedFilename(), bytes: fs.readFileSync(await download.path()) };
        };
        const samples = await saved('#save-samples');
        assert.equal(samples.name, 'samples.csv');
        assert.equal(samples.bytes.toString(), await page.locator('#samples-csv').textContent());
        const histogram = await saved('#save-histogram-data');
        const lines = histogram.bytes.toString().split('\n');
        assert.match(lines[0], /^time,lower,upper,count_0,.*,count_29$/);
        assert.equal(lines[1].split(',').slice(3).reduce((sum, count) => sum + Number(count), 0), 1000);
        for (const button of ['#save-band', '#save-histogram']) {
            const picture = await saved(button);
            assert.match(picture.name, /\.png$/);
            assert.equal(picture.bytes.subarray(1, 4).toString(), 'PNG');
        }
        assert.deepEqual(page.errors, []);
        await page.close();
    },

    // Values outside the page's choices, in the address or a control, are left out with a note;
    // the gas stays as it was.
    async refuses(session) {
        const page = await session.page('?electrons=7&grid=9x9&spacing=9&run=-1&pace=3&colour=red');
        const note = await text(page, '#note');
        for (const part of ['electrons=7', 'grid=9x9', 'spacing=9', 'run=-1', 'pace=3', 'colour'])
            assert.ok(note.includes(part), `the note names ${part}: ${note}`);
        assert.equal(await page.locator('#electrons option:checked').innerText(), '1\u00a0000');
        assert.equal(await page.locator('#grid option:checked').innerText(), '12x10');
        assert.equal(await page.locator('#samples-csv').getAttribute('data-done'), null);
        await page.click('#step');
        await waitFor(page, () => window.lorentzPage.stepsDone === 1);
        const before = await stats(page);
        await page.evaluate(() => {
            const list = document.getElementById('electrons');
            list.add(new Option('7', '9'));
            list.value = '9';
            list.dispatchEvent(new Event('change'));
            const slider = document.getElementById('spacing');
            slider.max = '10';
            slider.value = '7';
            slider.dispatchEvent(new Event('input'));
        });
        await pause(300);
        const after = await stats(page);
        assert.equal(after.generation, before.generation);
        assert.equal(after.stepsDone, 1);
        assert.equal(after.electrons, 1000);
        assert.equal(await page.locator('#spacing').inputValue(), '2');
        assert.match(await text(page, '#note'), /Пропущено/);
        assert.deepEqual(page.errors, []);
        await page.close();
    },
};

const name = positionals[0];
if (!cases[name]) {
    console.error(`no case ${name}; cases: ${Object.keys(cases).join(', ')}`);
    process.exit(2);
}
const session = await PageSession.open(options.web);
try {
    await cases[name](session);
    console.log(`${name}: passed`);
} finally {
    await session.close();
}
