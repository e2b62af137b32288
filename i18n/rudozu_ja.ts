<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>AppDrawer</name>
    <message>
        <source>Vuzozaz</source>
        <comment>appName</comment>
        <translation>Rudozu</translation>
    </message>
    <message>
        <source>Delete &quot;%1&quot;</source>
        <comment>list.deleteNamed</comment>
        <translation>「%1」を削除</translation>
    </message>
    <message>
        <source>Create New List</source>
        <comment>list.new_</comment>
        <translation>新規リストを作成</translation>
    </message>
    <message>
        <source>Import</source>
        <comment>common.import</comment>
        <translation>読み込む</translation>
    </message>
    <message>
        <source>Export</source>
        <comment>common.export</comment>
        <translation>保存する</translation>
    </message>
    <message>
        <source>Settings</source>
        <comment>settings.title</comment>
        <translation>設定</translation>
    </message>
    <message>
        <source>Show Tutorial</source>
        <comment>tutorial.show</comment>
        <translation>チュートリアルをみる</translation>
    </message>
</context>
<context>
    <name>ChainPolicy</name>
    <message>
        <source>Open</source>
        <comment>notification.open</comment>
        <translation>開く</translation>
    </message>
    <message>
        <source>Start next</source>
        <comment>notification.startNext</comment>
        <translation>次を開始</translation>
    </message>
    <message>
        <source>Stop</source>
        <comment>notification.stop</comment>
        <translation>停止</translation>
    </message>
    <message>
        <source>List finished</source>
        <comment>notification.listFinished</comment>
        <translation>リストが終了しました</translation>
    </message>
    <message>
        <source>Timer Complete</source>
        <comment>notification.timerComplete</comment>
        <translation>タイマー完了</translation>
    </message>
</context>
<context>
    <name>ChainSummary</name>
    <message>
        <source>Total %1</source>
        <comment>totals.total</comment>
        <translation>合計 %1</translation>
    </message>
    <message>
        <source>+ waiting</source>
        <comment>totals.waiting</comment>
        <translation>+ 待機中</translation>
    </message>
    <message>
        <source>Ends %1</source>
        <comment>totals.ends</comment>
        <translation>終了予定 %1</translation>
    </message>
    <message>
        <source>Finished %1</source>
        <comment>totals.finished</comment>
        <translation>完了 %1</translation>
    </message>
</context>
<context>
    <name>CloseQuestion</name>
    <message>
        <source>Close without saving?</source>
        <comment>dialog.unsaved.title</comment>
        <translation>保存せずに閉じますか？</translation>
    </message>
    <message>
        <source>Timer lists cannot be saved. The latest changes will be lost if you close now.</source>
        <comment>dialog.unsaved.content</comment>
        <translation>タイマーリストを保存できません。今閉じると最新の変更は失われます。</translation>
    </message>
    <message>
        <source>Close anyway</source>
        <comment>dialog.unsaved.closeAnyway</comment>
        <translation>このまま閉じる</translation>
    </message>
    <message>
        <source>Cancel</source>
        <comment>common.cancel</comment>
        <translation>キャンセル</translation>
    </message>
</context>
<context>
    <name>ConfirmDialog</name>
    <message>
        <source>Cancel</source>
        <comment>common.cancel</comment>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>OK</source>
        <comment>common.ok</comment>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>DialogPrompts</name>
    <message>
        <source>Timer lists</source>
        <comment>import.fileFilter</comment>
        <translation>タイマーリスト</translation>
    </message>
    <message>
        <source>All files</source>
        <comment>common.allFiles</comment>
        <translation>すべてのファイル</translation>
    </message>
    <message>
        <source>Load Timer List</source>
        <comment>import.title</comment>
        <translation>タイマーリストを読み込む</translation>
    </message>
    <message>
        <source>Save</source>
        <comment>common.save</comment>
        <translation>保存</translation>
    </message>
