; The installer's own texts in Simplified Chinese; the standard pages come with makensis.
LangString SecProgram ${LANG_SIMPCHINESE} "Orvel Mendkit"
LangString SecDesktop ${LANG_SIMPCHINESE} "桌面快捷方式"
LangString DescProgram ${LANG_SIMPCHINESE} "程序、回复检查服务和“开始”菜单快捷方式。"
LangString DescDesktop ${LANG_SIMPCHINESE} "在桌面上创建 Orvel Mendkit 的快捷方式。"
LangString TaskFailed ${LANG_SIMPCHINESE} "无法注册无需确认即可启动 Orvel Mendkit 的任务；每次启动时 Windows 都会请求许可。"
LangString ServiceFailed ${LANG_SIMPCHINESE} "无法安装回复检查服务；您将不会收到新回复的通知。"
LangString UninstallLink ${LANG_SIMPCHINESE} "卸载 Orvel Mendkit"
LangString RemoveData ${LANG_SIMPCHINESE} "是否同时删除您的数据：问题、设置和屏幕截图？"
