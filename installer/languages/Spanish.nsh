; The installer's own texts in Spanish; the standard pages come with makensis.
LangString SecProgram ${LANG_SPANISH} "Orvel Mendkit"
LangString SecDesktop ${LANG_SPANISH} "Acceso directo en el escritorio"
LangString DescProgram ${LANG_SPANISH} "Los programas, el servicio que comprueba las respuestas y el acceso directo del menú Inicio."
LangString DescDesktop ${LANG_SPANISH} "Un acceso directo a Orvel Mendkit en el escritorio."
LangString TaskFailed ${LANG_SPANISH} "No se pudo registrar la tarea que inicia Orvel Mendkit sin confirmación; Windows pedirá permiso en cada inicio."
LangString ServiceFailed ${LANG_SPANISH} "No se pudo instalar el servicio que comprueba las respuestas; no se le avisará de las nuevas respuestas."
LangString UninstallLink ${LANG_SPANISH} "Desinstalar Orvel Mendkit"
LangString RemoveData ${LANG_SPANISH} "¿Desea eliminar también sus datos: preguntas, ajustes y capturas de pantalla?"
