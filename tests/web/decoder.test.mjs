// The site's decoder checked against the program's own codec (sharetexttool,
// built with the program): what the program writes, the page reads to the
// same list; what the page hands to the program, the program reads; and
// what one refuses, so does the other.

import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { describe, test } from 'node:test';
import zlib from 'node:zlib';

import { Chain } from '../../web/assets/chain.js';
import { pickLanguage } from '../../web/assets/i18n.js';
import { RUN_KEY, loadRun, saveRun } from '../../web/assets/runstore.js';
import {
    MAX_INFLATED_SIZE,
    MAX_LIST_TIMERS,
    dataParameter,
    dataQuery,
    decodeQuery,
    decodeShareText,
    displayName,
    fileName,
    formatDuration,
    totalSeconds,
} from '../../web/assets/sharetext.js';

const tool = process.env.RUDOZU_SHARETEXT_TOOL;
if (!tool) throw new Error('RUDOZU_SHARETEXT_TOOL must name the built sharetexttool (ctest sets it)');

function runTool(mode, input) {
    const run = spawnSync(tool, [mode], { input, encoding: 'utf8', maxBuffer: 64 * 1024 * 1024 });
    if (run.error) throw run.error;
    return { ok: run.status === 0, out: run.stdout, err: run.stderr };
}

function programWrites(mode, payload) {
    const run = runTool(mode, JSON.stringify(payload));
    assert.ok(run.ok, run.err);
    return run.out;
}

const entry = (duration, step, name) => ({ duration, step, name });
const payload = (listName, timers) => ({ listName, timers });

const lists = {
    'plain': payload('Morning', [entry(125, true, 'Timer 1'), entry(3725, false, 'Stretch')]),
    'no timers': payload('Empty', []),
    'Japanese and emoji': payload('お茶の時間 🍵', [entry(180, true, 'タイマー 1'), entry(59, false, '抽出 ☕')]),
    'markup and quotes': payload('<b>a/b:c</b>', [entry(60, true, '<img src=x onerror=alert(1)>'), entry(5, false, '"\'&')]),
    'control and direction characters': payload('x\u202Eevil', [entry(1, true, 'tab\there\u0007'), entry(2, false, '\u2067rtl\u2069')]),
    'zero, negative and huge durations': payload('edges', [entry(0, true, 'zero'), entry(-5, false, 'minus'), entry(9223372036854, true, 'huge')]),
    'many rows': payload('Long', Array.from({ length: 300 }, (_, i) => entry(i * 7, i % 3 === 0, `Row ${i + 1}`))),
};

describe('what the program writes, the page reads', () => {
    for (const [title, list] of Object.entries(lists)) {
        test(title, async () => {
            const expected = { name: list.listName, timers: list.timers };

            const shareText = programWrites('encode', list);
            assert.deepEqual(await decodeShareText(shareText), expected);

            // The share link, as the export dialog and its QR code give it.
            const link = new URL(programWrites('link', list));
            assert.equal(link.pathname, '/rudozu');
            assert.equal(link.host, process.env.RUDOZU_SHARE_HOST || link.host);
            const fromLink = await decodeQuery(link.search);
            assert.equal(fromLink.shareText, shareText);
            assert.deepEqual(fromLink.list, expected);
        });
    }

    test('other members are ignored, as the program ignores them', async () => {
        const text = programWrites('encode', { version: 2, listName: 'A', timers: [{ duration: 1, step: false, name: 'a', colour: 'red' }] });
        assert.deepEqual(await decodeShareText(text), { name: 'A', timers: [entry(1, false, 'a')] });
    });

    test('URL-safe alphabet, last data parameter and a space for "+" in the query', async () => {
        const text = programWrites('encode', lists.plain);
        const urlSafe = text.replaceAll('+', '-').replaceAll('/', '_');
        assert.deepEqual((await decodeShareText(urlSafe)).name, 'Morning');
        const query = `?data=x&other=1&${dataQuery(text)}`;
        assert.equal((await decodeQuery(query)).shareText, text);
        assert.equal(dataParameter('?a+b=1&data=a+b%2B'), 'a b+');
        assert.equal(dataParameter('?data'), '');
        assert.equal(dataParameter('?x=1'), null);
    });
});

