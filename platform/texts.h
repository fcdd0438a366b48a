#pragma once

#include <QString>

// The interface texts the program sets in code rather than in a form's .ui file.
namespace Texts {

// Page files
inline QString untitledPage() { return QStringLiteral("Без имени.vx"); }
// The dialogs show the names without their patterns; "*.*" would miss names
// without a dot here, so every file is matched by "*".
inline QString pageFilter() { return QStringLiteral("Текстовый файл Vextori (*.vx);;Все файлы (*.*) (*)"); }

// The hint of the "Вставка" menu
inline QString insertMenuHint() { return QStringLiteral("Вставка тега"); }

// The input boxes of the "Вставка" menu
inline QString userLinkTitle() { return QStringLiteral("Ссылка на пользователя"); }
inline QString userLinkPrompt() { return QStringLiteral("Login пользователя:"); }
inline QString rubricLinkTitle() { return QStringLiteral("Ссылка на рубрику"); }
inline QString rubricLinkPrompt() { return QStringLiteral("ID рубрики:"); }
inline QString fileLinkTitle() { return QStringLiteral("Ссылка на файл"); }
inline QString fileLinkPrompt() { return QStringLiteral("ID файла:"); }
inline QString articleLinkTitle() { return QStringLiteral("Ссылка на статью"); }
inline QString articleLinkPrompt() { return QStringLiteral("ID статьи:"); }

// The link dialog's preview
inline QString linkClickHint() { return QStringLiteral("Щелкните для перехода по ссылке"); }
inline QString linkUnavailable() { return QStringLiteral("Ссылка недоступна"); }

// What the browser says of a failure it gives no reason for
inline QString unspecifiedError() { return QStringLiteral("Неопознанная ошибка"); }

// The about dialog and its error report
inline QString autoMethodFailed() { return QStringLiteral("Авто метод потерпел неудачу."); }
inline QString errorReportSubject() { return QStringLiteral("Ошибка приложения Parlino Vextori Edition. "); }
inline QString errorReportGreeting() { return QStringLiteral("Уважаемый автор программы Parlino Vextori Edition!"); }
inline QString errorReportText() { return QStringLiteral("Мною была обнаружена ошибка. Адрес ошибки - ..."); }

// The context menu of a one-line field
inline QString cut() { return QStringLiteral("Вырезать"); }
inline QString copy() { return QStringLiteral("Копировать"); }
inline QString paste() { return QStringLiteral("Вставить"); }
inline QString selectAll() { return QStringLiteral("Выделить все"); }

// The colour button
inline QString automaticColor() { return QStringLiteral("Автоматически"); }
inline QString automaticColorShort() { return QStringLiteral("Авто"); }
inline QString systemColors() { return QStringLiteral("Системные цвета"); }
inline QString otherColors() { return QStringLiteral("Другие цвета..."); }
inline QString otherColorsHint() { return QStringLiteral("Другие цвета"); }
inline QString windowColor() { return QStringLiteral("Фон окна"); }
inline QString windowTextColor() { return QStringLiteral("Текст окна"); }
inline QString baseColor() { return QStringLiteral("Фон поля"); }
inline QString textColor() { return QStringLiteral("Текст поля"); }
inline QString buttonColor() { return QStringLiteral("Кнопка"); }
inline QString buttonTextColor() { return QStringLiteral("Текст кнопки"); }
inline QString highlightColor() { return QStringLiteral("Выделение"); }
inline QString highlightedTextColor() { return QStringLiteral("Выделенный текст"); }
inline QString toolTipColor() { return QStringLiteral("Фон подсказки"); }
inline QString toolTipTextColor() { return QStringLiteral("Текст подсказки"); }

// Start-up
inline QString languageFolderMissing() { return QStringLiteral("Не найдена папка языковых файлов:\n"); }
inline QString browserModuleMissing() { return QStringLiteral("Браузер недоступен: модуль %1 не найден в папках\n%2"); }
inline QString browserModuleNotLoaded() { return QStringLiteral("Браузер недоступен: модуль %1 не загружается.\n%2"); }
inline QString browserModuleForeign() { return QStringLiteral("Это не модуль браузера этой программы."); }

} // namespace Texts