</context>
<context>
    <name>DurationPickerDialog</name>
    <message>
        <source>Set Timer</source>
        <comment>timer.setting.title</comment>
        <translation>タイマーを設定</translation>
    </message>
    <message>
        <source>Min</source>
        <comment>timer.setting.minutes</comment>
        <translation>分</translation>
    </message>
    <message>
        <source>Sec</source>
        <comment>timer.setting.seconds</comment>
        <translation>秒</translation>
    </message>
    <message>
        <source>Cancel</source>
        <comment>common.cancel</comment>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Set</source>
        <comment>timer.setting.set</comment>
        <translation>設定</translation>
    </message>
    <message>
        <source>Error</source>
        <comment>timer.setting.error.title</comment>
        <translation>エラー</translation>
    </message>
    <message>
        <source>Cannot set to 0 seconds</source>
        <comment>timer.setting.error.zeroSeconds</comment>
        <translation>0秒には設定できません</translation>
    </message>
    <message>
        <source>OK</source>
        <comment>common.ok</comment>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>EditableTimerName</name>
    <message>
        <source>Enter Timer Name</source>
        <comment>timer.name.title</comment>
        <translation>タイマー名を入力</translation>
    </message>
    <message>
        <source>Please enter a timer name</source>
        <comment>timer.name.hint</comment>
        <translation>タイマーの名前を入力してください</translation>
    </message>
</context>
<context>
    <name>ExportDialog</name>
    <message>
        <source>Save This Timer List</source>
        <comment>export.title</comment>
        <translation>このタイマーリストを保存</translation>
    </message>
    <message>
        <source>Copy this text or save it to a file</source>
        <comment>export.description</comment>
        <translation>このテキストをコピーするか、ファイルに保存してください</translation>
    </message>
    <message>
        <source>Close</source>
        <comment>common.close</comment>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Copy</source>
        <comment>common.copy</comment>
        <translation>コピー</translation>
    </message>
    <message>
        <source>Copy Link</source>
        <comment>common.copyLink</comment>
        <translation>リンクをコピー</translation>
    </message>
    <message>
        <source>Save to File</source>
        <comment>common.saveToFile</comment>
        <translation>ファイルに保存</translation>
    </message>
</context>
<context>
    <name>ExportModel</name>
    <message>
        <source>Cannot save &quot;%1&quot;: a folder has this name</source>
        <comment>export.error.isFolder</comment>
        <translation>「%1」を保存できません：同じ名前のフォルダーがあります</translation>
    </message>
    <message>
        <source>Cannot save &quot;%1&quot;: the disk is full</source>
        <comment>export.error.diskFull</comment>
        <translation>「%1」を保存できません：ディスクに空きがありません</translation>
    </message>
    <message>
        <source>Cannot save &quot;%1&quot;: the folder does not exist</source>
        <comment>export.error.noFolder</comment>
        <translation>「%1」を保存できません：フォルダーがありません</translation>
    </message>
    <message>
        <source>Cannot save &quot;%1&quot;: the file system does not accept this name</source>
        <comment>export.error.badName</comment>
        <translation>「%1」を保存できません：この名前はファイルシステムで使えません</translation>
    </message>
    <message>
        <source>Cannot save &quot;%1&quot;: you may not write in this folder</source>
        <comment>export.error.noPermission</comment>
        <translation>「%1」を保存できません：このフォルダーに書き込む権限がありません</translation>
    </message>
    <message>
        <source>Cannot save &quot;%1&quot;: the file could not be written</source>
        <comment>export.error.other</comment>
        <translation>「%1」を保存できません：ファイルを書き込めませんでした</translation>
    </message>
    <message>
        <source>Copied to clipboard</source>
        <comment>messages.copied</comment>
        <translation>クリップボードにコピーしました</translation>
    </message>
    <message>
        <source>Link copied</source>
        <comment>messages.linkCopied</comment>
        <translation>リンクをコピーしました</translation>
    </message>
    <message>
        <source>Save to File</source>
        <comment>common.saveToFile</comment>
        <translation>ファイルに保存</translation>
    </message>
    <message>
        <source>The file dialog could not be shown</source>
        <comment>export.error.dialogFailed</comment>
        <translation>ファイルダイアログを表示できません</translation>
    </message>
    <message>
        <source>Replace &quot;%1&quot;?</source>
        <comment>dialog.replace.title</comment>
        <translation>「%1」を置き換え</translation>
    </message>
    <message>
        <source>A file with this name already exists. Do you want to replace it?</source>
        <comment>dialog.replace.content</comment>
        <translation>同じ名前のファイルが既に存在します。置き換えますか？</translation>
    </message>
    <message>
        <source>Saved to file</source>
        <comment>messages.saved</comment>
        <translation>ファイルに保存しました</translation>
    </message>
