// The share link's page: shows the list that the link carries, hands it to
// the program, the clipboard or a file, and runs it right in the page.

import { Chain } from './chain.js';
import { TEXTS, pickLanguage } from './i18n.js';
import {
    dataQuery,
    decodeQuery,
    displayName,
    fileName,
    formatDuration,
    totalSeconds,
} from './sharetext.js';

const STORAGE_KEY = 'rudozu.lastList';
const TICK_MS = 200;

const language = pickLanguage(navigator.languages?.length ? navigator.languages : [navigator.language]);
const t = TEXTS[language];
const $ = (id) => document.getElementById(id);

document.documentElement.lang = language;
document.title = `${t.pageTitle} — Rudozu`;
$('privacy').textContent = t.privacyPolicy;
$('privacy').href = t.privacyPath;

function remember(shareText) {
    try {
        localStorage.setItem(STORAGE_KEY, shareText);
    } catch {
        // Storage refused (private mode, quota): the page works without it.
    }
}

function remembered() {
    try {
        return localStorage.getItem(STORAGE_KEY);
    } catch {
        return null;
    }
}

function showError() {
    $('error').textContent = t.badLink;
    $('error').hidden = false;
    const last = remembered();
    if (last) {
        $('last-link').textContent = t.lastList;
        $('last-link').href = `?${dataQuery(last)}`;
        $('last').hidden = false;
    }
}

function say(text) {
    $('status').textContent = text;
}

// --- sound, screen, notifications ---------------------------------------

let audio = null;

function prepareSound() {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!audio && Context) {
        try {
            audio = new Context();
        } catch {
            audio = null;
        }
    }
    audio?.resume?.().catch(() => {});
}

// Three short beeps.
function playAlert() {
    if (!audio) return;
    const start = audio.currentTime + 0.02;
    for (let i = 0; i < 3; ++i) {
        const at = start + i * 0.25;
        const tone = audio.createOscillator();
        const gain = audio.createGain();
        tone.type = 'sine';
        tone.frequency.value = 880;
        gain.gain.setValueAtTime(0.0001, at);
        gain.gain.exponentialRampToValueAtTime(0.3, at + 0.02);
        gain.gain.exponentialRampToValueAtTime(0.0001, at + 0.18);
        tone.connect(gain).connect(audio.destination);
        tone.start(at);
        tone.stop(at + 0.2);
    }
}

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

// --- the list -------------------------------------------------------------

function timerRow(timer) {
    const item = document.createElement('li');
    const name = document.createElement('bdi');
    name.className = 'name';
    name.textContent = displayName(timer.name);
    const pause = document.createElement('span');
    pause.className = 'pause';
    pause.textContent = timer.step ? t.pause : '';
    const time = document.createElement('span');
    time.className = 'duration';
    time.textContent = formatDuration(timer.duration);
    item.append(name, pause, time);
    return item;
}

function showList(list, shareText) {
    const title = displayName(list.name);
    $('list-name').textContent = title;
    $('intro').textContent = t.intro;
    $('timers').setAttribute('aria-label', t.timers);
    $('timers').replaceChildren(...list.timers.map(timerRow));
    $('total').textContent = t.total(formatDuration(totalSeconds(list)));
    document.title = `${title} — Rudozu`;

    const open = $('open');
    open.textContent = t.openInApp;
    open.href = `rudozu://import?${dataQuery(shareText)}`;

    $('copy').textContent = t.copy;
    $('copy').addEventListener('click', async () => {
        try {
            await navigator.clipboard.writeText(shareText);
            say(t.copied);
        } catch {
            showShareText();
            say(t.copyByHand);
        }
    });

    // The same bytes as the program's saved file: the share text, no line end.
    const download = $('download');
    download.textContent = t.download;
    download.download = fileName(list.name);
    download.href = URL.createObjectURL(new Blob([shareText], { type: 'text/plain' }));

    $('share-text-label').textContent = t.shareText;
    $('share-text').value = shareText;

    $('run').textContent = t.runHere;
    $('run').addEventListener('click', () => setUpRun(list, title));
    $('list').hidden = false;
}

function showShareText() {
    $('fallback').hidden = false;
    const field = $('share-text');
    field.focus();
    field.select();
}

// --- running --------------------------------------------------------------

function setUpRun(list, title) {
    $('run').hidden = true;
    $('controls').hidden = false;
    const chain = new Chain(list.timers, () => performance.now());
    const rows = [...$('timers').children];
    const start = $('start');
    let ticker = 0;

    const render = () => {
        rows.forEach((row, i) => {
            row.querySelector('.duration').textContent = formatDuration(chain.shownSeconds(i));
            const current = i === chain.index && chain.phase !== 'finished';
            row.classList.toggle('current', current);
            if (current) row.setAttribute('aria-current', 'step');
            else row.removeAttribute('aria-current');
        });
        const waiting = chain.phase === 'waiting';
        start.textContent = chain.running ? t.stop : t.start;
        start.classList.toggle('pulsing', waiting);
        const row = chain.rows[chain.index];
        if (chain.running) {
            const time = formatDuration(chain.shownSeconds(chain.index));
            document.title = `${time} ${displayName(row.name)} — Rudozu`;
        } else if (waiting) {
            document.title = `${t.next}: ${displayName(row.name)} — Rudozu`;
        } else {
            document.title = `${title} — Rudozu`;
        }
    };

    const stopTicking = () => {
        clearInterval(ticker);
        ticker = 0;
        keepScreenOn(false);
    };

    const tick = () => {
        const ended = chain.tick();
        if (ended.length > 0) {
            playAlert();
            const last = chain.rows[ended[ended.length - 1]];
            if (chain.phase === 'finished') {
                say(t.listFinished);
                notify(t.listFinished, displayName(last.name));
            } else if (chain.phase === 'waiting') {
                say(t.next);
                notify(t.timerComplete, displayName(last.name));
            } else {
                notify(t.timerComplete, displayName(last.name));
            }
        }
        if (!chain.running) stopTicking();
        render();
    };

    start.addEventListener('click', () => {
        if (chain.running) {
            chain.stop();
            stopTicking();
            say('');
        } else {
            prepareSound();
            askForNotifications();
            chain.start();
            say('');
            keepScreenOn(true);
            if (!ticker) ticker = setInterval(tick, TICK_MS);
        }
        render();
    });
    $('reset').textContent = t.reset;
    $('reset').addEventListener('click', () => {
        stopTicking();
        chain.reset();
        say('');
        render();
    });
    document.addEventListener('visibilitychange', () => {
        if (chain.running) {
            keepScreenOn(true);
            tick();
        }
    });
    render();
    start.focus();
}

async function main() {
    let decoded;
    try {
        decoded = await decodeQuery(location.search);
    } catch {
        showError();
        return;
    }
    showList(decoded.list, decoded.shareText);
    remember(decoded.shareText);
}

main();
