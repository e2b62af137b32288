// The site in Debian's headless Chromium, served on 127.0.0.1 by a small
// static server that sends the headers the README asks for (and once by
// Python's http.server, which the README names): the list of a real export
// of the program, the page's actions, runs on the browser's virtual clock on
// a desktop and on a phone, a reload in the middle of a run, bad links, the
// home pages and the privacy policies. Every request the browser makes is
// recorded: none may leave the local server.

import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { mkdir, readFile } from 'node:fs/promises';
import http from 'node:http';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { RUN_KEY, textHash } from '../../web/assets/runstore.js';
import {
    programReadsLink, programWrites, readmeHeaders, siteDir, sourceDir, startBrowser, startServer,
} from './harness.mjs';

const shotsDir = process.env.RUDOZU_WEB_SHOTS || path.join(tmpdir(), 'rudozu-web-shots');

let server;
let origin;
let browser;
const newPage = (options) => browser.newPage(options);

before(async () => {
    ({ server, origin } = await startServer(siteDir, await readmeHeaders()));
    browser = await startBrowser();
    browser.allow(origin);
    await mkdir(shotsDir, { recursive: true });
});

after(async () => {
    try {
        await browser?.close();
    } finally {
        server?.closeAllConnections();
        server?.close();
    }
});

// The export's share link, on this server instead of the maker's host.
function localLink(payload, base = origin) {
    const link = new URL(programWrites('link', payload));
    assert.equal(link.pathname, '/rudozu');
    return `${base}${link.pathname}${link.search}`;
}

const entry = (duration, step, name) => ({ duration, step, name });

// A page that shows the list of a real export's link, on the browser's
// virtual clock with `clock`.
async function openList(payload, { clock = false, ...options } = {}) {
    const { context, page } = await newPage(options);
    if (clock) await page.clock.install();
    await page.goto(localLink(payload));
    await page.locator('#list').waitFor();
    return { context, page };
}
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
        error: document.getElementById('bad-link').hidden ? null : document.getElementById('error').textContent,
    }));
}

const durations = async (page) => (await shownList(page)).rows.map((row) => row[1]);
const text = (page, selector) => page.textContent(selector);

describe('the share link of a real export', () => {
    test('shows exactly the list, names as text, and what "Pause" does', async () => {
        const { context, page } = await openList(exported);
        assert.ok(page.url().startsWith(`${origin}/rudozu/?data=`), 'redirected with the query kept');
        assert.deepEqual(await shownList(page), {
            name: 'お茶 <b>a/b</b>',
            rows: [
                ['Timer 1', '02:05', 'then waits for you'],
                ['Steep <img src=x onerror="window.pwned=1">', '62:05', ''],
                ['抽出 ☕', '00:59', 'then waits for you'],
            ],
            total: 'Total 65:09',
            markup: 0,
            pwned: undefined,
            error: null,
        });
        assert.equal(await page.title(), 'お茶 <b>a/b</b> — Rudozu');
        // On a desktop the program can be there: handing the list to it
        // comes first.
        assert.deepEqual(await page.$$eval('#actions > :not([hidden])', (items) => items.map((item) => [item.id, item.classList.contains('primary')])),
            [['open', true], ['run', false], ['copy', false], ['download', false]]);
        assert.equal(await page.getAttribute('#home', 'href'), '/');
        await context.close();
    });

    test('Japanese from the browser\'s languages', async () => {
        const { context, page } = await openList(exported, { locale: 'ja-JP' });
        const list = await shownList(page);
        assert.deepEqual(list.rows[0], ['Timer 1', '02:05', '終了後に待機']);
        assert.equal(list.total, '合計 65:09');
        assert.equal(await text(page, '#open'), 'Rudozuで開く');
        assert.equal(await page.getAttribute('html', 'lang'), 'ja');
        assert.equal(await page.getAttribute('#privacy', 'href'), '/apps/rudozu/privacy-policy');
        assert.equal(await page.getAttribute('#home', 'href'), '/ja/');
        await context.close();
    });

    test('copy, download and open in the program give the share text; Space works on the link buttons', async () => {
        const { context, page } = await newPage();
        await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin });
        const shareText = programWrites('encode', exported);
        await page.goto(localLink(exported));
        await page.locator('#list').waitFor();

        await page.click('#copy');
        await page.locator('#status', { hasText: 'Copied to clipboard' }).waitFor();
        assert.equal(await page.evaluate(() => navigator.clipboard.readText()), shareText);

        // The export dialog's file: the share text's bytes, nothing else.
        // "Download" is a link that looks like a button: Space presses it.
        assert.equal(await page.getAttribute('#download', 'role'), 'button');
        await page.focus('#download');
        const [download] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('Space')]);
        assert.equal(download.suggestedFilename(), 'rudozu_お茶 _b_a_b__b_.txt');
        assert.deepEqual(await readFile(await download.path()), Buffer.from(shareText, 'utf8'));
        assert.equal(await page.evaluate(() => scrollY), 0, 'Space did not scroll the page');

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

    test('the file name keeps no characters that reorder or control text', async () => {
        const cases = [
            // Shown by file managers as "rudozu_txt.exe.png" if the override stayed.
            ['\u202egnp.exe', 'rudozu_gnp.exe.txt'],
            ['a\u2066b\u200fc', 'rudozu_abc.txt'],
            ['bell\u0007tab\tline\nend', 'rudozu_bell_tab_line_end.txt'],
        ];
        const { context, page } = await newPage();
        for (const [name, file] of cases) {
            await page.goto(localLink({ listName: name, timers: [entry(1, true, 'a')] }));
            await page.locator('#list').waitFor();
            const [download] = await Promise.all([page.waitForEvent('download'), page.click('#download')]);
            assert.equal(download.suggestedFilename(), file, JSON.stringify(name));
        }
        await context.close();
    });
});