</context>
<context>
    <name>FileQuestionDialog</name>
    <message>
        <source>Timer lists</source>
        <comment>import.fileFilter</comment>
        <translation>タイマーリスト</translation>
    </message>
    <message>
        <source>All files</source>
        <comment>common.allFiles</comment>
        <translation>すべてのファイル</translation>
    </message>
    <message>
        <source>Load Timer List</source>
        <comment>import.title</comment>
        <translation>タイマーリストを読み込む</translation>
    </message>
    <message>
        <source>Save</source>
        <comment>common.save</comment>
        <translation>保存</translation>
    </message>
    <message>
        <source>Replace &quot;%1&quot;?</source>
        <comment>dialog.replace.title</comment>
        <translation>「%1」を置き換え</translation>
    </message>
    <message>
        <source>A file with this name already exists. Do you want to replace it?</source>
        <comment>dialog.replace.content</comment>
        <translation>同じ名前のファイルが既に存在します。置き換えますか？</translation>
    </message>
</context>
<context>
    <name>ImportSourceDialog</name>
    <message>
        <source>Load Timer List</source>
        <comment>import.title</comment>
        <translation>タイマーリストを読み込む</translation>
    </message>
    <message>
        <source>From File</source>
        <comment>import.fromFile</comment>
        <translation>ファイルから</translation>
    </message>
    <message>
        <source>From Text</source>
        <comment>import.fromText</comment>
        <translation>テキストから</translation>
    </message>
</context>
<context>
    <name>ImportTextDialog</name>
    <message>
        <source>Enter Text</source>
        <comment>import.enterText</comment>
        <translation>テキストを入力</translation>
    </message>
    <message>
        <source>Please enter text</source>
        <comment>import.enterTextHint</comment>
        <translation>テキストを入力してください</translation>
    </message>
    <message>
        <source>Cancel</source>
        <comment>common.cancel</comment>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Import</source>
        <comment>common.import</comment>
        <translation>読み込む</translation>
    </message>
</context>
<context>
    <name>ListExchange</name>
    <message>
        <source>Cannot create the text of this timer list</source>
        <comment>export.error.cannotShare</comment>
        <translation>このタイマーリストのテキストを作成できません</translation>
    </message>
    <message>
        <source>Cannot load the timer list</source>
        <comment>import.error.failed</comment>
        <translation>タイマーリストを読み込めません</translation>
    </message>
    <message>
        <source>The list&apos;s &quot;listName&quot; must be a text, but it is missing</source>
        <comment>import.error.listNameMissing</comment>
        <translation>リスト名（listName）がありません</translation>
    </message>
    <message>
        <source>The list&apos;s &quot;listName&quot; must be a text, got %1</source>
        <comment>import.error.listNameNotText</comment>
        <translation>リスト名（listName）がテキストではありません</translation>
    </message>
    <message>
        <source>Data is corrupted</source>
        <comment>import.error.corrupted</comment>
        <translation>データが破損しています</translation>
    </message>
    <message>
        <source>Update &quot;%1&quot;?</source>
        <comment>dialog.update.title</comment>
        <translation>「%1」を更新</translation>
    </message>
    <message>
        <source>A timer list with the same name already exists. Do you want to update it?</source>
        <comment>dialog.update.content</comment>
        <translation>同じ名前のタイマーリストが既に存在します。更新しますか？</translation>
    </message>
    <message>
        <source>Timer list loaded</source>
        <comment>messages.loaded</comment>
        <translation>タイマーリストを読み込みました</translation>
    </message>
    <message>
        <source>Cannot open file</source>
        <comment>import.error.cannotOpenFile</comment>
        <translation>ファイルが開けません</translation>
    </message>
    <message>
        <source>Cannot read text</source>
        <comment>import.error.cannotReadText</comment>
        <translation>テキストが読み取れません</translation>
    </message>
