; The installer's own texts in Japanese; the standard pages come with makensis.
LangString SecProgram ${LANG_JAPANESE} "Orvel Mendkit"
LangString SecDesktop ${LANG_JAPANESE} "デスクトップのショートカット"
LangString DescProgram ${LANG_JAPANESE} "プログラム、返信確認サービス、スタート メニューのショートカット。"
LangString DescDesktop ${LANG_JAPANESE} "デスクトップに Orvel Mendkit へのショートカットを作成します。"
LangString TaskFailed ${LANG_JAPANESE} "Orvel Mendkit を確認なしで起動するタスクを登録できませんでした。起動するたびに Windows が許可を求めます。"
LangString ServiceFailed ${LANG_JAPANESE} "返信確認サービスをインストールできませんでした。新しい返信は通知されません。"
LangString UninstallLink ${LANG_JAPANESE} "Orvel Mendkit のアンインストール"
LangString RemoveData ${LANG_JAPANESE} "データ (質問、設定、スクリーンショット) も削除しますか?"
