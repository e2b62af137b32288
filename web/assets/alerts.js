// The alert sound: three short beeps through Web Audio, scheduled on the
// audio clock for the moment a timer ends. The audio clock runs on in a
// background tab, where the page's own timers may be held back to once a
// minute, so an alert scheduled ahead sounds on time whatever the timers do.

const BEEPS = [0, 0.25, 0.5];
const BEEP_SECONDS = 0.18;
const ALERT_SECONDS = BEEPS[BEEPS.length - 1] + BEEP_SECONDS;
// An alert due this soon, or already sounding, is left alone when the plan
// changes at a hand-over (the tick that sees a row end may come a moment
// before the audio clock reaches its end).
const IMMINENT_SECONDS = 0.3;
// A completion whose moment passed longer ago than this gets no alert.
const LATE_MS = 250;

export class AlertSound {
    constructor() {
        this.context = null;
        // key -> { when, gain }: the alerts scheduled and not cancelled.
        this.planned = new Map();
        this.onready = null;
    }

    get available() {
        return Boolean(window.AudioContext || window.webkitAudioContext);
    }

    // True once the audio clock runs: browsers start it only after a press
    // or a key on the page.
    get ready() {
        return this.context?.state === 'running';
    }

    // Creates or wakes the audio context; call it from a press or a key.
    prepare() {
        const Context = window.AudioContext || window.webkitAudioContext;
        if (!this.context && Context) {
            try {
                this.context = new Context();
                this.context.addEventListener('statechange', () => {
                    if (this.ready) this.onready?.();
                });
            } catch {
                this.context = null;
            }
        }
        this.context?.resume?.().catch(() => {});
    }

    // Sounds an alert at each of `completions` ({ key, at }, `at` in the
    // milliseconds of `now`'s clock). Alerts planned earlier that are not
    // among them are cancelled, except those about to sound or sounding;
    // those planned for the same key and moment stay as they are.
    plan(completions, now) {
        if (!this.ready) return;
        const context = this.context;
        const current = context.currentTime;
        const nowMs = now();
        const wanted = new Map();
        for (const { key, at } of completions) {
            if (at < nowMs - LATE_MS) continue;
            wanted.set(key, Math.max(current, current + (at - nowMs) / 1000));
        }
        for (const [key, alert] of this.planned) {
            const when = wanted.get(key);
            if (when !== undefined && Math.abs(when - alert.when) < 0.05) {
                wanted.delete(key);
                continue;
            }
            const done = alert.when + ALERT_SECONDS < current;
            const imminent = alert.when <= current + IMMINENT_SECONDS;
            if (done || !(imminent && when === undefined)) {
                if (!done) alert.gain.disconnect();
                this.planned.delete(key);
            }
        }
        for (const [key, when] of wanted) this.planned.set(key, { when, gain: this.beeps(when) });
    }

    // Cancels every alert that has not begun.
    cancel() {
        const current = this.context?.currentTime ?? 0;
        for (const alert of this.planned.values()) {
            if (alert.when + ALERT_SECONDS >= current) alert.gain.disconnect();
        }
        this.planned.clear();
    }

    beeps(when) {
        const context = this.context;
        const tone = context.createOscillator();
        const gain = context.createGain();
        tone.type = 'sine';
        tone.frequency.value = 880;
        gain.gain.setValueAtTime(0.0001, when);
        for (const offset of BEEPS) {
            const at = when + offset;
            gain.gain.setValueAtTime(0.0001, at);
            gain.gain.exponentialRampToValueAtTime(0.3, at + 0.02);
            gain.gain.exponentialRampToValueAtTime(0.0001, at + BEEP_SECONDS);
        }
        tone.connect(gain).connect(context.destination);
        tone.start(when);
        tone.stop(when + ALERT_SECONDS + 0.02);
        return gain;
    }
}