</context>
<context>
    <name>MainApp</name>
    <message>
        <source>Vuzozaz</source>
        <comment>appName</comment>
        <translation>Rudozu</translation>
    </message>
</context>
<context>
    <name>MainAppBar</name>
    <message>
        <source>Menu</source>
        <comment>common.menu</comment>
        <translation>メニュー</translation>
    </message>
    <message>
        <source>Reset Timers</source>
        <comment>timer.reset</comment>
        <translation>タイマーをリセット</translation>
    </message>
    <message>
        <source>Add Timer</source>
        <comment>timer.add</comment>
        <translation>タイマーを追加</translation>
    </message>
</context>
<context>
    <name>MainController</name>
    <message>
        <source>Alerts cannot sound: no audio output</source>
        <comment>alerts.noOutput</comment>
        <translation>アラーム音を再生できません：音声出力がありません</translation>
    </message>
    <message>
        <source>Alerts cannot sound: the sound file is missing</source>
        <comment>alerts.missingFile</comment>
        <translation>アラーム音を再生できません：音声ファイルがありません</translation>
    </message>
    <message>
        <source>Alerts cannot sound: the sound could not be played</source>
        <comment>alerts.playerFailed</comment>
        <translation>アラーム音を再生できません：音声を再生できませんでした</translation>
    </message>
    <message>
        <source>“%1” left the history</source>
        <comment>messages.leftHistory</comment>
        <translation>「%1」が履歴から外れました</translation>
    </message>
    <message>
        <source>Waiting: %1</source>
        <comment>window.waiting</comment>
        <translation>待機中：%1</translation>
    </message>
</context>
<context>
    <name>MainPage</name>
    <message>
        <source>Please name this list</source>
        <comment>list.rename</comment>
        <translation>このリストに名前をつけてください</translation>
    </message>
    <message>
        <source>Enter list name</source>
        <comment>list.name</comment>
        <translation>リストの名前を入力</translation>
    </message>
</context>
<context>
    <name>NameDialog</name>
    <message>
        <source>Cancel</source>
        <comment>common.cancel</comment>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>OK</source>
        <comment>common.ok</comment>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>NameModel</name>
    <message>
        <source>Exceeds %1 characters</source>
        <comment>list.nameError.tooLong</comment>
        <translation>%1文字を超えています</translation>
    </message>
    <message>
        <source>Exceeds %1 characters</source>
        <comment>timer.name.error.tooLong</comment>
        <translation>%1文字を超えています</translation>
    </message>
    <message>
        <source>A timer list with this name already exists</source>
        <comment>list.nameError.duplicate</comment>
        <translation>同名のタイマーリストが存在します</translation>
    </message>
</context>
<context>
    <name>RowRemoval</name>
    <message>
        <source>Timer removed</source>
        <comment>messages.timerRemoved</comment>
        <translation>タイマーを削除しました</translation>
    </message>
    <message>
        <source>“%1” removed</source>
        <comment>messages.namedTimerRemoved</comment>
        <translation>「%1」を削除しました</translation>
    </message>
</context>
<context>
    <name>SaveFailingIndicator</name>
    <message>
        <source>Timer lists cannot be saved</source>
        <comment>messages.saveFailed</comment>
        <translation>タイマーリストを保存できません</translation>
    </message>
</context>
<context>
    <name>SavedState</name>
    <message>
        <source>Saved timer lists could not be read. Their data is kept in %1</source>
        <comment>messages.stateUnreadable</comment>
        <translation>保存されたタイマーリストを読み込めませんでした。データの保管場所: %1</translation>
    </message>
    <message>
        <source>Timer lists cannot be saved</source>
        <comment>messages.saveFailed</comment>
        <translation>タイマーリストを保存できません</translation>
    </message>
    <message>
        <source>%1 is not a regular file. Timer lists are not saved in this run</source>
        <comment>messages.preferencesNotAFile</comment>
        <translation>%1 は通常のファイルではありません。今回はタイマーリストを保存しません</translation>
    </message>
    <message>
        <source>The preferences file could not be read in full. A copy is kept in %1</source>
        <comment>messages.preferencesKeptAside</comment>
        <translation>設定ファイルを完全には読み込めませんでした。コピーの保管場所: %1</translation>
    </message>
    <message>
        <source>Delete &quot;%1&quot;?</source>
        <comment>dialog.delete.title</comment>
        <translation>「%1」を削除</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this timer list?</source>
        <comment>dialog.delete.content</comment>
        <translation>このタイマーリストを削除してもよろしいですか？</translation>
    </message>
