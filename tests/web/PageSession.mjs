// The page served from a build's web folder by scripts/serve-web.py and opened in Debian's
// Chromium, headless, driven by playwright-core (no browser of its own).
import { spawn, execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import path from 'node:path';
import readline from 'node:readline';

export const CHROMIUM_ARGS = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                              '--disable-component-update', '--disable-sync'];

function findChromium() {
    if (process.env.CHROMIUM)
        return process.env.CHROMIUM;
    for (const name of ['chromium', 'chromium-browser']) {
        try {
            return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
        } catch {
            // not this one
        }
    }
    throw new Error('no chromium on PATH (set CHROMIUM)');
}

export class PageSession {
    // webDir: a build's web folder; playwright-core comes from the page's npm packages.
    static async open(webDir) {
        const session = new PageSession();
        const here = path.dirname(new URL(import.meta.url).pathname);
        const require = createRequire(path.resolve(here, '../../web/package.json'));
        const serveScript = path.resolve(here, '../../scripts/serve-web.py');
        const { chromium } = require('playwright-core');
        session.server = spawn('python3', [serveScript, webDir, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
        session.address = await new Promise((resolve, reject) => {
            session.server.on('error', reject);
            session.server.on('exit', code => reject(new Error('server ended: ' + code)));
            readline.createInterface({ input: session.server.stdout }).once('line', resolve);
        });
        session.browser = await chromium.launch({ executablePath: findChromium(), headless: true, args: CHROMIUM_ARGS });
        return session;
    }

    // A new tab at the page with the given query; the console's errors and the page's
    // uncaught exceptions are collected in `errors`.
    async page(query = '', viewport = { width: 1280, height: 1024 }) {
        const page = await this.browser.newPage({ viewport });
        page.errors = [];
        page.on('console', message => { if (message.type() === 'error') page.errors.push(message.text()); });
        page.on('pageerror', error => page.errors.push(String(error)));
        await page.goto(this.address + 'index.html' + query);
        await page.waitForFunction(() => window.lorentzPage && window.lorentzPage.framesDrawn > 0);
        return page;
    }

    async close() {
        await this.browser?.close();
        this.server?.kill();
    }
}

// Waits until the page's statistics satisfy the condition.
export async function waitFor(page, condition, arg) {
    await page.waitForFunction(condition, arg, { timeout: 20000 });
}
