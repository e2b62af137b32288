// A list of timers run one after another, as the program runs it: one timer
// at a time; when it reaches zero the next one starts by itself, or, after a
// timer with "Pause", waits until it is started. The remaining time is
// always derived from the clock (`now`, in milliseconds), never counted
// down by ticks, so late or throttled ticks cause no drift.

// A kept deadline may lie this far beyond its row's duration (the rounding
// of the clocks it went through); further, and the clock was set back.
const DEADLINE_SLACK_MS = 2000;

export class Chain {
    constructor(timers, now) {
        this.now = now;
        this.rows = timers.map((timer) => ({ ...timer, full: Math.max(0, timer.duration) * 1000 }));
        // after[i]: the seconds of every row from i on, for the list's total.
        this.after = new Float64Array(this.rows.length + 1);
        for (let i = this.rows.length - 1; i >= 0; --i) this.after[i] = this.after[i + 1] + this.rows[i].full / 1000;
        this.reset();
    }

    // All timers back to their durations, the first one next, nothing running.
    reset() {
        this.index = 0;
        this.phase = this.rows.length === 0 ? 'finished' : 'idle';
        this.deadline = 0;
        for (const row of this.rows) row.left = row.full;
    }

    get running() {
        return this.phase === 'running';
    }

    // Starts or continues the current timer; after the last one has ended,
    // starts the list over.
    start() {
        if (this.phase === 'running' || this.rows.length === 0) return;
        if (this.phase === 'finished') this.reset();
        this.phase = 'running';
        this.deadline = this.now() + this.rows[this.index].left;
    }

    // Stops the current timer where it is.
    stop() {
        if (this.phase !== 'running') return;
        this.rows[this.index].left = Math.max(0, this.deadline - this.now());
        this.phase = 'paused';
    }

    // Milliseconds left of a row at the current time.
    leftOf(i) {
        if (i === this.index && this.phase === 'running') return Math.max(0, this.deadline - this.now());
        return this.rows[i].left;
    }

    // Seconds left of a row as shown: rounded up, so a timer shows its full
    // duration when it starts and reaches 00:00 only when it ends.
    shownSeconds(i) {
        return Math.ceil(this.leftOf(i) / 1000);
    }

    // Seconds left of the whole list, as the program's total shows them: the
    // rows behind the chain count nothing, the current row its time left,
    // the later rows their durations.
    listSeconds() {
        if (this.phase === 'finished') return 0;
        return this.shownSeconds(this.index) + this.after[this.index + 1];
    }

    // The completions the chain will reach by itself, in order, as
    // { index, at } (at: the clock's milliseconds): the running row's, and
    // each following row's up to the first with "Pause" or the last row;
    // those after `until` are left out, except the first, and at most `max`.
    upcoming(until = Infinity, max = 200) {
        const out = [];
        if (this.phase !== 'running') return out;
        let at = this.deadline;
        for (let i = this.index; i < this.rows.length && out.length < max; ++i) {
            if (i > this.index) at += this.rows[i].full;
            if (at > until && out.length > 0) break;
            out.push({ index: i, at });
            if (this.rows[i].step) break;
        }
        return out;
    }

    // What to keep to resume the run later: the current row, the phase, and
    // the running row's deadline or the stopped row's time left.
    saved() {
        const state = { index: this.index, phase: this.phase };
        if (this.phase === 'running') state.deadline = this.deadline;
        if (this.phase === 'paused') state.left = this.rows[this.index].left;
        return state;
    }

    // Takes up a run that `saved` gave (its deadline on this chain's clock).
    // A state that does not fit this list, or whose deadline lies further
    // ahead than its row lasts, is refused: false, and nothing changes. A
    // deadline that has passed is kept, so that the next tick ends the rows
    // whose time ran out meanwhile, in order.
    restore(state) {
        if (state === null || typeof state !== 'object') return false;
        const { index, phase } = state;
        if (!Number.isInteger(index) || index < 0 || index >= this.rows.length) return false;
        const row = this.rows[index];
        let left = row.full;
        if (phase === 'running') {
            if (typeof state.deadline !== 'number' || !Number.isFinite(state.deadline)) return false;
            left = state.deadline - this.now();
            if (left > row.full + DEADLINE_SLACK_MS) return false;
            left = Math.min(left, row.full);
        } else if (phase === 'paused') {
            left = state.left;
            if (typeof left !== 'number' || !(left >= 0 && left <= row.full)) return false;
        } else if (phase === 'waiting') {
            if (index === 0 || !this.rows[index - 1].step) return false;
        } else if (phase === 'finished') {
            if (index !== this.rows.length - 1) return false;
            left = 0;
        } else {
            return false;
        }
        this.reset();
        for (let i = 0; i < index; ++i) this.rows[i].left = 0;
        this.index = index;
        this.phase = phase;
        if (phase === 'running') this.deadline = this.now() + left;
        else row.left = left;
        return true;
    }

    // Ends every timer whose time is up; returns the rows that ended, in
    // order. A timer without "Pause" hands over to the next one at the very
    // moment it ends, so a chain keeps its total time whatever the ticks do.
    tick() {
        const ended = [];
        const now = this.now();
        while (this.phase === 'running' && now >= this.deadline) {
            const row = this.rows[this.index];
            row.left = 0;
            ended.push(this.index);
            if (this.index + 1 >= this.rows.length) {
                this.phase = 'finished';
                break;
            }
            ++this.index;
            if (row.step) {
                this.phase = 'waiting';
                break;
            }
            this.deadline += this.rows[this.index].full;
        }
        return ended;
    }
}
