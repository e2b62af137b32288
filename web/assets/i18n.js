// The site's texts in English and Japanese; where the program has the same
// text, it is the program's.

export const TEXTS = {
    en: {
        pageTitle: 'Shared timer list',
        badLink: 'This link does not hold a readable timer list.',
        lastList: 'Show the last list opened here',
        pause: 'Pause',
        total: (time) => `Total ${time}`,
        openInApp: 'Open in Rudozu',
        copy: 'Copy share text',
        copied: 'Copied to clipboard',
        copyByHand: 'Select the text below and copy it.',
        download: 'Download',
        runHere: 'Run here',
        start: 'Start',
        stop: 'Stop',
        reset: 'Reset Timers',
        next: 'Click to continue',
        timerComplete: 'Timer Complete',
        listFinished: 'List finished',
        shareText: 'Share text',
        timers: 'Timers',
        privacyPolicy: 'Privacy Policy',
        privacyPath: '/en/apps/rudozu/privacy-policy',
        intro: 'Someone shared this list of timers made with Rudozu. Open it in Rudozu, save it, or run it right here.',
        remaining: (name, time) => `${name}: ${time} left`,
    },
    ja: {
        pageTitle: '共有されたタイマーリスト',
        badLink: 'このリンクには読み取れるタイマーリストがありません。',
        lastList: 'ここで最後に開いたリストを表示',
        pause: '一時停止',
        total: (time) => `合計 ${time}`,
        openInApp: 'Rudozuで開く',
        copy: '共有テキストをコピー',
        copied: 'クリップボードにコピーしました',
        copyByHand: '下のテキストを選択してコピーしてください。',
        download: 'ダウンロード',
        runHere: 'ここで実行',
        start: '開始',
        stop: '停止',
        reset: 'タイマーをリセット',
        next: 'クリックして次へ',
        timerComplete: 'タイマー完了',
        listFinished: 'リストが終了しました',
        shareText: '共有テキスト',
        timers: 'タイマー',
        privacyPolicy: 'プライバシーポリシー',
        privacyPath: '/apps/rudozu/privacy-policy',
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