// --- "Open in Rudozu" where nothing takes the link ---------------------------

describe('"Open in Rudozu"', () => {
    test('says after 2 s that Rudozu does not seem to be installed, with the way to get it and "Run here"', async () => {
        const { context, page } = await openList(exported, { clock: true });
        // Space, as on a button (the link has no handler here).
        await page.focus('#open');
        await page.keyboard.press('Space');
        await page.clock.runFor(1500);
        assert.equal(await page.locator('#not-installed').isVisible(), false, 'not before about 2 s');
        await page.clock.runFor(600);
        assert.equal(await text(page, '#not-installed-text'), 'Rudozu does not seem to be installed on this device.');
        assert.equal(await page.getAttribute('#get-rudozu', 'href'), '/#downloads');
        await page.click('#run-instead');
        assert.equal(await page.locator('#not-installed').isVisible(), false);
        assert.equal(await text(page, '#start'), 'Stop');
        await context.close();
    });

    test('says nothing when the page lost the focus to the program', async () => {
        const { context, page } = await openList(exported, { clock: true, locale: 'ja-JP' });
        await page.click('#open');
        await page.evaluate(() => window.dispatchEvent(new Event('blur')));
        await page.clock.runFor(5000);
        assert.equal(await page.locator('#not-installed').isVisible(), false);
        await context.close();
    });
});

// --- running on a desktop ------------------------------------------------------

// What the live region said, in order, and nothing else.
async function listenToAnnouncements(page) {
    await page.evaluate(() => {
        window.announced = [];
        new MutationObserver(() => window.announced.push(document.getElementById('announce').textContent.trim()))
            .observe(document.getElementById('announce'), { childList: true, characterData: true, subtree: true });
    });
    return async () => {
        const said = await page.evaluate(() => window.announced.splice(0));
        return said;
    };
}

