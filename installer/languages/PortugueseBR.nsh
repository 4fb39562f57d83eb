; The installer's own texts in Brazilian Portuguese; the standard pages come with makensis.
LangString SecProgram ${LANG_PORTUGUESEBR} "Orvel Mendkit"
LangString SecDesktop ${LANG_PORTUGUESEBR} "Atalho na área de trabalho"
LangString DescProgram ${LANG_PORTUGUESEBR} "Os programas, o serviço que verifica as respostas e o atalho no menu Iniciar."
LangString DescDesktop ${LANG_PORTUGUESEBR} "Um atalho para o Orvel Mendkit na área de trabalho."
LangString TaskFailed ${LANG_PORTUGUESEBR} "Não foi possível registrar a tarefa que inicia o Orvel Mendkit sem confirmação; o Windows pedirá permissão a cada início."
LangString ServiceFailed ${LANG_PORTUGUESEBR} "Não foi possível instalar o serviço que verifica as respostas; você não será avisado de novas respostas."
LangString UninstallLink ${LANG_PORTUGUESEBR} "Desinstalar o Orvel Mendkit"
LangString RemoveData ${LANG_PORTUGUESEBR} "Deseja remover também os seus dados: perguntas, configurações e capturas de tela?"