describe('what the page hands to the program, the program reads', () => {
    for (const [title, list] of Object.entries(lists)) {
        test(title, () => {
            const shareText = programWrites('encode', list);
            // The page's "Open in Rudozu" link.
            const href = `rudozu://import?${dataQuery(shareText)}`;
            const read = runTool('readlink', href);
            assert.ok(read.ok, read.err);
            assert.deepEqual(JSON.parse(read.out), list);
        });
    }
});

// --- bad input ---------------------------------------------------------------

const b64 = (bytes) => Buffer.from(bytes).toString('base64');
const gz = (text) => zlib.gzipSync(Buffer.from(text, typeof text === 'string' ? 'utf8' : undefined), { level: 6 });
const good = gz(JSON.stringify(lists.plain));
// A member whose Base64 form ends in padding.
const padded = [good, Buffer.concat([good, Buffer.from([0])])].find((bytes) => bytes.length % 3 !== 0);
const withByte = (bytes, at, value) => {
    const copy = Buffer.from(bytes);
    copy[at] = value;
    return copy;
};

// Each case: a share text (or a query) that does not hold a readable list,
// and the layer at which the program's codec refuses it, or null where the
// codec passes it and the program refuses the list only when importing it.
const badTexts = [
    ['empty text', '', 'Invalid gzip data'],
    ['plain JSON', JSON.stringify(lists.plain), 'Invalid Base64'],
    ['a line end after the text', `${b64(good)}\n`, 'Invalid Base64'],
    ['a space inside', `${b64(good).slice(0, 8)} ${b64(good).slice(9)}`, 'Invalid Base64'],
    ['padding removed', b64(padded).replace(/=+$/, ''), 'Invalid Base64'],
    ['bits left over before the padding', 'YWJ=', 'Invalid Base64'],
    ['a character outside the alphabet', `${b64(good).slice(0, 4)}*${b64(good).slice(5)}`, 'Invalid Base64'],
    ['not gzip', b64(Buffer.from('hello world, not compressed')), 'Invalid gzip data'],
    ['gzip cut short', b64(good.subarray(0, good.length - 6)), 'Invalid gzip data'],
    ['corrupt deflate data', b64(withByte(good, 12, good[12] ^ 0xff)), 'Invalid gzip data'],
    ['wrong CRC', b64(withByte(good, good.length - 8, good[good.length - 8] ^ 1)), 'Invalid gzip data'],
    ['wrong length', b64(withByte(good, good.length - 4, good[good.length - 4] ^ 1)), 'Invalid gzip data'],
    ['bytes after the member', b64(Buffer.concat([good, Buffer.from([0])])), 'Invalid gzip data'],
    ['a second member', b64(Buffer.concat([good, gz('')])), 'Invalid gzip data'],
    ['gzip bomb', b64(zlib.gzipSync(Buffer.alloc(MAX_INFLATED_SIZE * 6), { level: 9 })), 'Invalid gzip data'],
    ['just over the size limit', b64(zlib.gzipSync(Buffer.alloc(MAX_INFLATED_SIZE + 1, 0x20))), 'Invalid gzip data'],
    ['malformed UTF-8', b64(gz(Buffer.concat([Buffer.from('{"listName":"'), Buffer.from([0xc3, 0x28]), Buffer.from('","timers":[]}')]))), 'Invalid UTF-8'],
    ['byte-order mark', b64(gz(`\uFEFF${JSON.stringify(lists.plain)}`)), 'Invalid JSON'],
    ['JSON syntax error', b64(gz('{"listName":"A","timers":[}')), 'Invalid JSON'],
    ['nested too deep', b64(gz(`{"listName":"A","timers":[],"x":${'['.repeat(600)}${']'.repeat(600)}}`)), 'Invalid JSON'],
    ['lone surrogate escape', b64(gz('{"listName":"\\ud800","timers":[]}')), 'Invalid JSON'],
    ['an array', b64(gz('[]')), 'Wrong JSON type'],
    ['a text', b64(gz('"list"')), 'Wrong JSON type'],
    ['list named "name"', b64(gz('{"name":"A","timers":[]}')), null],
    ['listName not a text', b64(gz('{"listName":7,"timers":[]}')), null],
    ['timers missing', b64(gz('{"listName":"A"}')), null],
    ['timers an object', b64(gz('{"listName":"A","timers":{}}')), null],
    ['timer not an object', b64(gz('{"listName":"A","timers":[7]}')), null],
    ['duration with a fraction', b64(gz('{"listName":"A","timers":[{"duration":180.0,"step":true,"name":"a"}]}')), null],
    ['duration with an exponent', b64(gz('{"listName":"A","timers":[{"duration":1e2,"step":true,"name":"a"}]}')), null],
    ['duration a text', b64(gz('{"listName":"A","timers":[{"duration":"180","step":true,"name":"a"}]}')), null],
    ['duration out of range', b64(gz('{"listName":"A","timers":[{"duration":9223372036855,"step":true,"name":"a"}]}')), null],
    ['step missing', b64(gz('{"listName":"A","timers":[{"duration":1,"name":"a"}]}')), null],
    ['step null', b64(gz('{"listName":"A","timers":[{"duration":1,"step":null,"name":"a"}]}')), null],
    ['name a number', b64(gz('{"listName":"A","timers":[{"duration":1,"step":true,"name":1}]}')), null],
    ['more rows than the program takes', b64(gz(JSON.stringify(payload('A', Array.from({ length: MAX_LIST_TIMERS + 1 }, () => entry(1, true, 'a')))))), null],
];