test('one press of "Run here" runs the chain on the browser\'s clock; it waits after "Pause", and says so once', async () => {
    const { context, page } = await newPage();
    await page.clock.install();
    const list = { listName: 'Chain', timers: [entry(2, false, 'Boil'), entry(3, true, 'Steep'), entry(1, false, 'Pour')] };
    await page.goto(localLink(list));
    await page.locator('#list').waitFor();
    const announcements = await listenToAnnouncements(page);

    assert.equal(await page.locator('#now').isVisible(), false);
    // Keyboard only: one press runs the list, and Stop has the focus.
    await page.focus('#run');
    await page.keyboard.press('Enter');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'start');
    assert.equal(await text(page, '#start'), 'Stop');
    assert.equal(await page.locator('#run').isVisible(), false);
    assert.equal(await page.title(), '00:02 Boil — Rudozu');
    assert.equal(await text(page, '#now-next'), 'Next: Steep');
    assert.deepEqual(await announcements(), ['Boil: 00:02 left']);

    await page.clock.runFor(1000);
    assert.equal(await text(page, '#total'), 'Total 00:05', 'the total counts down with the run');
    await page.clock.runFor(1100); // Boil ends, Steep starts by itself
    assert.equal(await page.title(), '00:03 Steep — Rudozu');
    assert.equal(await page.getAttribute('#timers li:nth-child(2)', 'aria-current'), 'step');
    assert.equal(await text(page, '#timers li:nth-child(1) .duration'), '00:00');
    assert.equal(await text(page, '#now-next'), 'Next: Pour, after you start it');

    await page.clock.runFor(3000); // Steep ends; Pour waits after "Pause"
    assert.equal(await page.title(), 'Click to continue: Pour — Rudozu');
    assert.ok(await page.locator('#start.pulsing').isVisible());
    assert.equal(await text(page, '#now-next'), 'Waits for you: click Start');
    await page.clock.runFor(60_000);
    assert.equal(await text(page, '#timers li:nth-child(3) .duration'), '00:01', 'still waiting');
    assert.deepEqual(await announcements(), ['Steep: 00:03 left', 'Pour waits for you. Click to continue'],
        'a hand-over and a wait, not every second');

    assert.equal(await page.evaluate(() => document.activeElement.id), 'start');
    await page.keyboard.press('Space');
    assert.equal(await page.title(), '00:01 Pour — Rudozu');
    assert.equal(await page.locator('#start.pulsing').count(), 0);
    await page.clock.runFor(1100);
    assert.equal(await text(page, '#now-state'), 'List finished');
    assert.equal(await text(page, '#start'), 'Start again');
    assert.equal(await text(page, '#total'), 'Total 00:00');
    assert.equal(await page.title(), 'Chain — Rudozu');
    assert.deepEqual(await announcements(), ['Pour: 00:01 left', 'List finished']);

    await page.click('#reset');
    assert.deepEqual(await durations(page), ['00:02', '00:03', '00:01']);
    assert.equal(await text(page, '#total'), 'Total 00:06');
    await context.close();
});

// The alert's beeps start where the page scheduled them on the audio clock:
// each oscillator's start, turned into the page's clock, and whether its
// sound was cut off again.
async function recordAlerts(page) {
    await page.addInitScript(() => {
        window.alerts = [];
        document.addEventListener('click', () => {
            window.clicked = performance.now();
        }, true);
        const connect = OscillatorNode.prototype.connect;
        OscillatorNode.prototype.connect = function (target, ...rest) {
            this.target = target;
            return connect.call(this, target, ...rest);
        };
        const start = OscillatorNode.prototype.start;
        OscillatorNode.prototype.start = function (when) {
            const alert = { at: performance.now() + (when - this.context.currentTime) * 1000, cancelled: false };
            window.alerts.push(alert);
            if (this.target) this.target.alert = alert;
            return start.call(this, when);
        };
        const disconnect = GainNode.prototype.disconnect;
        GainNode.prototype.disconnect = function (...rest) {
            if (this.alert) this.alert.cancelled = true;
            return disconnect.apply(this, rest);
        };
    });
    // The page's clock at the last click, and the alerts that will still sound.
    return () => page.evaluate(() => ({
        now: window.clicked,
        planned: window.alerts.filter((alert) => !alert.cancelled).map((alert) => alert.at),
    }));
}

// The page's clock is the test's and stands still, the audio clock runs on:
// each start is read a little after the page read the audio clock, by the
// real time between (seen at 65 ms on a loaded two-core machine). The ends
// asked for lie seconds apart.
const near = (actual, expected, what) => {
    assert.equal(actual.length, expected.length, `${what}: ${actual} against ${expected}`);
    actual.forEach((at, i) => assert.ok(Math.abs(at - expected[i]) < 300, `${what}: ${actual} against ${expected}`));
};

