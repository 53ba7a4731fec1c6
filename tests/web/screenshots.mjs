// The README's pictures of the page, from a build: node tests/web/screenshots.mjs build screenshots
//   web-start-WxH.png      the start-up settings after 30 units of model time at x20
//   web-followed-WxH.png   10 000 electrons at x20 after 40 units, the fastest followed for 3
import path from 'node:path';
import { PageSession } from './PageSession.mjs';

const [build = 'build', folder = 'screenshots'] = process.argv.slice(2);
const sizes = [{ width: 1280, height: 1024 }, { width: 1024, height: 768 }];
const session = await PageSession.open(path.join(build, 'web'));

async function runUntil(page, time) {
    await page.waitForFunction(t => window.lorentzPage.time >= t, time, { timeout: 120000 });
}

try {
    for (const size of sizes) {
        const name = `${size.width}x${size.height}`;
        const start = await session.page('?pace=20', size);
        await start.click('#run');
        await runUntil(start, 30);
        await start.click('#run');
        await start.selectOption('#pace', { label: '×1' });
        await start.waitForTimeout(300);
        await start.screenshot({ path: path.join(folder, `web-start-${name}.png`) });
        await start.close();

        const followed = await session.page('?electrons=10000&pace=20', size);
        await followed.click('#run');
        await runUntil(followed, 40);
        await followed.click('#fastest');
        await runUntil(followed, 43);
        await followed.click('#run');
        await followed.waitForTimeout(300);
        await followed.screenshot({ path: path.join(folder, `web-followed-${name}.png`) });
        await followed.close();
    }
} finally {
    await session.close();
}
