// The site in Debian's headless Chromium, served on 127.0.0.1 by a small
// static server started here (and once by Python's http.server, which the
// README names): the list of a real export of the program, the page's
// actions, a chain run on the browser's virtual clock, bad links, and the
// privacy policies. Every request the browser makes is recorded: none may
// leave the local server.

import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { mkdir, readFile, stat } from 'node:fs/promises';
import http from 'node:http';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const sourceDir = path.resolve(here, '../..');
const siteDir = path.join(sourceDir, 'web');
const tool = process.env.RUDOZU_SHARETEXT_TOOL;
const shotsDir = process.env.RUDOZU_WEB_SHOTS || path.join(tmpdir(), 'rudozu-web-shots');
if (!tool) throw new Error('RUDOZU_SHARETEXT_TOOL must name the built sharetexttool (ctest sets it)');

function programWrites(mode, payload) {
    const run = spawnSync(tool, [mode], { input: JSON.stringify(payload), encoding: 'utf8' });
    assert.equal(run.status, 0, run.stderr);
    return run.stdout;
}

function programReadsLink(link) {
    const run = spawnSync(tool, ['readlink'], { input: link, encoding: 'utf8' });
    assert.equal(run.status, 0, run.stderr);
    return JSON.parse(run.stdout);
}

// --- a static server: index.html for folders, and a folder asked for
// without its slash redirected to it with the query kept, as static servers
// (Python's http.server among them) do.

const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css', '.svg': 'image/svg+xml' };

function startServer() {
    // Links carry the list in the address: room for long ones.
    const server = http.createServer({ maxHeaderSize: 1 << 20 }, async (request, response) => {
        const url = new URL(request.url, 'http://127.0.0.1');
        const file = path.join(siteDir, path.normalize(decodeURIComponent(url.pathname)));
        try {
            if (!file.startsWith(siteDir)) throw new Error('outside the site');
            let target = file;
            if ((await stat(file)).isDirectory()) {
                if (!url.pathname.endsWith('/')) {
                    response.writeHead(301, { Location: `${url.pathname}/${url.search}` });
                    response.end();
                    return;
                }
                target = path.join(file, 'index.html');
            }
            const body = await readFile(target);
            response.writeHead(200, { 'Content-Type': types[path.extname(target)] || 'application/octet-stream' });
            response.end(body);
        } catch {
            response.writeHead(404);
            response.end('not found');
        }
    });
    return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

let server;
let origin;
let browser;
const requests = [];
const localOrigins = new Set();
const pageErrors = [];

before(async () => {
    server = await startServer();
    origin = `http://127.0.0.1:${server.address().port}`;
    localOrigins.add(origin);
    browser = await chromium.launch({
        executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
        // playwright-core adds --headless and a fresh, empty profile of its own.
        args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
            '--disable-background-networking', '--disable-component-update', '--disable-sync'],
        headless: true,
    });
    await mkdir(shotsDir, { recursive: true });
});

after(async () => {
    await browser?.close();
    server?.close();
    // Checked last, over every page of every test.
    assert.ok(requests.length > 20, 'requests were recorded');
    const foreign = requests.filter((url) => !url.startsWith('blob:') && !url.startsWith('data:')
        && !localOrigins.has(new URL(url).origin));
    assert.deepEqual(foreign, [], 'requests to another host');
    assert.deepEqual(pageErrors, [], 'errors on the pages (script errors, refused by the CSP)');
});

async function newPage({ locale = 'en-US', colorScheme = 'light', width = 1024, height = 800 } = {}) {
    const context = await browser.newContext({ locale, colorScheme, viewport: { width, height }, acceptDownloads: true });
    context.on('request', (request) => requests.push(request.url()));
    const page = await context.newPage();
    page.on('pageerror', (error) => pageErrors.push(`${page.url()}: ${error.message}`));
    page.on('console', (message) => {
        if (message.type() === 'error') pageErrors.push(`${page.url()}: ${message.text()}`);
    });
    page.on('dialog', (dialog) => {
        pageErrors.push(`a dialog opened: ${dialog.message()}`);
        dialog.dismiss();
    });
    return { context, page };
}