describe('bad share texts are refused by the page and by the program alike', () => {
    for (const [title, text, codecLayer] of badTexts) {
        test(title, async () => {
            await assert.rejects(decodeShareText(text), { name: 'ShareTextError' });
            await assert.rejects(decodeQuery(`?${dataQuery(text)}`), { name: 'ShareTextError' });
            const program = runTool('decode', text);
            if (codecLayer) {
                assert.ok(!program.ok, 'the program decodes it');
                assert.ok(program.err.startsWith(`${codecLayer}: `), program.err);
            } else {
                assert.ok(program.ok, program.err);
            }
        });
    }

    test('the largest list the program takes is read', async () => {
        const list = payload('A', Array.from({ length: MAX_LIST_TIMERS }, () => entry(1, true, 'a')));
        assert.equal((await decodeShareText(programWrites('encode', list))).timers.length, MAX_LIST_TIMERS);
    });
});

describe('bad queries are refused', () => {
    const text = b64(good);
    const cases = [
        ['no query', ''],
        ['no data parameter', '?list=1'],
        ['empty data', '?data='],
        ['data without a value', '?data'],
        ['bad percent-encoding', '?data=%ZZ'],
        ['percent at the end', `?data=${encodeURIComponent(text)}%2`],
        ['malformed UTF-8 escape', '?data=%E3%81'],
        ['"+" not escaped (read as a space)', `?data=${text}`.replace(/%2B|\+/, '+')],
    ];
    for (const [title, query] of cases) {
        test(title, async () => {
            await assert.rejects(decodeQuery(query), { name: 'ShareTextError' });
        });
    }
});

// --- showing ----------------------------------------------------------------

test('durations, totals and file names as the program shows them', () => {
    for (const [seconds, shown] of [[0, '00:00'], [5, '00:05'], [125, '02:05'], [3599, '59:59'], [3725, '62:05'], [5999, '99:59'], [6000, '100:00'], [-5, '00:00']])
        assert.equal(formatDuration(seconds), shown, `${seconds} s`);
    assert.equal(totalSeconds({ timers: [entry(60, true, ''), entry(-30, false, ''), entry(5, true, '')] }), 65);
    assert.equal(fileName('a/b:c'), 'rudozu_a_b_c.txt');
    assert.equal(fileName('<>:"/\\|?*'), `rudozu_${'_'.repeat(9)}.txt`);
    assert.equal(fileName('お茶 list'), 'rudozu_お茶 list.txt');
    // What reorders text is left out, control characters become "_".
    assert.equal(fileName('\u202egnp.exe'), 'rudozu_gnp.exe.txt');
    assert.equal(fileName('a\u2067b\u2069\u200e'), 'rudozu_ab.txt');
    assert.equal(fileName('a\u0000b\tc\u001fd\u007fe\u0085f'), 'rudozu_a_b_c_d_e_f.txt');
});

