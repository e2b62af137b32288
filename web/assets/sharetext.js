// Reads a shared timer list: the `data` parameter of a share link, the share
// text inside it, and the list that the text encodes. It accepts exactly what
// the desktop program accepts: percent-decoding as a query component, strict
// padded Base64 (standard or URL-safe alphabet), one gzip member, UTF-8, one
// JSON object, and the list's members with their strict types.
//
// Runs unchanged in the browser and in Node (tests): it needs only
// DecompressionStream, TextDecoder and TextEncoder.

// Decoding stops as soon as the inflated text grows beyond this many bytes.
export const MAX_INFLATED_SIZE = 16 * 1024 * 1024;
// Arrays and objects nested deeper than this are refused.
export const MAX_NESTING_DEPTH = 512;
// A list with more timers than this is refused.
export const MAX_LIST_TIMERS = 10000;
// The largest duration in seconds that the program can hold.
const MAX_DURATION_SECONDS = 9223372036854;

// Why a text could not be read; `layer` names the part that did not hold.
export class ShareTextError extends Error {
    constructor(layer, detail) {
        super(`${layer}: ${detail}`);
        this.name = 'ShareTextError';
        this.layer = layer;
    }
}

function fail(layer, detail) {
    throw new ShareTextError(layer, detail);
}

// --- query ---------------------------------------------------------------

function hexValue(code) {
    if (code >= 0x30 && code <= 0x39) return code - 0x30;
    if (code >= 0x41 && code <= 0x46) return code - 0x41 + 10;
    if (code >= 0x61 && code <= 0x66) return code - 0x61 + 10;
    return -1;
}

const strictUtf8 = () => new TextDecoder('utf-8', { fatal: true, ignoreBOM: true });

// One name or value of a query: "+" is a space, %XX a byte of UTF-8.
function decodeQueryComponent(encoded) {
    const input = new TextEncoder().encode(encoded);
    const bytes = new Uint8Array(input.length);
    let length = 0;
    for (let i = 0; i < input.length; ++i) {
        const c = input[i];
        if (c === 0x2b) {
            bytes[length++] = 0x20;
        } else if (c === 0x25) {
            const high = i + 2 < input.length ? hexValue(input[i + 1]) : -1;
            const low = high >= 0 ? hexValue(input[i + 2]) : -1;
            if (low < 0) fail('query', 'illegal percent encoding');
            bytes[length++] = high * 16 + low;
            i += 2;
        } else {
            bytes[length++] = c;
        }
    }
    try {
        return strictUtf8().decode(bytes.subarray(0, length));
    } catch {
        return fail('query', 'malformed UTF-8');
    }
}

// The value of `data` in a query (with or without its leading "?"): the last
// occurrence counts, a `data` without "=" is the empty text, and null stands
// for a query without it.
export function dataParameter(query) {
    const text = query.startsWith('?') ? query.slice(1) : query;
    let value = null;
    for (const pair of text.split('&')) {
        if (pair === '') continue;
        const equals = pair.indexOf('=');
        const key = decodeQueryComponent(equals < 0 ? pair : pair.slice(0, equals));
        if (key !== 'data') continue;
        value = equals < 0 ? '' : decodeQueryComponent(pair.slice(equals + 1));
    }
    return value;
}

// The share link's query for a share text, as the program writes it: the
// text encoded as a URI component.
export function dataQuery(shareText) {
    return `data=${encodeURIComponent(shareText)}`;
}

// --- Base64 --------------------------------------------------------------

const ALPHABET = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/';
const VALUES = (() => {
    const values = new Int8Array(128).fill(-1);
    for (let i = 0; i < 64; ++i) values[ALPHABET.charCodeAt(i)] = i;
    values[0x2d] = 62; // '-'
    values[0x5f] = 63; // '_'
    return values;
})();