// The export's share link, on this server instead of the maker's host.
function localLink(payload) {
    const link = new URL(programWrites('link', payload));
    assert.equal(link.pathname, '/rudozu');
    return `${origin}${link.pathname}${link.search}`;
}

const entry = (duration, step, name) => ({ duration, step, name });
const exported = {
    listName: 'お茶 <b>a/b</b>',
    timers: [entry(125, true, 'Timer 1'), entry(3725, false, 'Steep <img src=x onerror="window.pwned=1">'), entry(59, true, '抽出 ☕')],
};

async function shownList(page) {
    return page.evaluate(() => ({
        name: document.getElementById('list-name').textContent,
        rows: [...document.querySelectorAll('#timers li')].map((li) => [
            li.querySelector('.name').textContent,
            li.querySelector('.duration').textContent,
            li.querySelector('.pause').textContent,
        ]),
        total: document.getElementById('total').textContent,
        markup: document.querySelectorAll('#list b, #list img, #list script').length,
        pwned: window.pwned,
        error: document.getElementById('error').hidden ? null : document.getElementById('error').textContent,
    }));
}

describe('the share link of a real export', () => {
    test('shows exactly the list, names as text', async () => {
        const { context, page } = await newPage();
        await page.goto(localLink(exported));
        await page.locator('#list').waitFor();
        assert.ok(page.url().startsWith(`${origin}/rudozu/?data=`), 'redirected with the query kept');
        assert.deepEqual(await shownList(page), {
            name: 'お茶 <b>a/b</b>',
            rows: [['Timer 1', '02:05', 'Pause'], ['Steep <img src=x onerror="window.pwned=1">', '62:05', ''], ['抽出 ☕', '00:59', 'Pause']],
            total: 'Total 65:09',
            markup: 0,
            pwned: undefined,
            error: null,
        });
        assert.equal(await page.title(), 'お茶 <b>a/b</b> — Rudozu');
        await context.close();
    });

    test('Japanese from the browser\'s languages', async () => {
        const { context, page } = await newPage({ locale: 'ja-JP' });
        await page.goto(localLink(exported));
        await page.locator('#list').waitFor();
        const list = await shownList(page);
        assert.deepEqual(list.rows[0], ['Timer 1', '02:05', '一時停止']);
        assert.equal(list.total, '合計 65:09');
        assert.equal(await page.locator('#open').textContent(), 'Rudozuで開く');
        assert.equal(await page.getAttribute('html', 'lang'), 'ja');
        assert.equal(await page.getAttribute('#privacy', 'href'), '/apps/rudozu/privacy-policy');
        await context.close();
    });

    test('copy, download and open in the program give the share text', async () => {
        const { context, page } = await newPage();
        await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin });
        const shareText = programWrites('encode', exported);
        await page.goto(localLink(exported));
        await page.locator('#list').waitFor();

        await page.click('#copy');
        await page.locator('#status', { hasText: 'Copied to clipboard' }).waitFor();
        assert.equal(await page.evaluate(() => navigator.clipboard.readText()), shareText);

        // The export dialog's file: the share text's bytes, nothing else.
        const [download] = await Promise.all([page.waitForEvent('download'), page.click('#download')]);
        assert.equal(download.suggestedFilename(), 'rudozu_お茶 _b_a_b__b_.txt');
        assert.deepEqual(await readFile(await download.path()), Buffer.from(shareText, 'utf8'));

        const href = await page.getAttribute('#open', 'href');
        assert.ok(href.startsWith('rudozu://import?data=H4sI'), href);
        assert.deepEqual(programReadsLink(href), exported);
        await context.close();
    });

    test('without the Clipboard API the share text is offered selected', async () => {
        const { context, page } = await newPage();
        await page.addInitScript(() => {
            Object.defineProperty(navigator, 'clipboard', { value: { writeText: () => Promise.reject(new Error('denied')) } });
        });
        await page.goto(localLink(exported));
        await page.locator('#list').waitFor();
        await page.click('#copy');
        await page.locator('#share-text').waitFor();
        const selected = await page.evaluate(() => {
            const field = document.getElementById('share-text');
            return document.activeElement === field ? field.value.slice(field.selectionStart, field.selectionEnd) : null;
        });
        assert.equal(selected, programWrites('encode', exported));
        await context.close();
    });
});