test('names cannot hide or reorder the text around them', () => {
    assert.equal(displayName('tab\there\u0007'), 'tab\u2409here\u2407');
    assert.equal(displayName('x\u202Eevil\u2066'), 'xevil');
    assert.equal(displayName('<b>&</b>'), '<b>&</b>');
    assert.equal(displayName('お茶 🍵'), 'お茶 🍵');
});

test('the language comes from the browser\'s list, English otherwise', () => {
    assert.equal(pickLanguage(['ja-JP', 'en']), 'ja');
    assert.equal(pickLanguage(['fr-FR', 'en-GB', 'ja']), 'en');
    assert.equal(pickLanguage(['de', 'ja']), 'ja');
    assert.equal(pickLanguage(['fr']), 'en');
    assert.equal(pickLanguage([]), 'en');
});

// --- running ------------------------------------------------------------------

function fakeClock() {
    let now = 1000;
    return { now: () => now, advance: (ms) => { now += ms; } };
}

test('a chain hands over at once without "Pause" and waits after it', () => {
    const clock = fakeClock();
    const chain = new Chain([entry(2, false, 'a'), entry(3, true, 'b'), entry(1, false, 'c')], clock.now);
    chain.start();
    assert.equal(chain.shownSeconds(0), 2);
    clock.advance(1500);
    assert.deepEqual(chain.tick(), []);
    assert.equal(chain.shownSeconds(0), 1, 'rounded up');
    clock.advance(1000); // 0.5 s into b
    assert.deepEqual(chain.tick(), [0]);
    assert.equal(chain.index, 1);
    assert.equal(chain.leftOf(1), 2500, 'b started when a ended, not at the tick');
    clock.advance(2500);
    assert.deepEqual(chain.tick(), [1]);
    assert.equal(chain.phase, 'waiting');
    clock.advance(60_000);
    assert.deepEqual(chain.tick(), [], 'the next timer waits');
    assert.equal(chain.shownSeconds(2), 1);
    chain.start();
    clock.advance(1000);
    assert.deepEqual(chain.tick(), [2]);
    assert.equal(chain.phase, 'finished');
    chain.start();
    assert.equal(chain.index, 0, 'after the end, start runs the list again');
    assert.equal(chain.shownSeconds(0), 2);
});

test('the remaining time follows the clock, not the ticks', () => {
    const clock = fakeClock();
    const chain = new Chain([entry(25 * 60, false, 'long'), entry(60, true, 'next')], clock.now);
    chain.start();
    // Irregular, late ticks (as in a background tab) over 25 minutes.
    let elapsed = 0;
    for (const step of [999, 1301, 60_000, 17, 250, 300_000]) {
        clock.advance(step);
        elapsed += step;
        chain.tick();
        assert.equal(chain.leftOf(0), 25 * 60 * 1000 - elapsed);
    }
    clock.advance(25 * 60 * 1000 - elapsed + 30_000); // one tick long after the end
    assert.deepEqual(chain.tick(), [0]);
    assert.equal(chain.leftOf(1), 30_000);
});

test('stop keeps the time left, reset puts every timer back', () => {
    const clock = fakeClock();
    const chain = new Chain([entry(10, false, 'a'), entry(0, false, 'zero'), entry(-3, true, 'negative'), entry(4, true, 'b')], clock.now);
    chain.start();
    clock.advance(4000);
    chain.stop();
    clock.advance(100_000);
    assert.equal(chain.leftOf(0), 6000);
    chain.start();
    clock.advance(6000);
    // The timers of zero and less end at once and hand over within one tick.
    assert.deepEqual(chain.tick(), [0, 1, 2]);
    assert.equal(chain.phase, 'waiting');
    assert.equal(chain.index, 3);
    chain.reset();
    assert.equal(chain.index, 0);
    assert.equal(chain.phase, 'idle');
    assert.deepEqual([0, 1, 2, 3].map((i) => chain.shownSeconds(i)), [10, 0, 0, 4]);
});