test('the alert is scheduled on the audio clock for each end the chain reaches by itself, and again after Stop', async () => {
    const { context, page } = await newPage();
    await page.clock.install();
    const alerts = await recordAlerts(page);
    const list = { listName: 'Alerts', timers: [entry(3, false, 'a'), entry(2, true, 'b'), entry(4, false, 'c')] };
    await page.goto(localLink(list));
    await page.locator('#list').waitFor();

    await page.click('#run');
    let { now, planned } = await alerts();
    near(planned, [now + 3000, now + 5000], 'a ends, then b, after which the chain waits');

    await page.clock.runFor(1000);
    await page.click('#start'); // Stop: nothing sounds while stopped
    ({ planned } = await alerts());
    assert.deepEqual(planned, []);

    await page.clock.runFor(10_000);
    await page.click('#start');
    ({ now, planned } = await alerts());
    near(planned, [now + 2000, now + 4000], 'from the time left');

    await page.clock.runFor(2100); // a hands over to b: b's alert stays as it was
    near((await alerts()).planned.filter((at) => at > now + 2500), [now + 4000], 'after the hand-over');
    await page.clock.runFor(2000); // b ends; c waits
    await page.click('#start', { force: true }); // it pulses
    ({ now, planned } = await alerts());
    near(planned.filter((at) => at > now), [now + 4000], 'c');
    await page.click('#reset');
    assert.deepEqual((await alerts()).planned.filter((at) => at > now + 1000), []);
    await context.close();
});

// --- a phone ---------------------------------------------------------------

const workout = {
    listName: 'Morning workout',
    timers: ['Warm up', 'Stretch', 'Squats', 'Rest', 'Push-ups', 'Rest', 'Lunges', 'Rest', 'Plank', 'Rest',
        'Burpees', 'Rest', 'Crunches', 'Rest', 'Jumping jacks', 'Rest', 'Mountain climbers', 'Cool down', 'Breathe']
        .map((name, i) => entry(2 + (i % 3), i % 6 === 5, name)),
};

// Whether the panel's name and time, and the running row, are inside the
// screen, the row above the panel.
function visibility(page) {
    return page.evaluate(() => {
        const inside = (element) => {
            const box = element.getBoundingClientRect();
            return box.top >= 0 && box.left >= 0 && box.bottom <= innerHeight && box.right <= innerWidth && box.height > 0;
        };
        const row = document.querySelector('#timers li[aria-current]');
        const panelTop = document.getElementById('now').getBoundingClientRect().top;
        return {
            panel: inside(document.getElementById('now-name')) && inside(document.getElementById('now-time')),
            index: [...document.querySelectorAll('#timers li')].indexOf(row),
            row: row !== null && inside(row) && row.getBoundingClientRect().bottom <= panelTop + 1,
            wide: document.documentElement.scrollWidth,
        };
    });
}