test('a chain runs on the browser\'s clock, waits after "Pause", and shows it in the title', async () => {
    const { context, page } = await newPage();
    await page.clock.install();
    const list = { listName: 'Chain', timers: [entry(2, false, 'Boil'), entry(3, true, 'Steep'), entry(1, false, 'Pour')] };
    await page.goto(localLink(list));
    await page.locator('#list').waitFor();

    assert.equal(await page.locator('#controls').isVisible(), false);
    // Keyboard only: Run here, then Start has the focus.
    await page.focus('#run');
    await page.keyboard.press('Enter');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'start');
    assert.equal(await page.locator('#run').isVisible(), false);
    await page.keyboard.press('Space');
    assert.equal(await page.title(), '00:02 Boil — Rudozu');
    assert.equal(await page.textContent('#start'), 'Stop');

    await page.clock.runFor(2100); // Boil ends, Steep starts by itself
    assert.equal(await page.title(), '00:03 Steep — Rudozu');
    assert.equal(await page.getAttribute('#timers li:nth-child(2)', 'aria-current'), 'step');
    assert.equal(await page.textContent('#timers li:nth-child(1) .duration'), '00:00');

    await page.clock.runFor(3000); // Steep ends; Pour waits after "Pause"
    assert.equal(await page.title(), 'Click to continue: Pour — Rudozu');
    assert.ok(await page.locator('#start.pulsing').isVisible());
    await page.clock.runFor(60_000);
    assert.equal(await page.textContent('#timers li:nth-child(3) .duration'), '00:01', 'still waiting');

    assert.equal(await page.evaluate(() => document.activeElement.id), 'start');
    await page.keyboard.press('Space');
    assert.equal(await page.title(), '00:01 Pour — Rudozu');
    assert.equal(await page.locator('#start.pulsing').count(), 0);
    await page.clock.runFor(1100);
    assert.equal(await page.textContent('#status'), 'List finished');
    assert.equal(await page.title(), 'Chain — Rudozu');

    await page.click('#reset');
    assert.deepEqual((await shownList(page)).rows.map((row) => row[1]), ['00:02', '00:03', '00:01']);
    await context.close();
});

describe('a link without a readable list', () => {
    const bomb = Buffer.from(spawnSync('python3', ['-c',
        'import gzip,sys,base64; sys.stdout.write(base64.b64encode(gzip.compress(bytes(100*1024*1024), 9)).decode())'],
    { encoding: 'utf8', maxBuffer: 1 << 24 }).stdout);
    const cases = [
        ['no data', '/rudozu'],
        ['bad percent-encoding', '/rudozu?data=%ZZ'],
        ['markup instead of a share text', `/rudozu?data=${encodeURIComponent('<script>window.pwned=1</script>')}`],
        ['JSON of the wrong shape', `/rudozu?data=${encodeURIComponent(programWrites('encode', { name: 'A', timers: [] }))}`],
        ['a gzip bomb', `/rudozu?data=${encodeURIComponent(bomb.toString())}`],
    ];
    for (const [title, address] of cases) {
        test(title, async () => {
            const { context, page } = await newPage();
            await page.goto(`${origin}${address}`);
            await page.locator('#error').waitFor();
            const shown = await shownList(page);
            assert.equal(shown.error, 'This link does not hold a readable timer list.');
            assert.equal(await page.locator('#list').isVisible(), false);
            assert.equal(shown.pwned, undefined);
            await context.close();
        });
    }

    test('in Japanese, with the last list offered', async () => {
        const { context, page } = await newPage({ locale: 'ja' });
        await page.goto(localLink(exported));
        await page.locator('#list').waitFor();
        await page.goto(`${origin}/rudozu/`);
        await page.locator('#error').waitFor();
        assert.equal(await page.textContent('#error'), 'このリンクには読み取れるタイマーリストがありません。');
        await page.click('#last-link');
        await page.locator('#list').waitFor();
        assert.equal((await shownList(page)).name, exported.listName);
        await context.close();
    });
});

