// How fast the share page answers while a large list runs: a program of its
// own, not a test. It opens the link of a list of N rows (default 10,000,
// the most a list may hold; each 1 s, without "Pause", so that the chain
// hands over every second) in Debian's headless Chromium, presses "Run
// here", and then Stop and Start again and again on the real clock. For each
// press it measures the time from the press to the first frame that shows
// the answer ("Start" after Stop); it also reports the longest task of the
// page's main thread during the run and the page changes per second.
//
//   node bench/webpage.mjs [--rows N] [--presses N] [--site DIR] [--build DIR]
//
// --site serves another copy of the site (to compare with an older one);
// --build names the build whose sharetexttool writes the link (default
// build/). Uses the playwright-core that scripts/deps.sh installs for the
// site's tests.

import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const source = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const require = createRequire(path.join(source, 'tests/web/package.json'));
const { chromium } = require('playwright-core');

const option = (name, fallback) => {
    const at = process.argv.indexOf(`--${name}`);
    return at > 0 ? process.argv[at + 1] : fallback;
};
const rows = Number(option('rows', 10_000));
const presses = Number(option('presses', 20));
const site = path.resolve(option('site', path.join(source, 'web')));
const build = path.resolve(option('build', path.join(source, 'build')));

// The site's tests' server and the program's codec.
process.env.RUDOZU_SHARETEXT_TOOL = path.join(build, 'tests/web/sharetexttool');
const { programWrites, startServer } = await import('../tests/web/harness.mjs');

const list = { listName: 'Bench', timers: Array.from({ length: rows }, (_, i) => ({ duration: 1, step: false, name: `Row ${i + 1}` })) };
const written = programWrites('link', list);
const link = new URL(written);
const { server, origin } = await startServer(site);

const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking'],
});
try {
    const page = await browser.newPage({ viewport: { width: 360, height: 740 } });
    const loadStart = Date.now();
    await page.goto(`${origin}${link.pathname}${link.search}`);
    await page.locator('#list').waitFor({ timeout: 120_000 });
    const loaded = Date.now() - loadStart;
    await page.evaluate(() => {
        window.longest = 0;
        new PerformanceObserver((entries) => {
            for (const entry of entries.getEntries()) window.longest = Math.max(window.longest, entry.duration);
        }).observe({ type: 'longtask', buffered: false });
        window.changes = 0;
        new MutationObserver((records) => {
            window.changes += records.length;
        }).observe(document.body, { subtree: true, childList: true, characterData: true, attributes: true });
        // From a press to the first frame after the button's text changed.
        window.answers = [];
        const button = document.getElementById('start');
        button.addEventListener('pointerdown', (event) => {
            const pressed = event.timeStamp;
            const before = button.textContent;
            const watch = new MutationObserver(() => {
                if (button.textContent === before) return;
                watch.disconnect();
                requestAnimationFrame(() => window.answers.push(performance.now() - pressed));
            });
            watch.observe(button, { childList: true, characterData: true, subtree: true });
        }, true);
    });
    // "Run here" shows the buttons; the presses go to Stop/Start.
    const runStart = Date.now();
    await page.click('#run');
    const started = Date.now() - runStart;
    await page.waitForTimeout(300);
    await page.evaluate(() => {
        window.changes = 0;
        window.longest = 0;
    });
    const box = await page.locator('#start').boundingBox();
    const since = Date.now();
    for (let i = 0; i < presses; ++i) {
        await page.waitForTimeout(450 + (i % 5) * 97);
        await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
    }
    await page.waitForTimeout(300);
    const seconds = (Date.now() - since) / 1000;
    const { answers, longest, changes } = await page.evaluate(() => ({ answers: window.answers, longest: window.longest, changes: window.changes }));
    answers.sort((a, b) => a - b);
    const at = (q) => answers[Math.min(answers.length - 1, Math.floor(q * answers.length))];
    console.log(`site ${site}, ${rows} rows, link ${written.length} bytes`);
    console.log(`load to the list shown: ${loaded} ms; "Run here" to running: ${started} ms`);
    console.log(`press to answer (${answers.length} of ${presses} presses): median ${at(0.5).toFixed(1)} ms, `
        + `90% ${at(0.9).toFixed(1)} ms, max ${answers[answers.length - 1].toFixed(1)} ms`);
    console.log(`longest task while running and pressed: ${longest.toFixed(0)} ms; page changes: ${(changes / seconds).toFixed(0)} a second`);
} finally {
    await browser.close();
    server.closeAllConnections();
    server.close();
}
