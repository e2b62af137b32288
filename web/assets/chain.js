// A list of timers run one after another, as the program runs it: one timer
// at a time; when it reaches zero the next one starts by itself, or, after a
// timer with "Pause", waits until it is started. The remaining time is
// always derived from the clock (`now`, in milliseconds), never counted
// down by ticks, so late or throttled ticks cause no drift.

export class Chain {
    constructor(timers, now) {
        this.now = now;
        this.rows = timers.map((timer) => ({ ...timer }));
        this.reset();
    }

    // All timers back to their durations, the first one next, nothing running.
    reset() {
        this.index = 0;
        this.phase = this.rows.length === 0 ? 'finished' : 'idle';
        this.deadline = 0;
        for (const row of this.rows) row.left = Math.max(0, row.duration) * 1000;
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
            this.deadline += this.rows[this.index].left;
        }
        return ended;
    }
}
