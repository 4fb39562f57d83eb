; The installer's own texts in English; the standard pages come with makensis.
LangString SecProgram ${LANG_ENGLISH} "Orvel Mendkit"
LangString SecDesktop ${LANG_ENGLISH} "Desktop shortcut"
LangString DescProgram ${LANG_ENGLISH} "The programs, the reply-check service and the Start-menu shortcut."
LangString DescDesktop ${LANG_ENGLISH} "A shortcut to Orvel Mendkit on the desktop."
LangString TaskFailed ${LANG_ENGLISH} "The task that starts Orvel Mendkit without a prompt could not be registered; Windows will ask for permission at each start."
LangString ServiceFailed ${LANG_ENGLISH} "The reply-check service could not be installed; you will not be told of new replies."
LangString UninstallLink ${LANG_ENGLISH} "Uninstall Orvel Mendkit"
LangString RemoveData ${LANG_ENGLISH} "Do you also want to remove your data: your questions, settings and screenshots?"
