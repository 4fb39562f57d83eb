; The installer's own texts in Russian; the standard pages come with makensis.
LangString SecProgram ${LANG_RUSSIAN} "Orvel Mendkit"
LangString SecDesktop ${LANG_RUSSIAN} "Ярлык на рабочем столе"
LangString DescProgram ${LANG_RUSSIAN} "Программы, служба проверки ответов и ярлык в меню «Пуск»."
LangString DescDesktop ${LANG_RUSSIAN} "Ярлык Orvel Mendkit на рабочем столе."
LangString TaskFailed ${LANG_RUSSIAN} "Не удалось зарегистрировать задание, которое запускает Orvel Mendkit без запроса; Windows будет спрашивать разрешение при каждом запуске."
LangString ServiceFailed ${LANG_RUSSIAN} "Не удалось установить службу проверки ответов; вы не будете получать уведомления о новых ответах."
LangString UninstallLink ${LANG_RUSSIAN} "Удалить Orvel Mendkit"
LangString RemoveData ${LANG_RUSSIAN} "Удалить также ваши данные: вопросы, настройки и снимки экрана?"
