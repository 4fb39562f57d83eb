; The installer's own texts in Italian; the standard pages come with makensis.
LangString SecProgram ${LANG_ITALIAN} "Orvel Mendkit"
LangString SecDesktop ${LANG_ITALIAN} "Collegamento sul desktop"
LangString DescProgram ${LANG_ITALIAN} "I programmi, il servizio che controlla le risposte e il collegamento nel menu Start."
LangString DescDesktop ${LANG_ITALIAN} "Un collegamento a Orvel Mendkit sul desktop."
LangString TaskFailed ${LANG_ITALIAN} "Non è stato possibile registrare l'attività che avvia Orvel Mendkit senza conferma; Windows chiederà il permesso a ogni avvio."
LangString ServiceFailed ${LANG_ITALIAN} "Non è stato possibile installare il servizio che controlla le risposte; non verrai avvisato delle nuove risposte."
LangString UninstallLink ${LANG_ITALIAN} "Disinstalla Orvel Mendkit"
LangString RemoveData ${LANG_ITALIAN} "Vuoi rimuovere anche i tuoi dati: domande, impostazioni e schermate?"