for (const [colorScheme, locale, scale] of [['light', 'en-US', 1], ['dark', 'ja-JP', 1], ['dark', 'en-US', 1], ['light', 'ja-JP', 1], ['light', 'en-US', 2]]) {
    const language = locale.slice(0, 2);
    const shot = (what) => path.join(shotsDir, `phone-${what}-${colorScheme}-${language}${scale === 1 ? '' : `-${scale * 100}`}.png`);
    test(`a phone at ${scale * 100} %, ${colorScheme}, ${language}: "Run here" first, and the running timer in view at every moment`, async () => {
        const { context, page } = await openList(workout, { clock: true, colorScheme, locale, width: 360, height: 740, phone: true, scale });
        const width = 360 / scale;
        assert.equal(await page.evaluate(() => document.documentElement.scrollWidth), width, 'no sideways scrolling');
        // The program cannot be here: running the list is the main action.
        assert.deepEqual(await page.$$eval('#actions > *', (items) => items.slice(0, 2).map((item) => [item.id, item.classList.contains('primary')])),
            [['run', true], ['open', false]]);
        await page.screenshot({ path: shot('list') });

        await page.tap('#run');
        assert.equal(await text(page, '#start'), language === 'ja' ? '停止' : 'Stop');
        // The panel's buttons are in view: the keyboard's focus moves between
        // them without scrolling the page away.
        const scrolled = await page.evaluate(() => scrollY);
        await page.keyboard.press('Tab');
        await page.keyboard.press('Shift+Tab');
        assert.deepEqual(await page.evaluate(() => [document.activeElement.id, scrollY]), ['start', scrolled]);
        const seen = new Set();
        let waits = 0;
        for (let moment = 0; moment < 400 && (await text(page, '#now-state')) !== phoneTexts(language).finished; ++moment) {
            const shown = await visibility(page);
            assert.ok(shown.panel, `the panel's name and time at ${moment * 500} ms`);
            if (!seen.has(shown.index)) {
                seen.add(shown.index);
                assert.ok(shown.row, `row ${shown.index + 1} in view when it became current`);
                if (shown.index === 9) await page.screenshot({ path: shot('run') });
            }
            if (shown.index === 7 && moment % 2 === 0) {
                // Scrolled away by hand: the panel stays.
                await page.evaluate(() => scrollTo(0, 0));
                assert.ok((await visibility(page)).panel, 'the panel with the page scrolled to the top');
            }
            if (await page.locator('#start.pulsing').count()) {
                if (waits++ === 0) {
                    assert.equal(await page.title(), `${phoneTexts(language).tap}: ${workout.timers[shown.index].name} — Rudozu`);
                    await page.screenshot({ path: shot('wait') });
                }
                await page.tap('#start', { force: true }); // it pulses
            }
            await page.clock.runFor(500);
        }
        assert.equal(seen.size, workout.timers.length, 'every row ran');
        assert.equal(waits, 3, 'three waits after "Pause"');
        assert.equal((await visibility(page)).wide, width);
        await context.close();
    });
}

function phoneTexts(language) {
    return language === 'ja'
        ? { finished: 'リストが終了しました', tap: 'タップして次へ' }
        : { finished: 'List finished', tap: 'Tap to continue' };
}

// --- a reload keeps the run ---------------------------------------------------