// The addresses that the settings dialog opens, read from the program.
async function programPolicyPaths() {
    const source = await readFile(path.join(sourceDir, 'app/ui/settingsmodel.cpp'), 'utf8');
    const paths = [...source.matchAll(/u"(\/[^"]*privacy-policy)"_s/g)].map((match) => match[1]);
    assert.equal(paths.length, 2, 'the program names a Japanese and an English policy');
    return paths;
}

test('the privacy policies at the program\'s addresses, each in its language', async () => {
    const expected = { '/apps/rudozu/privacy-policy': ['ja', 'プライバシーポリシー'], '/en/apps/rudozu/privacy-policy': ['en', 'Privacy Policy'] };
    const { context, page } = await newPage();
    for (const address of await programPolicyPaths()) {
        const response = await page.goto(`${origin}${address}`);
        assert.equal(response.status(), 200, address);
        assert.deepEqual([await page.getAttribute('html', 'lang'), await page.textContent('h1')], expected[address]);
        assert.equal(await page.textContent('[data-contact]'), 'privacy@rudozu.example');
        assert.match(await page.textContent('main'), /preferences\.ini/);
    }
    await context.close();
});

test('Python\'s http.server answers every address the program makes', async () => {
    const python = spawn('python3', ['-m', 'http.server', '--bind', '127.0.0.1', '-d', siteDir, '0'], { stdio: ['ignore', 'pipe', 'pipe'] });
    try {
        const port = await new Promise((resolve, reject) => {
            python.stdout.on('data', (chunk) => {
                const match = /port (\d+)/.exec(chunk.toString());
                if (match) resolve(match[1]);
            });
            python.on('exit', () => reject(new Error('http.server ended')));
        });
        const base = `http://127.0.0.1:${port}`;
        localOrigins.add(base);
        const { context, page } = await newPage();
        const link = new URL(localLink(exported));
        await page.goto(`${base}${link.pathname}${link.search}`);
        await page.locator('#list').waitFor();
        assert.equal((await shownList(page)).rows.length, 3);
        for (const address of await programPolicyPaths()) {
            const response = await page.goto(`${base}${address}`);
            assert.equal(response.status(), 200, address);
        }
        await context.close();
    } finally {
        python.kill();
    }
});

test('screenshots: a phone held upright, light and dark', async () => {
    for (const colorScheme of ['light', 'dark']) {
        const { context, page } = await newPage({ colorScheme, width: 360, height: 740, locale: colorScheme === 'dark' ? 'ja-JP' : 'en-US' });
        await page.clock.install();
        await page.goto(localLink(exported));
        await page.locator('#list').waitFor();
        // Nothing wider than the screen: no sideways scrolling.
        assert.equal(await page.evaluate(() => document.documentElement.scrollWidth), 360);
        if (colorScheme === 'dark') {
            await page.click('#run');
            await page.click('#start');
            await page.clock.runFor(1000);
        }
        await page.screenshot({ path: path.join(shotsDir, `list-360-${colorScheme}.png`), fullPage: true });
        await context.close();
    }
});