</context>
<context>
    <name>SettingsDialog</name>
    <message>
        <source>Settings</source>
        <comment>settings.title</comment>
        <translation>設定</translation>
    </message>
    <message>
        <source>Sound</source>
        <comment>settings.sound</comment>
        <translation>サウンド</translation>
    </message>
    <message>
        <source>Vibration</source>
        <comment>settings.vibration</comment>
        <translation>振動</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <comment>settings.privacyPolicy</comment>
        <translation>プライバシーポリシー</translation>
    </message>
    <message>
        <source>Version</source>
        <comment>settings.version</comment>
        <translation>バージョン</translation>
    </message>
    <message>
        <source>Close</source>
        <comment>common.close</comment>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>© 2026 Rudozu</source>
        <comment>settings.copyright</comment>
        <translation>© 2026 Rudozu</translation>
    </message>
</context>
<context>
    <name>SnackbarHost</name>
    <message>
        <source>Undo</source>
        <comment>common.undo</comment>
        <translation>元に戻す</translation>
    </message>
</context>
<context>
    <name>StartButton</name>
    <message>
        <source>Stop</source>
        <comment>timer.stop</comment>
        <translation>停止</translation>
    </message>
    <message>
        <source>Start</source>
        <comment>timer.start</comment>
        <translation>開始</translation>
    </message>
</context>
<context>
    <name>TimerRow</name>
    <message>
        <source>Timer %1</source>
        <comment>timer.defaultName</comment>
        <translation>タイマー %1</translation>
    </message>
</context>
<context>
    <name>TimerRowDelegate</name>
    <message>
        <source>Pause this timer</source>
        <comment>timer.pauseThis</comment>
        <translation>このタイマーを一時停止</translation>
    </message>
    <message>
        <source>Start this timer</source>
        <comment>timer.startThis</comment>
        <translation>このタイマーを開始</translation>
    </message>
    <message>
        <source>Reset this timer</source>
        <comment>timer.resetThis</comment>
        <translation>このタイマーをリセット</translation>
    </message>
    <message>
        <source>Delete</source>
        <comment>timer.delete</comment>
        <translation>削除</translation>
    </message>
    <message>
        <source>Pause</source>
        <comment>timer.setting.pause</comment>
        <translation>一時停止</translation>
    </message>
</context>
<context>
    <name>TutorialCaption</name>
    <message>
        <source>Click to continue</source>
        <comment>tutorial.next</comment>
        <translation>クリックして次へ</translation>
    </message>
</context>
<context>
    <name>TutorialOverlay</name>
    <message>
        <source>Name this list</source>
        <comment>tutorial.listName</comment>
        <translation>このリストに名前をつけます</translation>
    </message>
    <message>
        <source>Name the timer</source>
        <comment>tutorial.timerName</comment>
        <translation>タイマーに名前をつけます</translation>
    </message>
    <message>
        <source>Set timer duration</source>
        <comment>tutorial.timerDuration</comment>
        <translation>タイマーの時間を設定します</translation>
    </message>
    <message>
        <source>Add next timer</source>
        <comment>tutorial.addTimer</comment>
        <translation>次のタイマーを追加します</translation>
    </message>
    <message>
        <source>START!</source>
        <comment>tutorial.start</comment>
        <translation>START!</translation>
    </message>
    <message>
        <source>%1 / %2</source>
        <comment>tutorial.step</comment>
        <translation>%1 / %2</translation>
    </message>
    <message>
        <source>SKIP</source>
        <comment>tutorial.skip</comment>
        <translation>スキップ</translation>
    </message>
</context>
</TS>
