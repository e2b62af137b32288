// The Japanese table. Punctuation is full-width where the language wants it
// (？ 。 、 「」); the space in the default timer name is an ordinary one.

#include "translations.h"

using namespace Qt::StringLiterals;

// A text left out of the tree below must not build.
#pragma GCC diagnostic error "-Wmissing-field-initializers"

Translations makeJapaneseTranslations()
{
    // Designated initializers must follow the order in which the members are declared, so a new
    // text goes at the place its declaration has in the struct, not at the end of its group. The
    // names new_, delete_ and export_ carry an underscore because the bare words are C++ keywords.
    // None of the functions in the tree captures anything, so each one keeps working in a copied
    // table and needs no catalogue at hand.
    return Translations {
        .locale = AppLocale::ja,
        .appName = u"Rudozu"_s,
        .timer = {
            .reset = u"タイマーをリセット"_s,
            .add = u"タイマーを追加"_s,
            .delete_ = u"削除"_s,
            .start = u"開始"_s,
            .stop = u"停止"_s,
            .startThis = u"このタイマーを開始"_s,
            .pauseThis = u"このタイマーを一時停止"_s,
            .resetThis = u"このタイマーをリセット"_s,
            .defaultName = [](int number) -> QString {
                // QString::number writes plain ASCII digits without grouping, so 3 gives "タイマー 3"
                // and 1000 gives "タイマー 1000". The declared return type makes the result a finished
                // QString, even where operator+ only builds an expression.
                return u"タイマー "_s + QString::number(number);
            },
            .setting = {
                .title = u"タイマーを設定"_s,
                .minutes = u"分"_s,
                .seconds = u"秒"_s,
                .set = u"設定"_s,
                .pause = u"一時停止"_s,
                .error = {
                    .title = u"エラー"_s,
                    .zeroSeconds = u"0秒には設定できません"_s,
                },
            },
            .name = {
                .title = u"タイマー名を入力"_s,
                .hint = u"タイマーの名前を入力してください"_s,
                .error = {
                    .tooLong = [](int limit) -> QString {
                        // The number opens the sentence in Japanese, so it is put in front of the
                        // literal: a limit of 20 gives "20文字を超えています".
                        return QString::number(limit) + u"文字を超えています"_s;
                    },
                },
            },
        },
        .list = {
            .new_ = u"新規リストを作成"_s,
            .name = u"リストの名前を入力"_s,
            .rename = u"このリストに名前をつけてください"_s,
            .deleteNamed = [](const QString &name) -> QString {
                // The name is joined on, not passed through arg(), so a list called "50%1" appears
                // exactly so. An empty name leaves the bare brackets 「」.
                return u"「"_s + name + u"」を削除"_s;
            },
            .nameError = {
                .tooLong = [](int limit) -> QString {
                    // The wording equals that of the timer name's error, but the two are separate
                    // members and can be changed apart from each other.
                    return QString::number(limit) + u"文字を超えています"_s;
                },
                .duplicate = u"同名のタイマーリストが存在します"_s,
            },
        },
        .import_ = {
            .title = u"タイマーリストを読み込む"_s,
            .fileFilter = u"タイマーリスト"_s,
            .fromFile = u"ファイルから"_s,
            .fromText = u"テキストから"_s,
            .enterText = u"テキストを入力"_s,
            .enterTextHint = u"テキストを入力してください"_s,
            .error = {
                .cannotOpenFile = u"ファイルが開けません"_s,
                .cannotReadText = u"テキストが読み取れません"_s,
                .corrupted = u"データが破損しています"_s,
                .listNameMissing = u"リスト名（listName）がありません"_s,
                .listNameNotText = [](const QString &) -> QString {
                    // The parameter has no name because this sentence does not say which type was
                    // found. It must stay in the signature all the same: the member is a function
                    // taking one text, and the English wording puts that text in the sentence.
                    return u"リスト名（listName）がテキストではありません"_s;
                },
                .failed = u"タイマーリストを読み込めません"_s,
            },
        },
        .export_ = {
            .title = u"このタイマーリストを保存"_s,
            .description = u"このテキストをコピーするか、ファイルに保存してください"_s,
            .error = {
                .noFolder = [](const QString &name) -> QString {
                    // The six save errors from here on share one frame, 「name」を保存できません：, and
                    // differ in the reason after the full-width colon. A change to the frame has
                    // to be made in all six.
                    return u"「"_s + name + u"」を保存できません：フォルダーがありません"_s;
                },
                .noPermission = [](const QString &name) -> QString {
                    return u"「"_s + name + u"」を保存できません：このフォルダーに書き込む権限がありません"_s;
                },
                .diskFull = [](const QString &name) -> QString {
                    return u"「"_s + name + u"」を保存できません：ディスクに空きがありません"_s;
                },
                .badName = [](const QString &name) -> QString {
                    return u"「"_s + name + u"」を保存できません：この名前はファイルシステムで使えません"_s;
                },
                .isFolder = [](const QString &name) -> QString {
                    // Here the name itself is taken by a folder, whereas noFolder above reports
                    // that the folder to save into does not exist.
                    return u"「"_s + name + u"」を保存できません：同じ名前のフォルダーがあります"_s;
                },
                .other = [](const QString &name) -> QString {
                    // This reason names no cause; it only says that the file could not be written.
                    return u"「"_s + name + u"」を保存できません：ファイルを書き込めませんでした"_s;
                },
                .dialogFailed = u"ファイルダイアログを表示できません"_s,
                .cannotShare = u"このタイマーリストのテキストを作成できません"_s,
            },
        },
        .dialog = {
            .update = {
                .title = [](const QString &name) -> QString {
                    return u"「"_s + name + u"」を更新"_s;
                },
                .content = u"同じ名前のタイマーリストが既に存在します。更新しますか？"_s,
            },
            .delete_ = {
                .title = [](const QString &name) -> QString {
                    // The result is the same as that of list.deleteNamed, since the Japanese title
                    // has no question mark; the question is asked by the content below.
                    return u"「"_s + name + u"」を削除"_s;
                },
                .content = u"このタイマーリストを削除してもよろしいですか？"_s,
            },
            .replace = {
                .title = [](const QString &name) -> QString {
                    return u"「"_s + name + u"」を置き換え"_s;
                },
                .content = u"同じ名前のファイルが既に存在します。置き換えますか？"_s,
            },
            .unsaved = {
                .title = u"保存せずに閉じますか？"_s,
                .content = u"タイマーリストを保存できません。今閉じると最新の変更は失われます。"_s,
                .closeAnyway = u"このまま閉じる"_s,
            },
        },
        .common = {
            .cancel = u"キャンセル"_s,
            .ok = u"OK"_s,
            .import_ = u"読み込む"_s,
            .export_ = u"保存する"_s,
            .copy = u"コピー"_s,
            .saveToFile = u"ファイルに保存"_s,
            .save = u"保存"_s,
            .allFiles = u"すべてのファイル"_s,
            .close = u"閉じる"_s,
            .undo = u"元に戻す"_s,
            .menu = u"メニュー"_s,
            .copyLink = u"リンクをコピー"_s,
        },
        .messages = {
            .copied = u"クリップボードにコピーしました"_s,
            .saved = u"ファイルに保存しました"_s,
            .loaded = u"タイマーリストを読み込みました"_s,
            .timerRemoved = u"タイマーを削除しました"_s,
            .namedTimerRemoved = [](const QString &name) -> QString {
                // With a name the sentence quotes it; timerRemoved above is the wording that needs
                // none.
                return u"「"_s + name + u"」を削除しました"_s;
            },
            .leftHistory = [](const QString &name) -> QString {
                return u"「"_s + name + u"」が履歴から外れました"_s;
            },
            .linkCopied = u"リンクをコピーしました"_s,
            .stateUnreadable = [](const QString &name) -> QString {
                // The argument is the place where the data is kept, not a list's name. It
                // therefore stands last and without brackets, after an ASCII colon and a space.
                return u"保存されたタイマーリストを読み込めませんでした。データの保管場所: "_s + name;
            },
            .saveFailed = u"タイマーリストを保存できません"_s,
            .preferencesKeptAside = [](const QString &name) -> QString {
                return u"設定ファイルを完全には読み込めませんでした。コピーの保管場所: "_s + name;
            },
            .preferencesNotAFile = [](const QString &name) -> QString {
                // The argument opens the sentence, so the space that parts it from the Japanese
                // text belongs to the literal.
                return name + u" は通常のファイルではありません。今回はタイマーリストを保存しません"_s;
            },
        },
        .settings = {
            .title = u"設定"_s,
            .sound = u"サウンド"_s,
            .vibration = u"振動"_s,
            .version = u"バージョン"_s,
            .privacyPolicy = u"プライバシーポリシー"_s,
        },
        .tutorial = {
            .show = u"チュートリアルをみる"_s,
            .listName = u"このリストに名前をつけます"_s,
            .timerName = u"タイマーに名前をつけます"_s,
            .timerDuration = u"タイマーの時間を設定します"_s,
            .addTimer = u"次のタイマーを追加します"_s,
            .start = u"START!"_s,
            .next = u"クリックして次へ"_s,
        },
        .notification = {
            .timerComplete = u"タイマー完了"_s,
            .startNext = u"次を開始"_s,
            .stop = u"停止"_s,
            .open = u"開く"_s,
            .listFinished = u"リストが終了しました"_s,
        },
        .totals = {
            .total = [](const QString &time) -> QString { return u"合計 "_s + time; },
            .ends = [](const QString &time) -> QString { return u"終了予定 "_s + time; },
            .waiting = u"+ 待機中"_s,
            .finished = [](const QString &time) -> QString { return u"完了 "_s + time; },
        },
        .alerts = {
            .noOutput = u"アラーム音を再生できません：音声出力がありません"_s,
            .missingFile = u"アラーム音を再生できません：音声ファイルがありません"_s,
            .playerFailed = u"アラーム音を再生できません：音声を再生できませんでした"_s,
        },
    };
}