// Strict: the length is a multiple of four, the padding is present, nothing
// but alphabet characters precede it, and the bits it leaves over are zero.
export function decodeBase64(text) {
    const length = text.length;
    if (length % 4 !== 0) fail('base64', 'length is not a multiple of four');
    let padding = 0;
    if (length > 0 && text[length - 1] === '=') padding = text[length - 2] === '=' ? 2 : 1;
    const out = new Uint8Array((length / 4) * 3 - padding);
    const dataLength = length - padding;
    let bits = 0;
    let count = 0;
    let o = 0;
    for (let i = 0; i < dataLength; ++i) {
        const c = text.charCodeAt(i);
        const value = c < 128 ? VALUES[c] : -1;
        if (value < 0) fail('base64', `invalid character at position ${i}`);
        bits = (bits << 6) | value;
        if (++count === 4) {
            out[o++] = (bits >>> 16) & 0xff;
            out[o++] = (bits >>> 8) & 0xff;
            out[o++] = bits & 0xff;
            bits = 0;
            count = 0;
        }
    }
    if (padding === 1) {
        if (bits & 0x3) fail('base64', 'non-zero bits before the padding');
        out[o++] = (bits >>> 10) & 0xff;
        out[o++] = (bits >>> 2) & 0xff;
    } else if (padding === 2) {
        if (bits & 0xf) fail('base64', 'non-zero bits before the padding');
        out[o++] = (bits >>> 4) & 0xff;
    }
    return out;
}

// --- gzip ----------------------------------------------------------------

const CRC_TABLE = (() => {
    const table = new Uint32Array(256);
    for (let n = 0; n < 256; ++n) {
        let c = n;
        for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
        table[n] = c >>> 0;
    }
    return table;
})();

function crc32(chunks) {
    let crc = 0xffffffff;
    for (const chunk of chunks) {
        for (let i = 0; i < chunk.length; ++i) crc = CRC_TABLE[(crc ^ chunk[i]) & 0xff] ^ (crc >>> 8);
    }
    return (crc ^ 0xffffffff) >>> 0;
}

// Inflates one gzip member, chunk by chunk, and gives up as soon as the
// output grows beyond `limit` bytes, so a small text that would inflate to
// gigabytes costs no more than the limit.
export async function gunzip(bytes, limit = MAX_INFLATED_SIZE) {
    if (bytes.length < 18 || bytes[0] !== 0x1f || bytes[1] !== 0x8b || bytes[2] !== 0x08)
        fail('gzip', 'not a gzip member');
    // Deflate cannot expand data by more than a few bytes per block, so a
    // longer input either inflates beyond the limit or carries extra bytes.
    if (bytes.length > limit + limit / 1024 + 1024) fail('gzip', 'too large');

    const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'));
    const reader = stream.getReader();
    const chunks = [];
    let total = 0;
    try {
        for (;;) {
            const { done, value } = await reader.read();
            if (done) break;
            total += value.length;
            if (total > limit) {
                reader.cancel().catch(() => {});
                fail('gzip', 'too large');
            }
            chunks.push(value);
        }
    } catch (error) {
        if (error instanceof ShareTextError) throw error;
        fail('gzip', error && error.message ? error.message : 'corrupt data');
    }
    // The trailer of the one member must be the input's last eight bytes:
    // this also refuses a second member or bytes after the first, whichever
    // way the engine's decompressor treats them.
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    const storedCrc = view.getUint32(bytes.length - 8, true);
    const storedSize = view.getUint32(bytes.length - 4, true);
    if (storedSize !== total % 0x100000000 || storedCrc !== crc32(chunks))
        fail('gzip', 'bytes after the gzip member or a wrong trailer');
    const out = new Uint8Array(total);
    let offset = 0;
    for (const chunk of chunks) {
        out.set(chunk, offset);
        offset += chunk.length;
    }
    return out;
}

// --- JSON ----------------------------------------------------------------

// A JSON number written with a fraction or an exponent: the program tells it
// from an integer, and so must a reader of its lists.
export class JsonFloat {
    constructor(value) {
        this.value = value;
    }
}

// A JSON number written as an integer, exactly (as a BigInt).
export class JsonInteger {
    constructor(value) {
        this.value = value;
    }
}