describe('a reload', () => {
    const list = { listName: 'Reload', timers: [entry(60, false, 'one'), entry(30, true, 'two'), entry(20, false, 'three')] };

    test('in the middle of a row resumes it from the clock, and the chain goes on', async () => {
        const { context, page } = await openList(list, { clock: true });
        await page.click('#run');
        await page.clock.runFor(10_500);
        await page.reload();
        await page.locator('#now').waitFor();
        assert.equal(await text(page, '#now-time'), '00:50', '49.5 s left, shown rounded up');
        assert.equal(await text(page, '#start'), 'Stop');
        assert.equal(await text(page, '#total'), 'Total 01:40');
        // Sound only after a press: the page says so until then.
        assert.ok(await page.locator('#now-sound').isVisible());
        await page.clock.runFor(49_600);
        assert.equal(await page.title(), '00:30 two — Rudozu', 'one ended at its deadline, two runs');

        // Stopped, then reloaded long after: the time left stays.
        await page.clock.runFor(5000);
        await page.click('#start');
        await page.clock.runFor(600_000);
        await page.reload();
        await page.locator('#now').waitFor();
        assert.deepEqual([await text(page, '#now-time'), await text(page, '#start')], ['00:25', 'Start']);
        await context.close();
    });

    test('after the run\'s end shows it finished; one waiting shows it waiting', async () => {
        const { context, page } = await openList(list, { clock: true });
        await page.click('#run');
        await page.clock.runFor(5000);
        // The tab is closed and opened again after the chain reached its step.
        await page.goto('about:blank');
        await page.clock.runFor(120_000);
        await page.goto(localLink(list));
        await page.locator('#now').waitFor();
        assert.equal(await page.title(), 'Click to continue: three — Rudozu');
        assert.deepEqual(await durations(page), ['00:00', '00:00', '00:20']);
        await page.click('#start', { force: true }); // it pulses
        await page.goto('about:blank');
        await page.clock.runFor(3_600_000);
        await page.goto(localLink(list));
        await page.locator('#now').waitFor();
        assert.equal(await text(page, '#now-state'), 'List finished');
        assert.deepEqual(await durations(page), ['00:00', '00:00', '00:00']);
        await context.close();
    });

    // Kept runs that cannot be taken up: the list is shown idle, with no
    // negative or growing time, and the kept run is dropped.
    const shareText = programWrites('encode', list);
    const record = (fields) => JSON.stringify({ list: textHash(shareText), ...fields });
    const badRuns = [
        ['not JSON', '{"list":'],
        ['the clock set back: the deadline beyond the row\'s duration', record({ index: 0, phase: 'running', deadline: Date.now() + 3_600_000 })],
        ['no such row', record({ index: 3, phase: 'running', deadline: Date.now() })],
        ['a negative time left', record({ index: 1, phase: 'paused', left: -5 })],
        ['more time left than the row has', record({ index: 1, phase: 'paused', left: 31_000 })],
        ['waiting where no "Pause" was', record({ index: 1, phase: 'waiting' })],
        ['an unknown phase', record({ index: 0, phase: 'sprinting' })],
        ['no list', JSON.stringify({ index: 0, phase: 'paused', left: 1000 })],
    ];
    for (const [title, kept] of badRuns) {
        test(`a kept run that does not fit is dropped: ${title}`, async () => {
            const { context, page } = await newPage();
            await page.addInitScript(([key, value]) => {
                if (!sessionStorage.getItem('seeded')) {
                    sessionStorage.setItem('seeded', '1');
                    localStorage.setItem(key, value);
                }
            }, [RUN_KEY, kept]);
            await page.goto(localLink(list));
            await page.locator('#list').waitFor();
            assert.equal(await page.locator('#now').isVisible(), false);
            assert.deepEqual(await durations(page), ['01:00', '00:30', '00:20']);
            assert.equal(await page.evaluate((key) => localStorage.getItem(key), RUN_KEY), null);
            await context.close();
        });
    }

    test('a kept run of another list stays for that list', async () => {
        const { context, page } = await newPage();
        const other = { listName: 'Other', timers: [entry(100, true, 'x')] };
        await page.goto(localLink(other));
        await page.locator('#list').waitFor();
        await page.click('#run');
        await page.goto(localLink(list));
        await page.locator('#list').waitFor();
        assert.equal(await page.locator('#now').isVisible(), false);
        await page.goto(localLink(other));
        await page.locator('#now').waitFor();
        assert.equal(await text(page, '#start'), 'Stop');
        await context.close();
    });
});

// --- a large list ------------------------------------------------------------

test('10,000 rows: a tick changes only what changed, and Stop stops', async () => {
    const { context, page } = await newPage();
    await page.clock.install();
    const list = { listName: 'Large', timers: Array.from({ length: 10_000 }, (_, i) => entry(1, false, `Row ${i + 1}`)) };
    await page.goto(localLink(list));
    await page.locator('#list').waitFor();
    await page.click('#run');
    await page.evaluate(() => {
        window.changes = 0;
        new MutationObserver((records) => {
            window.changes += records.length;
        }).observe(document.body, { subtree: true, childList: true, characterData: true, attributes: true });
    });
    await page.clock.runFor(10_100); // ten hand-overs, fifty ticks
    const changes = await page.evaluate(() => window.changes);
    assert.ok(changes < 400, `${changes} changes of the page in 10 s`);
    assert.equal(await page.title(), '00:01 Row 11 — Rudozu');
    assert.equal(await text(page, '#now-total'), 'Total 166:30');

    await page.click('#start');
    assert.equal(await text(page, '#start'), 'Start');
    await page.clock.runFor(5000);
    assert.equal(await text(page, '#now-state'), 'Stopped · 11 of 10000');
    assert.equal(await text(page, '#timers li:nth-child(11) .duration'), '00:01');
    await context.close();
});

// --- links without a readable list ----------------------------------------------

