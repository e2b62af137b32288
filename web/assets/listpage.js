// The share link's page: shows the list that the link carries, hands it to
// the program, the clipboard or a file, and runs it right in the page.

import { TEXTS, pickLanguage, withName } from './i18n.js';
import { setUpRun } from './run.js';
import {
    dataQuery,
    decodeQuery,
    decodeShareText,
    displayName,
    fileName,
    formatDuration,
    totalSeconds,
} from './sharetext.js';

const STORAGE_KEY = 'rudozu.lastList';
// "Open in Rudozu": a page still in front this long after it was not taken
// by the program.
const PROGRAM_WAIT_MS = 2000;

const language = pickLanguage(navigator.languages?.length ? navigator.languages : [navigator.language]);
const t = TEXTS[language];
const $ = (id) => document.getElementById(id);

// A screen that only touch reaches: pressed with a finger, never hovered.
const touch = matchMedia('(hover: none) and (pointer: coarse)').matches;
// ... and small: a phone or a tablet, where the program cannot run, and
// "Run here" is the main action.
const handheld = touch && matchMedia('(max-width: 960px), (max-height: 540px)').matches;

const storage = (() => {
    try {
        return window.localStorage;
    } catch {
        return null;
    }
})();
const clock = { now: () => performance.now(), wall: () => Date.now() };

document.documentElement.lang = language;
document.title = `${t.pageTitle} — Rudozu`;
$('home').href = t.homePath;
$('privacy').textContent = t.privacyPolicy;
$('privacy').href = t.privacyPath;

function remember(shareText) {
    try {
        storage?.setItem(STORAGE_KEY, shareText);
    } catch {
        // Storage refused (private mode, quota): the page works without it.
    }
}

function remembered() {
    try {
        return storage?.getItem(STORAGE_KEY) ?? null;
    } catch {
        return null;
    }
}

// Links that look like buttons answer Space as buttons do (on its release).
function actLikeButtons() {
    for (const link of document.querySelectorAll('a.button')) {
        link.setAttribute('role', 'button');
        link.addEventListener('keydown', (event) => {
            if (event.key === ' ') event.preventDefault();
        });
        link.addEventListener('keyup', (event) => {
            if (event.key !== ' ') return;
            event.preventDefault();
            link.click();
        });
    }
}

async function showError() {
    $('error').textContent = t.badLink;
    $('error-help').textContent = t.badLinkHelp;
    $('bad-link').hidden = false;
    const last = remembered();
    if (!last) return;
    let name;
    try {
        name = (await decodeShareText(last)).name;
    } catch {
        return;
    }
    const link = $('last-link');
    link.replaceChildren(...withName(t.lastList, displayName(name)));
    link.href = `?${dataQuery(last)}`;
    $('last').hidden = false;
}

function say(text) {
    $('status').textContent = text;
}

function timerRow(timer) {
    const item = document.createElement('li');
    const label = document.createElement('span');
    label.className = 'label';
    const name = document.createElement('bdi');
    name.className = 'name';
    name.textContent = displayName(timer.name);
    const pause = document.createElement('span');
    pause.className = 'pause';
    pause.textContent = timer.step ? t.pause : '';
    label.append(name, pause);
    const time = document.createElement('span');
    time.className = 'duration';
    time.textContent = formatDuration(timer.duration);
    item.append(label, time);
    return item;
}

// After "Open in Rudozu": where the program took the link, the browser
// hands it over and the page loses the focus or goes to the background. A
// page still in front after a while says what else there is.
let programWait = 0;

function waitForProgram() {
    clearTimeout(programWait);
    $('not-installed').hidden = true;
    const taken = () => {
        clearTimeout(programWait);
        window.removeEventListener('blur', taken);
        window.removeEventListener('pagehide', taken);
        document.removeEventListener('visibilitychange', hidden);
    };
    const hidden = () => {
        if (document.visibilityState === 'hidden') taken();
    };
    window.addEventListener('blur', taken);
    window.addEventListener('pagehide', taken);
    document.addEventListener('visibilitychange', hidden);
    programWait = setTimeout(() => {
        taken();
        if (document.visibilityState !== 'visible' || !document.hasFocus()) return;
        if (!$('now').hidden) return;
        $('not-installed').hidden = false;
    }, PROGRAM_WAIT_MS);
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
    open.addEventListener('click', waitForProgram);
    $('not-installed-text').textContent = t.notInstalled;
    $('get-rudozu').textContent = t.getRudozu;
    $('get-rudozu').href = `${t.homePath}#downloads`;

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

    // Where the program can be, handing the list to it comes first; on a
    // phone, running it here.
    const run = $('run');
    run.textContent = t.runHere;
    run.disabled = list.timers.length === 0;
    if (handheld) {
        run.classList.add('primary');
        $('actions').prepend(run);
    } else {
        open.classList.add('primary');
    }
    $('run-instead').textContent = t.runHere;

    const runner = setUpRun({ list, title, shareText, t, touch, storage, clock });
    run.addEventListener('click', () => runner.run());
    $('run-instead').addEventListener('click', () => runner.run());
    actLikeButtons();
    $('list').hidden = false;
    runner.resume();
}

function showShareText() {
    $('fallback').hidden = false;
    const field = $('share-text');
    field.focus();
    field.select();
}

async function main() {
    let decoded;
    try {
        decoded = await decodeQuery(location.search);
    } catch {
        await showError();
        return;
    }
    showList(decoded.list, decoded.shareText);
    remember(decoded.shareText);
}

main();
