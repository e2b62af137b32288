// Runs the page's list in the page: the chain on the page's clock, the rows'
// times, the "now" panel that stays in view while the list runs, the alert
// on the audio clock, the announcements for screen readers, and the run
// kept across a reload.
//
// Each render touches only what changed: the rows between the last current
// row and this one, and the texts of the panel that differ from what they
// show, so a list of ten thousand rows costs a tick no more than one of ten.

import { AlertSound } from './alerts.js';
import { Chain } from './chain.js';
import { fillName, withName } from './i18n.js';
import { forgetRun, loadRun, saveRun, textHash } from './runstore.js';
import { displayName, formatDuration } from './sharetext.js';

const TICK_MS = 200;
// Alerts are planned this far ahead, and again at each tick.
const ALERT_HORIZON_MS = 10 * 60 * 1000;

const $ = (id) => document.getElementById(id);

function setText(element, text) {
    if (element.textContent !== text) element.textContent = text;
}

// --- screen and notifications -------------------------------------------

let wakeLock = null;

async function keepScreenOn(on) {
    if (!on) {
        const lock = wakeLock;
        wakeLock = null;
        await lock?.release().catch(() => {});
        return;
    }
    if (wakeLock || !navigator.wakeLock || document.visibilityState !== 'visible') return;
    try {
        wakeLock = await navigator.wakeLock.request('screen');
        wakeLock.addEventListener('release', () => {
            wakeLock = null;
        });
    } catch {
        wakeLock = null;
    }
}

function askForNotifications() {
    if (!('Notification' in window) || Notification.permission !== 'default') return;
    try {
        // Older browsers answer through a callback and return nothing.
        Promise.resolve(Notification.requestPermission()).catch(() => {});
    } catch {
        // Not offered here: the page works without notifications.
    }
}

function notify(title, body) {
    if (document.visibilityState !== 'hidden') return;
    if (!('Notification' in window) || Notification.permission !== 'granted') return;
    try {
        new Notification(title, { body, tag: 'rudozu', icon: '/assets/rudozu.svg' });
    } catch {
        // Some browsers allow notifications only from a service worker.
    }
}

// --- the run ----------------------------------------------------------------