describe('a link without a readable list', () => {
    const bomb = Buffer.from(spawnSyncText('python3', ['-c',
        'import gzip,sys,base64; sys.stdout.write(base64.b64encode(gzip.compress(bytes(100*1024*1024), 9)).decode())']));
    const cases = [
        ['no data', '/rudozu'],
        ['bad percent-encoding', '/rudozu?data=%ZZ'],
        ['markup instead of a share text', `/rudozu?data=${encodeURIComponent('<script>window.pwned=1</script>')}`],
        ['JSON of the wrong shape', `/rudozu?data=${encodeURIComponent(programWrites('encode', { name: 'A', timers: [] }))}`],
        ['a gzip bomb', `/rudozu?data=${encodeURIComponent(bomb.toString())}`],
        ['a link cut off', () => localLink(exported).slice(0, -40)],
    ];
    for (const [title, address] of cases) {
        test(title, async () => {
            const { context, page } = await newPage();
            await page.goto(typeof address === 'function' ? address() : `${origin}${address}`);
            await page.locator('#error').waitFor();
            const shown = await shownList(page);
            assert.equal(shown.error, 'This link does not hold a readable timer list.');
            assert.match(await text(page, '#error-help'), /cut off.*whole link, or for the share text/);
            assert.equal(await page.locator('#list').isVisible(), false);
            assert.equal(await page.locator('#last').isVisible(), false, 'nothing was opened here before');
            assert.equal(shown.pwned, undefined);
            await context.close();
        });
    }

    test('in Japanese, with the last list offered by its name, not as the sender\'s', async () => {
        const { context, page } = await openList(exported, { locale: 'ja' });
        await page.goto(`${origin}/rudozu/`);
        await page.locator('#error').waitFor();
        assert.equal(await text(page, '#error'), 'このリンクには読み取れるタイマーリストがありません。');
        assert.equal(await text(page, '#last-link'), `このリンクのリストではなく、ここで最後に開いたリスト「${exported.listName}」を表示`);
        await page.click('#last-link');
        await page.locator('#list').waitFor();
        assert.equal((await shownList(page)).name, exported.listName);
        await context.close();
    });
});

function spawnSyncText(command, args) {
    return spawnSync(command, args, { encoding: 'utf8', maxBuffer: 1 << 24 }).stdout;
}

// --- the home pages and the privacy policies --------------------------------------

// The addresses that the settings dialog opens, read from the program.
async function programPolicyPaths() {
    const source = await readFile(path.join(sourceDir, 'app/ui/settingsmodel.cpp'), 'utf8');
    const paths = [...source.matchAll(/u"(\/[^"]*privacy-policy)"_s/g)].map((match) => match[1]);
    assert.equal(paths.length, 2, 'the program names a Japanese and an English policy');
    return paths;
}

// Japanese text has no spaces between its words: a line break inside a
// sentence in the source shows as a stray one. The texts of the page's
// paragraphs, items and headings with one.
const japanese = '\\p{Script=Han}\\p{Script=Hiragana}\\p{Script=Katakana}、。「」()';
const strayJapaneseSpace = new RegExp(`[${japanese}]\\s+[${japanese}]|[、。]\\s`, 'u');
const strayJapaneseSpaces = (page) => page.$$eval('main :is(p, li, h1, h2)', (items, pattern) => {
    const stray = new RegExp(pattern, 'u');
    return items.map((item) => item.innerText).filter((line) => stray.test(line));
}, strayJapaneseSpace.source);

test('the privacy policies at the program\'s addresses, each in its language, leading home', async () => {
    const expected = {
        '/apps/rudozu/privacy-policy': ['ja', 'プライバシーポリシー', '/ja/'],
        '/en/apps/rudozu/privacy-policy': ['en', 'Privacy Policy', '/'],
    };
    const { context, page } = await newPage();
    for (const address of await programPolicyPaths()) {
        const response = await page.goto(`${origin}${address}`);
        assert.equal(response.status(), 200, address);
        const [lang, title, home] = expected[address];
        assert.deepEqual([await page.getAttribute('html', 'lang'), await text(page, 'h1')], [lang, title]);
        assert.equal(await text(page, '[data-contact]'), 'privacy@rudozu.example');
        assert.match(await text(page, 'main'), /preferences\.ini/);
        if (lang === 'ja') assert.deepEqual(await strayJapaneseSpaces(page), []);
        await page.click('footer a');
        assert.equal(new URL(page.url()).pathname, home);
        assert.equal(await page.getAttribute('html', 'lang'), lang);
        assert.equal(await text(page, 'h1'), 'Rudozu');
    }
    await context.close();
});

