// Frames a second of the page in headless Chromium (no GPU), and model time against the
// clock, for the README's figures. Run it on two cores:
//   taskset -c 0,1 node bench/web-frames.mjs build
// Each case: the page opened from a local server, the start-up grid, the gas started, frames
// counted over `seconds` after a second of warm-up; the median of `repeats` runs.
import path from 'node:path';
import { PageSession } from '../tests/web/PageSession.mjs';

const build = path.resolve(process.argv[2] ?? 'build');
const seconds = Number(process.env.SECONDS_PER_RUN ?? 5);
const repeats = Number(process.env.REPEATS ?? 3);
const cases = [
    { name: '10 000 electrons, x1', query: '?electrons=10000&pace=1' },
    { name: '10 000 electrons, x20', query: '?electrons=10000&pace=20' },
    { name: '1 000 electrons, x20', query: '?pace=20' },
];

const median = values => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const pause = ms => new Promise(resolve => setTimeout(resolve, ms));

const session = await PageSession.open(path.join(build, 'web'));
try {
    const firstFrames = [];
    for (let i = 0; i < repeats; ++i) {
        const page = await session.page();
        firstFrames.push(await page.evaluate(() => window.lorentzPage.firstFrameAt));
        await page.close();
    }
    console.log(`first frame after opening: ${median(firstFrames).toFixed(0)} ms (median of ${repeats}: ${firstFrames.map(t => t.toFixed(0)).join(', ')})`);
    for (const { name, query } of cases) {
        const fps = [];
        const rates = [];
        for (let i = 0; i < repeats; ++i) {
            const page = await session.page(query);
            await page.click('#run');
            await pause(1000);
            const before = await page.evaluate(() => ({ time: window.lorentzPage.time, framesDrawn: window.lorentzPage.framesDrawn, clock: performance.now() }));
            await pause(seconds * 1000);
            const after = await page.evaluate(() => ({ time: window.lorentzPage.time, framesDrawn: window.lorentzPage.framesDrawn, clock: performance.now() }));
            const wall = (after.clock - before.clock) / 1000;
            fps.push((after.framesDrawn - before.framesDrawn) / wall);
            rates.push((after.time - before.time) / wall);
            await page.close();
        }
        console.log(`${name}: ${median(fps).toFixed(1)} frames a second (${fps.map(f => f.toFixed(1)).join(', ')}), ` +
                    `model time x${median(rates).toFixed(1)} of the clock (${rates.map(r => r.toFixed(1)).join(', ')})`);
    }
} finally {
    await session.close();
}
