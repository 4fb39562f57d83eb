; The installer's own texts in French; the standard pages come with makensis.
LangString SecProgram ${LANG_FRENCH} "Orvel Mendkit"
LangString SecDesktop ${LANG_FRENCH} "Raccourci sur le bureau"
LangString DescProgram ${LANG_FRENCH} "Les programmes, le service de suivi des réponses et le raccourci du menu Démarrer."
LangString DescDesktop ${LANG_FRENCH} "Un raccourci vers Orvel Mendkit sur le bureau."
LangString TaskFailed ${LANG_FRENCH} "La tâche qui démarre Orvel Mendkit sans confirmation n'a pas pu être enregistrée ; Windows demandera l'autorisation à chaque démarrage."
LangString ServiceFailed ${LANG_FRENCH} "Le service de suivi des réponses n'a pas pu être installé ; vous ne serez pas averti des nouvelles réponses."
LangString UninstallLink ${LANG_FRENCH} "Désinstaller Orvel Mendkit"
LangString RemoveData ${LANG_FRENCH} "Voulez-vous aussi supprimer vos données : vos questions, vos réglages et vos captures d'écran ?"