test('the home page in both languages, each leading to the other, to its policy and to the downloads', async () => {
    const { context, page } = await newPage({ width: 360, height: 740 });
    for (const [address, lang, policy, other] of [['/', 'en', '/en/apps/rudozu/privacy-policy', '/ja/'], ['/ja/', 'ja', '/apps/rudozu/privacy-policy', '/']]) {
        const response = await page.goto(`${origin}${address}`);
        assert.equal(response.status(), 200);
        assert.equal(await page.getAttribute('html', 'lang'), lang);
        assert.equal(await page.getAttribute('.lang-switch', 'href'), other);
        assert.ok(await page.locator(`main a[href="${policy}"]`).count());
        assert.ok(await page.locator('#downloads').isVisible());
        // web/ as it is holds no downloads; scripts/make-site.py adds them.
        assert.match(await text(page, '#downloads'), lang === 'en' ? /No downloads are available/ : /ダウンロードできるファイルがありません/);
        if (lang === 'ja') assert.deepEqual(await strayJapaneseSpaces(page), []);
        assert.equal(await page.evaluate(() => document.documentElement.scrollWidth), 360);
    }
    await context.close();
});

test('outline buttons\' borders stand out 3:1 from the page, light and dark', async () => {
    for (const colorScheme of ['light', 'dark']) {
        const { context, page } = await openList(exported, { colorScheme });
        const ratio = await page.evaluate(() => {
            const rgb = (value) => value.match(/[\d.]+/g).slice(0, 3).map(Number);
            const luminance = (value) => {
                const [r, g, b] = rgb(value).map((c) => {
                    const s = c / 255;
                    return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
                });
                return 0.2126 * r + 0.7152 * g + 0.0722 * b;
            };
            const border = luminance(getComputedStyle(document.getElementById('copy')).borderTopColor);
            const page = luminance(getComputedStyle(document.body).backgroundColor);
            return (Math.max(border, page) + 0.05) / (Math.min(border, page) + 0.05);
        });
        assert.ok(ratio >= 3, `${colorScheme}: ${ratio.toFixed(2)}:1`);
        await context.close();
    }
});

// --- Python's http.server, and the length of links ------------------------------

// A list whose link grows by about 12 bytes a row: names that hardly compress.
function listOfLinkSize(rows) {
    let seed = 7;
    const letter = () => {
        seed = (seed * 1103515245 + 12345) % 2147483648;
        return String.fromCharCode(97 + (seed % 26));
    };
    return { listName: 'Long', timers: Array.from({ length: rows }, () => entry(60, false, Array.from({ length: 12 }, letter).join(''))) };
}

test('Python\'s http.server answers the program\'s addresses and links up to 64 KiB, as the README says', async () => {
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
        browser.allow(base);
        const { context, page } = await newPage();
        const fits = localLink(listOfLinkSize(5000), base);
        const tooLong = localLink(listOfLinkSize(5800), base);
        assert.ok(fits.length < 65_000 && tooLong.length > 66_000, `${fits.length} and ${tooLong.length} bytes`);
        await page.goto(fits);
        await page.locator('#list').waitFor();
        assert.equal((await shownList(page)).rows.length, 5000);
        // What the browser gets for the longer one (asked outside it, where
        // an error page is no fault of the site's).
        const status = await new Promise((resolve, reject) => {
            http.get(tooLong, (response) => {
                response.resume();
                resolve(response.statusCode);
            }).on('error', reject);
        });
        assert.equal(status, 414);
        for (const address of [...await programPolicyPaths(), '/', '/ja/']) {
            const response = await page.goto(`${base}${address}`);
            assert.equal(response.status(), 200, address);
        }
        await context.close();
    } finally {
        python.kill();
    }
});