// `t`: the page's texts; `touch`: the screen is pressed, not clicked.
export function setUpRun({ list, title, shareText, t, touch, storage, clock }) {
    const chain = new Chain(list.timers, clock.now);
    const names = list.timers.map((timer) => displayName(timer.name));
    const rows = [...$('timers').children];
    const durations = rows.map((row) => row.querySelector('.duration'));
    const shown = list.timers.map((timer) => formatDuration(timer.duration));
    const runKey = textHash(shareText);
    const sound = new AlertSound();
    const panel = $('now');
    const start = $('start');
    const continueText = touch ? t.nextTap : t.next;

    let ticker = 0;
    let lastIndex = 0;
    let marked = -1;
    let scrollPending = false;
    let panelName = null;
    let panelNext = null;
    let lastAnnounced = '';

    const announce = (text) => {
        // The same words again are a new event too: a no-break space tells
        // them apart, so that the region is read out again.
        const region = $('announce');
        region.textContent = text === lastAnnounced ? `${text}\u00a0` : text;
        lastAnnounced = region.textContent;
    };
    const timeOf = (i) => formatDuration(chain.shownSeconds(i));
    const remaining = () => t.remaining(names[chain.index], timeOf(chain.index));

    // Scrolls the page as little as brings a row into view above the panel
    // (which covers the bottom of the screen while it sticks there). Done by
    // hand: a scroll padding for the panel would make the browser take the
    // panel's own buttons for hidden, and scroll away when they get the focus.
    function bringIntoView(row) {
        const box = row.getBoundingClientRect();
        const top = 8;
        const bottom = Math.min(innerHeight, panel.getBoundingClientRect().top) - 8;
        if (box.top < top) scrollBy(0, box.top - top);
        else if (box.bottom > bottom) scrollBy(0, Math.min(box.bottom - bottom, box.top - top));
    }

    function nextLine(i) {
        if (i + 1 >= rows.length) return [t.lastTimer, ''];
        return [list.timers[i].step ? t.thenWaits : t.then, names[i + 1]];
    }

    function renderRows() {
        const from = Math.min(lastIndex, chain.index);
        const to = Math.min(rows.length - 1, Math.max(lastIndex, chain.index));
        for (let i = from; i <= to; ++i) {
            const text = timeOf(i);
            if (text !== shown[i]) {
                shown[i] = text;
                durations[i].textContent = text;
            }
        }
        lastIndex = chain.index;
        const active = chain.phase === 'running' || chain.phase === 'paused' || chain.phase === 'waiting';
        const mark = active ? chain.index : -1;
        if (mark !== marked) {
            if (marked >= 0) {
                rows[marked].classList.remove('current', 'waiting');
                rows[marked].removeAttribute('aria-current');
            }
            if (mark >= 0) {
                rows[mark].classList.add('current');
                rows[mark].setAttribute('aria-current', 'step');
            }
            marked = mark;
        }
        if (mark >= 0) rows[mark].classList.toggle('waiting', chain.phase === 'waiting');
    }

    function renderPanel() {
        const { phase, index } = chain;
        const state = {
            running: t.nowRunning, paused: t.nowStopped, waiting: t.nowWaiting, idle: t.nowReady,
        }[phase];
        setText($('now-state'), state ? `${state} · ${t.position(index + 1, rows.length)}` : t.listFinished);
        setText($('now-total'), t.total(formatDuration(chain.listSeconds())));
        if (panelName !== names[index]) {
            panelName = names[index];
            $('now-name').replaceChildren(...withName('{name}', panelName));
        }
        setText($('now-time'), phase === 'finished' ? formatDuration(0) : timeOf(index));
        let next = ['', ''];
        if (phase === 'waiting') next = [touch ? t.waitsTap : t.waitsClick, ''];
        else if (phase !== 'finished') next = nextLine(index);
        if (panelNext?.[0] !== next[0] || panelNext?.[1] !== next[1]) {
            panelNext = next;
            $('now-next').replaceChildren(...withName(next[0], next[1]));
        }
        $('now-sound').hidden = !(chain.running && sound.available && !sound.ready);
        setText(start, chain.running ? t.stop : phase === 'finished' ? t.startAgain : t.start);
        start.classList.toggle('pulsing', phase === 'waiting');
    }

    function renderTitle() {
        let text = `${title} — Rudozu`;
        if (chain.running) text = `${timeOf(chain.index)} ${names[chain.index]} — Rudozu`;
        else if (chain.phase === 'waiting') text = `${continueText}: ${names[chain.index]} — Rudozu`;
        if (document.title !== text) document.title = text;
    }

    function render() {
        renderRows();
        setText($('total'), t.total(formatDuration(chain.listSeconds())));
        if (!panel.hidden) renderPanel();
        renderTitle();
        if (scrollPending && !panel.hidden) {
            scrollPending = false;
            if (rows[chain.index]) bringIntoView(rows[chain.index]);
        }
    }

    function planAlerts() {
        if (!chain.running) {
            sound.cancel();
            return;
        }
        const completions = chain.upcoming(clock.now() + ALERT_HORIZON_MS)
            .map(({ index, at }) => ({ key: `${index}@${Math.round(at)}`, at }));
        sound.plan(completions, clock.now);
    }
    sound.onready = () => {
        planAlerts();
        render();
    };

    const save = () => saveRun(storage, runKey, chain, clock);

    function stopTicking() {
        clearInterval(ticker);
        ticker = 0;
        keepScreenOn(false);
    }

    function startTicking() {
        keepScreenOn(true);
        if (!ticker) ticker = setInterval(tick, TICK_MS);
    }

    function handedOver(ended) {
        const finished = names[ended[ended.length - 1]];
        if (chain.phase === 'finished') {
            announce(t.listFinished);
            notify(t.listFinished, finished);
        } else if (chain.phase === 'waiting') {
            announce(`${fillName(t.waiting, names[chain.index])} ${continueText}`);
            notify(t.timerComplete, finished);
        } else {
            announce(remaining());
            notify(t.timerComplete, finished);
        }
        scrollPending = true;
        save();
    }

    function tick() {
        const ended = chain.tick();
        if (ended.length > 0) handedOver(ended);
        planAlerts();
        if (!chain.running) stopTicking();
        render();
    }

    function showPanel() {
        panel.hidden = false;
        $('run').hidden = true;
        $('not-installed').hidden = true;
    }

    function begin() {
        sound.prepare();
        askForNotifications();
        chain.start();
        showPanel();
        startTicking();
        planAlerts();
        scrollPending = true;
        announce(remaining());
        save();
        render();
    }

    start.addEventListener('click', () => {
        if (!chain.running) {
            begin();
            return;
        }
        chain.stop();
        sound.cancel();
        stopTicking();
        announce(`${t.stopped} ${remaining()}`);
        save();
        render();
    });
    $('reset').textContent = t.resetShort;
    $('reset').setAttribute('aria-label', t.reset);
    $('reset').addEventListener('click', () => {
        stopTicking();
        chain.reset();
        sound.cancel();
        forgetRun(storage);
        announce(t.timersReset);
        scrollPending = true;
        render();
    });
    $('now-sound').textContent = t.soundOff;
    $('now-sound').addEventListener('click', () => sound.prepare());
    panel.setAttribute('aria-label', t.nowLabel);

    document.addEventListener('visibilitychange', () => {
        if (chain.running) {
            keepScreenOn(true);
            tick();
        }
    });

    return {
        // "Run here": the list runs at once, with the controls in the panel.
        run() {
            if (rows.length === 0) return;
            if (!chain.running) begin();
            start.focus();
        },

        // The run kept by an earlier load of this page, from the clock: the
        // rows whose time ran out meanwhile have ended, in order.
        resume() {
            if (!loadRun(storage, runKey, chain, clock)) return false;
            showPanel();
            chain.tick();
            if (chain.running) {
                startTicking();
                // Browsers let a page make sound only after a press or a key.
                const unlock = () => {
                    sound.prepare();
                    document.removeEventListener('click', unlock, true);
                    document.removeEventListener('keydown', unlock, true);
                };
                document.addEventListener('click', unlock, true);
                document.addEventListener('keydown', unlock, true);
            }
            save();
            scrollPending = true;
            render();
            return true;
        },
    };
}
