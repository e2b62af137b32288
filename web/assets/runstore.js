// Keeps a run of the page's list across a reload, in local storage: the
// current row, the phase, and the running row's deadline (as a time of the
// wall clock, since the page's own clock starts again with each load) or
// the stopped row's time left. The list itself is named by a hash of its
// share text, so that a run is resumed only on the page of the same list.

export const RUN_KEY = 'rudozu.run';

// A 53-bit hash of a text (cyrb53): enough to tell the lists of one
// browser apart, and fast on the longest share text.
export function textHash(text) {
    let h1 = 0xdeadbeef;
    let h2 = 0x41c6ce57;
    for (let i = 0; i < text.length; ++i) {
        const c = text.charCodeAt(i);
        h1 = Math.imul(h1 ^ c, 2654435761);
        h2 = Math.imul(h2 ^ c, 1597334677);
    }
    h1 = Math.imul(h1 ^ (h1 >>> 16), 2246822507) ^ Math.imul(h2 ^ (h2 >>> 13), 3266489909);
    h2 = Math.imul(h2 ^ (h2 >>> 16), 2246822507) ^ Math.imul(h1 ^ (h1 >>> 13), 3266489909);
    return (4294967296 * (2097151 & h2) + (h1 >>> 0)).toString(36);
}

// `clock.now()` is the chain's clock, `clock.wall()` the wall clock, both in
// milliseconds.
export function saveRun(storage, list, chain, clock) {
    const state = chain.saved();
    if (state.phase === 'idle') {
        forgetRun(storage);
        return;
    }
    if (state.phase === 'running') state.deadline = clock.wall() + (state.deadline - clock.now());
    try {
        storage?.setItem(RUN_KEY, JSON.stringify({ list, ...state }));
    } catch {
        // Storage refused (private mode, quota): the run goes on unkept.
    }
}

export function forgetRun(storage) {
    try {
        storage?.removeItem(RUN_KEY);
    } catch {
        // Nothing kept, nothing to forget.
    }
}

// Resumes the kept run of `list` on `chain`; true if it did. A kept run of
// another list stays for that list; one that cannot be read or does not fit
// (the clock was set back, the record is damaged) is dropped.
export function loadRun(storage, list, chain, clock) {
    let record;
    try {
        const text = storage?.getItem(RUN_KEY);
        if (text == null) return false;
        record = JSON.parse(text);
    } catch {
        forgetRun(storage);
        return false;
    }
    if (record === null || typeof record !== 'object' || typeof record.list !== 'string') {
        forgetRun(storage);
        return false;
    }
    if (record.list !== list) return false;
    const state = { ...record };
    if (state.phase === 'running' && typeof state.deadline === 'number')
        state.deadline = clock.now() + (state.deadline - clock.wall());
    if (chain.restore(state)) return true;
    forgetRun(storage);
    return false;
}
