// The share page's texts in English and Japanese; where the program has the
// same text, it is the program's. "{name}" stands for a timer's or a list's
// name, which the page puts in as text of its own (isolated, never markup).

export const TEXTS = {
    en: {
        pageTitle: 'Shared timer list',
        badLink: 'This link does not hold a readable timer list.',
        badLinkHelp: 'The link may have been cut off on its way. Ask the sender for the whole link, or for the share text, which Rudozu imports as well.',
        lastList: 'Show “{name}”, the last list you opened here (not the list of this link)',
        pause: 'then waits for you',
        total: (time) => `Total ${time}`,
        openInApp: 'Open in Rudozu',
        notInstalled: 'Rudozu does not seem to be installed on this device.',
        getRudozu: 'Get Rudozu for Windows or Debian',
        copy: 'Copy share text',
        copied: 'Copied to clipboard',
        copyByHand: 'Select the text below and copy it.',
        download: 'Download',
        runHere: 'Run here',
        start: 'Start',
        startAgain: 'Start again',
        stop: 'Stop',
        reset: 'Reset Timers',
        resetShort: 'Reset',
        next: 'Click to continue',
        nextTap: 'Tap to continue',
        waitsClick: 'Waits for you: click Start',
        waitsTap: 'Waits for you: tap Start',
        nowLabel: 'Running timer',
        nowRunning: 'Now',
        nowStopped: 'Stopped',
        nowWaiting: 'Up next',
        nowReady: 'Ready',
        position: (at, of) => `${at} of ${of}`,
        then: 'Next: {name}',
        thenWaits: 'Next: {name}, after you start it',
        lastTimer: 'Last timer',
        soundOff: 'Turn the alert sound on',
        timerComplete: 'Timer Complete',
        listFinished: 'List finished',
        waiting: '{name} waits for you.',
        stopped: 'Stopped.',
        timersReset: 'Timers reset.',
        shareText: 'Share text',
        timers: 'Timers',
        privacyPolicy: 'Privacy Policy',
        privacyPath: '/en/apps/rudozu/privacy-policy',
        homePath: '/',
        intro: 'Someone shared this list of timers made with Rudozu. Open it in Rudozu, save it, or run it right here.',
        remaining: (name, time) => `${name}: ${time} left`,
    },
    ja: {
        pageTitle: '共有されたタイマーリスト',
        badLink: 'このリンクには読み取れるタイマーリストがありません。',
        badLinkHelp: 'リンクが途中で切れている可能性があります。送り主にリンク全体か、Rudozuで読み込める共有テキストを送ってもらってください。',
        lastList: 'このリンクのリストではなく、ここで最後に開いたリスト「{name}」を表示',
        pause: '終了後に待機',
        total: (time) => `合計 ${time}`,
        openInApp: 'Rudozuで開く',
        notInstalled: 'Rudozuはこの端末にインストールされていないようです。',
        getRudozu: 'Rudozu(Windows・Debian版)を入手',
        copy: '共有テキストをコピー',
        copied: 'クリップボードにコピーしました',
        copyByHand: '下のテキストを選択してコピーしてください。',
        download: 'ダウンロード',
        runHere: 'ここで実行',
        start: '開始',
        startAgain: 'もう一度開始',
        stop: '停止',
        reset: 'タイマーをリセット',
        resetShort: 'リセット',
        next: 'クリックして次へ',
        nextTap: 'タップして次へ',
        waitsClick: '待機中:「開始」をクリック',
        waitsTap: '待機中:「開始」をタップ',
        nowLabel: '実行中のタイマー',
        nowRunning: '実行中',
        nowStopped: '停止中',
        nowWaiting: '次のタイマー',
        nowReady: '準備完了',
        position: (at, of) => `${at} / ${of}`,
        then: '次: {name}',
        thenWaits: '次: {name}(開始を待ちます)',
        lastTimer: '最後のタイマー',
        soundOff: 'アラーム音をオンにする',
        timerComplete: 'タイマー完了',
        listFinished: 'リストが終了しました',
        waiting: '{name}があなたの操作を待っています。',
        stopped: '停止しました。',
        timersReset: 'タイマーをリセットしました。',
        shareText: '共有テキスト',
        timers: 'タイマー',
        privacyPolicy: 'プライバシーポリシー',
        privacyPath: '/apps/rudozu/privacy-policy',
        homePath: '/ja/',
        intro: 'Rudozuで作られたタイマーのリストが共有されました。Rudozuで開く、保存する、またはこのページで実行できます。',
        remaining: (name, time) => `${name}: 残り ${time}`,
    },
};

// The first of the browser's languages that the site has, else English.
export function pickLanguage(languages) {
    for (const tag of languages || []) {
        const primary = String(tag).toLowerCase().split('-')[0];
        if (primary in TEXTS) return primary;
    }
    return 'en';
}

// A text with "{name}" in it as nodes: the name in a <bdi> of its own, so
// that a right-to-left name cannot turn the words around it.
export function withName(template, name) {
    const at = template.indexOf('{name}');
    if (at < 0) return [document.createTextNode(template)];
    const isolated = document.createElement('bdi');
    isolated.textContent = name;
    return [
        document.createTextNode(template.slice(0, at)),
        isolated,
        document.createTextNode(template.slice(at + '{name}'.length)),
    ];
}

// The same as plain text (titles, announcements).
export function fillName(template, name) {
    return template.replace('{name}', () => name);
}
