; The installer's own texts in German; the standard pages come with makensis.
LangString SecProgram ${LANG_GERMAN} "Orvel Mendkit"
LangString SecDesktop ${LANG_GERMAN} "Verknüpfung auf dem Desktop"
LangString DescProgram ${LANG_GERMAN} "Die Programme, der Dienst, der nach Antworten sieht, und die Verknüpfung im Startmenü."
LangString DescDesktop ${LANG_GERMAN} "Eine Verknüpfung zu Orvel Mendkit auf dem Desktop."
LangString TaskFailed ${LANG_GERMAN} "Die Aufgabe, die Orvel Mendkit ohne Rückfrage startet, konnte nicht eingerichtet werden; Windows fragt bei jedem Start nach der Erlaubnis."
LangString ServiceFailed ${LANG_GERMAN} "Der Dienst, der nach Antworten sieht, konnte nicht installiert werden; Sie erfahren nicht von neuen Antworten."
LangString UninstallLink ${LANG_GERMAN} "Orvel Mendkit deinstallieren"
LangString RemoveData ${LANG_GERMAN} "Möchten Sie auch Ihre Daten entfernen: Ihre Fragen, Einstellungen und Bildschirmfotos?"