test('the list\'s total counts what is left, as the program\'s does', () => {
    const clock = fakeClock();
    const chain = new Chain([entry(60, true, 'a'), entry(-5, false, 'negative'), entry(30, false, 'b')], clock.now);
    assert.equal(chain.listSeconds(), 90);
    chain.start();
    clock.advance(20_500);
    assert.equal(chain.listSeconds(), 40 + 30, 'the running row its time left, rounded up');
    chain.stop();
    clock.advance(60_000);
    assert.equal(chain.listSeconds(), 70);
    chain.start();
    clock.advance(40_000);
    chain.tick();
    assert.equal(chain.phase, 'waiting');
    assert.equal(chain.listSeconds(), 30, 'the rows behind the chain count nothing');
    chain.start();
    clock.advance(30_000);
    chain.tick();
    assert.equal(chain.listSeconds(), 0);
});

test('the ends to sound an alert at: through the rows without "Pause", up to the first with it', () => {
    const clock = fakeClock();
    const chain = new Chain([entry(3, false, 'a'), entry(0, false, 'zero'), entry(2, true, 'b'), entry(4, false, 'c')], clock.now);
    assert.deepEqual(chain.upcoming(), [], 'nothing runs');
    chain.start();
    const t0 = clock.now();
    assert.deepEqual(chain.upcoming(), [{ index: 0, at: t0 + 3000 }, { index: 1, at: t0 + 3000 }, { index: 2, at: t0 + 5000 }]);
    assert.deepEqual(chain.upcoming(t0 + 4000), [{ index: 0, at: t0 + 3000 }, { index: 1, at: t0 + 3000 }], 'within the horizon');
    assert.deepEqual(chain.upcoming(t0, 5), [{ index: 0, at: t0 + 3000 }], 'the running row\'s always');
    assert.equal(chain.upcoming(Infinity, 2).length, 2);
    clock.advance(5000);
    chain.tick();
    chain.start();
    assert.deepEqual(chain.upcoming(), [{ index: 3, at: clock.now() + 4000 }]);
});

describe('a run kept and taken up again', () => {
    const timers = [entry(60, false, 'a'), entry(30, true, 'b'), entry(20, false, 'c')];

    test('each phase comes back as it was; a deadline that passed ends its rows in order', () => {
        const clock = fakeClock();
        const chain = new Chain(timers, clock.now);
        chain.start();
        clock.advance(10_000);
        const running = chain.saved();
        chain.stop();
        const paused = chain.saved();

        const again = new Chain(timers, clock.now);
        assert.ok(again.restore(paused));
        assert.deepEqual([again.phase, again.index, again.shownSeconds(0), again.listSeconds()], ['paused', 0, 50, 100]);
        assert.ok(again.restore(running));
        assert.deepEqual([again.phase, again.shownSeconds(0)], ['running', 50]);
        clock.advance(75_000); // a ran out 25 s ago: b has 5 s left
        assert.deepEqual(again.tick(), [0]);
        assert.deepEqual([again.index, again.shownSeconds(1)], [1, 5]);
        clock.advance(3_600_000);
        assert.deepEqual(again.tick(), [1]);
        assert.deepEqual([again.phase, again.index], ['waiting', 2]);
        const waiting = again.saved();
        assert.ok(new Chain(timers, clock.now).restore(waiting));
        again.start();
        clock.advance(20_000);
        again.tick();
        const finished = new Chain(timers, clock.now);
        assert.ok(finished.restore(again.saved()));
        assert.deepEqual([finished.phase, finished.listSeconds(), finished.shownSeconds(0)], ['finished', 0, 0]);
    });

    const clock = fakeClock();
    const refused = [
        ['nothing', null],
        ['not an object', 'running'],
        ['no phase', { index: 0 }],
        ['idle', { index: 0, phase: 'idle' }],
        ['an index past the end', { index: 3, phase: 'paused', left: 0 }],
        ['a negative index', { index: -1, phase: 'paused', left: 0 }],
        ['an index with a fraction', { index: 0.5, phase: 'paused', left: 0 }],
        ['a deadline further ahead than the row lasts', { index: 0, phase: 'running', deadline: clock.now() + 63_000 }],
        ['a deadline that is not a number', { index: 0, phase: 'running', deadline: '1000' }],
        ['an infinite deadline', { index: 0, phase: 'running', deadline: -Infinity }],
        ['a negative time left', { index: 1, phase: 'paused', left: -1 }],
        ['more time left than the row has', { index: 1, phase: 'paused', left: 30_001 }],
        ['a time left that is not a number', { index: 1, phase: 'paused', left: null }],
        ['waiting at the first row', { index: 0, phase: 'waiting' }],
        ['waiting after a row without "Pause"', { index: 1, phase: 'waiting' }],
        ['finished before the last row', { index: 1, phase: 'finished' }],
    ];
    for (const [title, state] of refused) {
        test(`refused: ${title}`, () => {
            const chain = new Chain(timers, clock.now);
            assert.equal(chain.restore(state), false);
            assert.deepEqual([chain.phase, chain.index, chain.listSeconds()], ['idle', 0, 110]);
        });
    }

    test('a deadline up to 2 s beyond the row\'s duration is the clocks\' rounding: the row shows no more than it lasts', () => {
        const chain = new Chain(timers, clock.now);
        assert.ok(chain.restore({ index: 0, phase: 'running', deadline: clock.now() + 61_500 }));
        assert.equal(chain.shownSeconds(0), 60);
    });
});