// A strict JSON parser (RFC 8259) that keeps integers and other numbers
// apart; objects have no prototype, so no key can reach Object.prototype.
export function parseJson(text) {
    let i = 0;
    let depth = 0;
    const error = (what) => fail('json', `${what} at position ${i}`);
    const skipSpace = () => {
        for (;;) {
            const c = text.charCodeAt(i);
            if (c === 0x20 || c === 0x09 || c === 0x0a || c === 0x0d) ++i;
            else return;
        }
    };
    const enter = () => {
        if (++depth > MAX_NESTING_DEPTH) error(`nested deeper than ${MAX_NESTING_DEPTH}`);
    };
    const parseString = () => {
        ++i; // the opening quote
        let out = '';
        let start = i;
        for (;;) {
            if (i >= text.length) error('unterminated string');
            const c = text.charCodeAt(i);
            if (c === 0x22) {
                out += text.slice(start, i);
                ++i;
                return out;
            }
            if (c < 0x20) error('control character in a string');
            if (c !== 0x5c) {
                ++i;
                continue;
            }
            out += text.slice(start, i);
            const e = text[i + 1];
            i += 2;
            const simple = { '"': '"', '\\': '\\', '/': '/', b: '\b', f: '\f', n: '\n', r: '\r', t: '\t' };
            if (e in simple) {
                out += simple[e];
            } else if (e === 'u') {
                const unit = () => {
                    const hex = text.slice(i, i + 4);
                    if (!/^[0-9A-Fa-f]{4}$/.test(hex)) error('bad \\u escape');
                    i += 4;
                    return parseInt(hex, 16);
                };
                const code = unit();
                if (code >= 0xd800 && code <= 0xdbff) {
                    if (text[i] !== '\\' || text[i + 1] !== 'u') error('lone surrogate');
                    i += 2;
                    const low = unit();
                    if (low < 0xdc00 || low > 0xdfff) error('lone surrogate');
                    out += String.fromCharCode(code, low);
                } else if (code >= 0xdc00 && code <= 0xdfff) {
                    error('lone surrogate');
                } else {
                    out += String.fromCharCode(code);
                }
            } else {
                error('bad escape');
            }
            start = i;
        }
    };
    const numberPattern = /-?(?:0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?/y;
    const parseValue = () => {
        skipSpace();
        const c = text[i];
        if (c === '{') {
            enter();
            ++i;
            const object = Object.create(null);
            skipSpace();
            if (text[i] === '}') {
                ++i;
                --depth;
                return object;
            }
            for (;;) {
                skipSpace();
                if (text[i] !== '"') error('expected a key');
                const key = parseString();
                skipSpace();
                if (text[i] !== ':') error("expected ':'");
                ++i;
                object[key] = parseValue();
                skipSpace();
                if (text[i] === ',') {
                    ++i;
                } else if (text[i] === '}') {
                    ++i;
                    --depth;
                    return object;
                } else {
                    error("expected ',' or '}'");
                }
            }
        }
        if (c === '[') {
            enter();
            ++i;
            const array = [];
            skipSpace();
            if (text[i] === ']') {
                ++i;
                --depth;
                return array;
            }
            for (;;) {
                array.push(parseValue());
                skipSpace();
                if (text[i] === ',') {
                    ++i;
                } else if (text[i] === ']') {
                    ++i;
                    --depth;
                    return array;
                } else {
                    error("expected ',' or ']'");
                }
            }
        }
        if (c === '"') return parseString();
        for (const [word, value] of [['true', true], ['false', false], ['null', null]]) {
            if (text.startsWith(word, i)) {
                i += word.length;
                return value;
            }
        }
        numberPattern.lastIndex = i;
        const match = numberPattern.exec(text);
        if (!match) error('unexpected character');
        i = numberPattern.lastIndex;
        const value = Number(match[0]);
        if (match[1] !== undefined || match[2] !== undefined) return new JsonFloat(value);
        // Integers beyond 64 bits are floating-point numbers to the program.
        const integer = BigInt(match[0]);
        return integer > 18446744073709551615n || integer < -9223372036854775808n
            ? new JsonFloat(value)
            : new JsonInteger(integer);
    };
    const value = parseValue();
    skipSpace();
    if (i !== text.length) error('text after the value');
    return value;
}

// --- the list --------------------------------------------------------------

// parseJson's objects, and no other value, have no prototype.
const isObject = (value) =>
    value !== null && typeof value === 'object' && Object.getPrototypeOf(value) === null;

function typeName(value) {
    if (value === null) return 'null';
    if (Array.isArray(value)) return 'array';
    if (value instanceof JsonFloat || value instanceof JsonInteger) return 'number';
    return isObject(value) ? 'object' : typeof value;
}

function readTimer(entry, index) {
    const where = `timer ${index + 1}`;
    if (!isObject(entry)) fail('list', `${where} is a ${typeName(entry)}, not an object`);
    const duration = entry.duration;
    if (!(duration instanceof JsonInteger)) fail('list', `${where}: "duration" must be an integer`);
    const limit = BigInt(MAX_DURATION_SECONDS);
    if (duration.value > limit || duration.value < -limit) fail('list', `${where}: "duration" is out of range`);
    if (typeof entry.step !== 'boolean') fail('list', `${where}: "step" must be true or false`);
    if (typeof entry.name !== 'string') fail('list', `${where}: "name" must be a text`);
    return { duration: Number(duration.value), step: entry.step, name: entry.name };
}

// The list in an export payload: { name, timers: [{ duration, step, name }] }.
export function readPayload(payload) {
    if (!isObject(payload)) fail('type', `expected an object, got ${typeName(payload)}`);
    if (typeof payload.listName !== 'string') fail('list', '"listName" must be a text');
    const timers = payload.timers;
    if (!Array.isArray(timers)) fail('list', '"timers" must be an array');
    if (timers.length > MAX_LIST_TIMERS) fail('list', `more than ${MAX_LIST_TIMERS} timers`);
    return { name: payload.listName, timers: timers.map(readTimer) };
}

// The list that a share text encodes; throws ShareTextError.
export async function decodeShareText(text, { limit = MAX_INFLATED_SIZE } = {}) {
    const inflated = await gunzip(decodeBase64(text), limit);
    let json;
    try {
        json = strictUtf8().decode(inflated);
    } catch {
        fail('utf8', 'malformed UTF-8');
    }
    return readPayload(parseJson(json));
}

// The list in a page's query; throws ShareTextError, also for a query
// without `data` or with an empty one.
export async function decodeQuery(query, options) {
    const data = dataParameter(query);
    if (data === null) fail('query', 'no "data" parameter');
    if (data === '') fail('query', 'empty "data" parameter');
    return { shareText: data, list: await decodeShareText(data, options) };
}

// --- showing ---------------------------------------------------------------

// A duration as the program shows it: minutes and seconds, two digits each at
// least, minutes past 59 as they are (62:05); below zero as 00:00.
export function formatDuration(seconds) {
    const clamped = Math.max(0, Math.trunc(seconds));
    const pad = (n) => String(n).padStart(2, '0');
    return `${pad(Math.floor(clamped / 60))}:${pad(clamped % 60)}`;
}

export function totalSeconds(list) {
    return list.timers.reduce((sum, timer) => sum + Math.max(0, timer.duration), 0);
}

// The characters that reorder text: embeddings, overrides, isolates and the
// direction marks.
const REORDERING = /[\u061c\u200e\u200f\u202a-\u202e\u2066-\u2069]/g;

// The name of the file that the program's export saves, without what a file
// manager would show other than it is: the characters that reorder text are
// left out (a name ending in U+202E "gnp.exe" would show as "…txt.exe.png"),
// and control characters become "_", as the nine that file systems refuse.
export function fileName(listName) {
    const name = listName
        .replace(REORDERING, '')
        .replace(/[\u0000-\u001f\u007f-\u009f<>:"/\\|?*]/g, '_');
    return `rudozu_${name}.txt`;
}

// A name made safe to show: control characters as visible symbols, and the
// characters that reorder text left out, so a name can neither hide nor turn
// around the text beside it.
export function displayName(name) {
    return name
        .replace(/[\u0000-\u001f]/g, (c) => String.fromCharCode(0x2400 + c.charCodeAt(0)))
        .replace(/\u007f/g, '\u2421')
        .replace(/[\u0080-\u009f]/g, '\ufffd')
        .replace(REORDERING, '');
}