describe('the run in local storage', () => {
    const timers = [entry(60, false, 'a'), entry(30, true, 'b')];
    const storage = () => {
        const items = new Map();
        return { items, getItem: (key) => items.get(key) ?? null, setItem: (key, value) => items.set(key, String(value)), removeItem: (key) => items.delete(key) };
    };
    // The page's clock starts again at each load; the wall clock goes on.
    const page = (wall, now) => ({ wall: () => wall, now: () => now });

    test('a running row\'s deadline goes through the wall clock: the next load counts from it', () => {
        const kept = storage();
        const first = new Chain(timers, () => 5000);
        first.start();
        saveRun(kept, 'list-1', first, page(1_000_000, 5000));
        const record = JSON.parse(kept.items.get(RUN_KEY));
        assert.deepEqual(record, { list: 'list-1', index: 0, phase: 'running', deadline: 1_060_000 });

        // 20 s later, in a page whose clock started 300 ms ago.
        const later = page(1_020_000, 300);
        const second = new Chain(timers, later.now);
        assert.ok(loadRun(kept, 'list-1', second, later));
        assert.equal(second.leftOf(0), 40_000);
        assert.equal(loadRun(kept, 'list-2', new Chain(timers, later.now), later), false, 'not on another list\'s page');
        assert.ok(kept.items.has(RUN_KEY), 'kept for its own list');

        first.reset();
        saveRun(kept, 'list-1', first, page(0, 0));
        assert.equal(kept.items.has(RUN_KEY), false, 'an idle list keeps nothing');
    });

    test('a record that cannot be read is dropped', () => {
        for (const text of ['{', '"text"', 'null', '{"list":7,"index":0,"phase":"waiting"}', '{"list":"list-1","index":0,"phase":"running","deadline":9e15}']) {
            const kept = storage();
            kept.setItem(RUN_KEY, text);
            assert.equal(loadRun(kept, 'list-1', new Chain(timers, () => 0), page(0, 0)), false, text);
            assert.equal(kept.items.has(RUN_KEY), false, text);
        }
    });

    test('storage that refuses is no failure', () => {
        const refusing = { getItem() { throw new Error('SecurityError'); }, setItem() { throw new Error('QuotaExceededError'); }, removeItem() { throw new Error('SecurityError'); } };
        const chain = new Chain(timers, () => 0);
        chain.start();
        saveRun(refusing, 'list-1', chain, page(0, 0));
        assert.equal(loadRun(refusing, 'list-1', chain, page(0, 0)), false);
    });
});
