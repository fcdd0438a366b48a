/*
 * Keeps the interface texts the code asks for: a fixed table of keys with built-in UTF-8 texts,
 * and a map of replacements that a language file supplies. entries() builds the table once, and
 * every lookup walks it. set() fills the replacement map, but only for keys the table has; reset()
 * empties it; text() consults the map before the table. Callers fill placeholders such as %1
 * themselves with QString::arg. Both the table and the map are function-local statics that live
 * for the whole run, so pointers the internal lookup returns stay valid.
 */
#include "catalogue.h"

#include <QHash>

namespace Catalogue {

namespace {

// Replacements from a language file, keyed by the entry's key. It is empty until set() is called
// and is emptied again by reset(). Being a function-local static, it is built on first use, so
// text() works before any language file has been read.
QHash<QString, QString> &replaced()
{
    static QHash<QString, QString> map;
    return map;
}

// Linear search by key, exact and case-sensitive: the Latin-1 view of each ASCII key is compared
// with the given characters, so "findtitle" does not find "FindTitle". The first entry with a
// matching key wins. The returned pointer points into the static table from entries(), which is
// never changed after it is built, so it stays valid; nullptr means the key is unknown.
const Entry *find(QStringView key)
{
    // Iterating by reference makes &e the address of the table's own element, not of a copy that
    // would die at the end of the loop.
    for (const Entry &e : entries())
        if (key == QLatin1String(e.key))
            return &e;
    return nullptr;
}

} // namespace

// Built on the first call and shared afterwards; the same reference comes back every time, so
// callers may keep iterators or pointers into it.
const std::vector<Entry> &entries()
{
    // Keys are plain ASCII identifiers, and built-in texts are UTF-8 byte strings that text()
    // decodes when asked. The header promises this is the order in which a language file lists the
    // texts. Inserting a key in the middle would shift every later position, whereas keys appended
    // at the end, as the later markup, Windows password, spelling-folder and browser texts are,
    // leave earlier positions as they were. Placeholders are Qt's: %1, %2 and so on are filled by
    // the caller's arg() calls in number order, and %L1 formats its number with the locale's digit
    // grouping. For ReasonTooLarge, a 3145729-byte file against a 2 MB limit gives %1 = (3145729 +
    // 1048575) / 1048576 = 4 and %2 = 2.
    static const std::vector<Entry> table = {
        // The markup check
        { "MarkupProblems", "Ошибок разметки: %1" },
        { "MarkupUnclosedHead", "Нет закрывающего знака ^" },
        { "MarkupUnknownTag", "Неизвестный тег" },
        { "MarkupUnknownTagMaybe", "Неизвестный тег; может быть, %1?" },
        { "MarkupContentUnclosed", "Не хватает знака ^ после текста: он идёт до конца страницы" },
        { "MarkupContentRunsOver", "Не хватает знака ^ после текста: он захватывает тег %1" },
        { "MarkupStrayCaret", "Знак ^ внутри значения: тег кончился раньше" },
        { "MarkupRunValues", "Бегущей строке нужны пять значений через двоеточие" },
        { "MarkupRunType", "Тип бегущей строки бывает Scroll, Slide или Alternate" },
        { "MarkupRunDirection", "Направление бегущей строки бывает Left или Right" },
        { "MarkupRunDuration", "Длительность бегущей строки не число" },
        { "MarkupColor",
          "Цвет не код HTML из шести шестнадцатеричных цифр и не имя цвета (white, red...)" },
        { "MarkupLoneColor",
          "Код цвета вне тега: цвет ставится в тег бегущей строки или формата строки" },
        { "MarkupLineFormat", "Формату строки нужны два цвета: ^left:#FFFFFF:#000000^" },
        { "MarkupNoId", "Нет ID" },
        { "MarkupIdNotNumber", "ID не число" },
        { "MarkupWidth", "Ширина не число" },
        { "MarkupNoLogin", "Нет логина" },
        { "MarkupEmptyAddress", "Пустой адрес ссылки" },
        { "MarkupBlankInAddress", "Пробел в адресе ссылки" },
        // The page preview
        { "PreviewRubric", "рубрика" },
        { "PreviewFile", "файл" },
        { "PreviewArticle", "статья" },
        { "PreviewMember", "Страница пользователя на сайте" },
        { "PreviewNotShown", "Дальше страница не показана: просмотр показывает её первые %1 КБ." },
        { "PreviewAddress", "Ссылка бывает только на http, https или mailto" },
        // Writing faster
        { "SplitOffer", "Вставлена строка с тегами ^br^: Ctrl+Shift+B разбивает её на строки" },
        { "LongLineFound",
          "В тексте есть строка из %1 символов: на такой строке каждая клавиша ждёт. Разбить её на "
          "строки? Готовый текст от этого не изменится." },
        { "LongLineAtBreaks", "После тегов ^br^" },
        { "LongLineAtBlanks", "Каждые %1 символов" },
        { "LongLineLeave", "Оставить как есть" },
        { "StepCancel", "Отмена" },
        { "StepReading", "Страница читается..." },
        { "StepBreaking", "Строки разбиваются..." },
        { "StepPutting", "Страница загружается в редактор..." },
        { "StepPasting", "Текст вставляется..." },
        { "PageLength", "Символов: %1" },
        { "RecentMissing", "Страницы %1 больше нет; она убрана из списка." },
        { "TagBr", "обрыв строки" },
        { "TagU", "ссылка на пользователя" },
        { "TagR", "ссылка на рубрику" },
        { "TagF", "ссылка на файл" },
        { "TagUrl", "ссылка" },
        { "TagRun", "бегущая строка" },
        { "TagScroll", "бегущая строка, прокрутка" },
        { "TagSlide", "бегущая строка, выезд" },
        { "TagAlternate", "бегущая строка, туда и обратно" },
        { "TagLeft", "по левому краю" },
        { "TagRight", "по правому краю" },
        { "TagJpg", "рисунок JPG" },
        { "TagJpeg", "рисунок JPEG" },
        { "TagGif", "рисунок GIF" },
        { "TagPng", "рисунок PNG" },
        { "TagJpgo", "рисунок JPG в оригинальном размере" },
        { "TagJpego", "рисунок JPEG в оригинальном размере" },
        { "TagGifo", "рисунок GIF в оригинальном размере" },
        { "TagPngo", "рисунок PNG в оригинальном размере" },
        { "TagHr", "горизонтальный разделитель" },
        { "TagCenter", "по центру" },
        { "TagJustify", "по ширине" },
        { "TagN", "отмена оформления" },
        { "TagBold", "полужирный" },
        { "TagItalic", "курсив" },
        { "TagUnderline", "подчеркнутый" },
        { "TagSerif", "шрифт с засечками" },
        { "TagArial", "шрифт Arial" },
        { "TagText", "ссылка на статью" },
        { "TagBolder", "жирный" },
        { "TagLighter", "светлый" },
        { "TagNormal", "нормальный" },
        { "TagLineThrought", "зачеркнутый" },
        { "TagBlink", "мигающий" },
        { "TagOverline", "линия над текстом" },
        { "RecentNotWritten", "Не удалось записать список последних страниц %1: %2" },
        // Files
        { "FileIsLink", "На месте файла символическая ссылка: программа не пишет через неё." },
        { "SpellingSuggesting", "Подбор вариантов..." },
        { "UserWordsBusy",
          "Список слов занят другой копией программы; слово добавлено только до выхода." },
        { "UserWordsUnreadable",
          "Список слов не удалось прочитать, поэтому он не перезаписан, чтобы не потерять слова: "
          "%1" },
        // Copies of unsaved text left by an earlier run
        { "RecoveryFound",
          "После прошлых запусков остался несохранённый текст (копий: %1); самая новая копия "
          "каждой страницы:%2«Открыть последнюю» откроет первую из них под именем её страницы. "
          "Можно также показать папку с копиями или выбросить их." },
        { "RecoveryOpen", "Открыть последнюю" },
        { "RecoveryShowFolder", "Показать папку" },
        { "RecoveryDiscard", "Выбросить" },
        { "RecoveryLater", "Позже" },
        { "RecoveryNoTrash",
          "Корзина недоступна. Удалить копии несохранённого текста (%1) без возможности вернуть?" },
        { "RecoveryDelete", "Удалить" },
        { "RecoveryKeep", "Оставить" },
        { "RecoveryNotRemoved", "Не удалось удалить копии:" },
        // The command line's help
        { "HelpDescription", "Редактор страниц в разметке сайта Vextori." },
        { "HelpHelp", "Показать эту справку и выйти." },
        { "HelpVersion", "Показать версию и выйти." },
        { "HelpFile", "Файл страницы (.vx), который открыть." },
        { "HelpManual", "Подробнее: man vextori-dodi-raderi" },
        // Outside programs
        { "NoProgramForAddress",
          "Нет программы, которая открыла бы этот адрес. Скопируйте его и откройте сами:" },
        // Page files; the dialogs show the names without their patterns, and "*.*" would
        // miss names without a dot here, so every file is matched by "*".
        { "UntitledPage", "Без имени.vx" },
        { "PageFilter", "Текстовый файл Vextori (*.vx);;Все файлы (*.*) (*)" },
        // The input boxes of the "Вставка" menu
        { "UserLinkTitle", "Ссылка на пользователя" },
        { "UserLinkPrompt", "Login пользователя:" },
        { "RubricLinkTitle", "Ссылка на рубрику" },
        { "RubricLinkPrompt", "ID рубрики:" },
        { "FileLinkTitle", "Ссылка на файл" },
        { "FileLinkPrompt", "ID файла:" },
        { "ArticleLinkTitle", "Ссылка на статью" },
        { "ArticleLinkPrompt", "ID статьи:" },
        // The link dialog's preview
        { "LinkClickHint", "Щелкните для перехода по ссылке" },
        { "LinkUnavailable", "Ссылка недоступна" },
        // What the browser says of a failure it gives no reason for
        { "UnspecifiedError", "Неопознанная ошибка" },
        // The about dialog and its error report: %1 the version, %2 the edition
        { "AutoMethodFailed", "Авто метод потерпел неудачу." },
        { "ErrorReportSubject", "Ошибка приложения Parlino Vextori Edition. %1 %2" },
        { "ErrorReportGreeting", "Уважаемый автор программы Parlino Vextori Edition!" },
        { "ErrorReportText", "Мною была обнаружена ошибка. Адрес ошибки - ..." },
        // The context menu of a one-line field
        { "FieldCut", "Вырезать" },
        { "FieldCopy", "Копировать" },
        { "FieldPaste", "Вставить" },
        { "FieldSelectAll", "Выделить все" },
        // The colour button
        { "ColorAutomatic", "Автоматически" },
        { "ColorAutomaticShort", "Авто" },
        { "ColorSystem", "Системные цвета" },
        { "ColorOther", "Другие цвета..." },
        { "ColorOtherHint", "Другие цвета" },
        { "ColorWindow", "Фон окна" },
        { "ColorWindowText", "Текст окна" },
        { "ColorBase", "Фон поля" },
        { "ColorText", "Текст поля" },
        { "ColorButton", "Кнопка" },
        { "ColorButtonText", "Текст кнопки" },
        { "ColorHighlight", "Выделение" },
        { "ColorHighlightedText", "Выделенный текст" },
        { "ColorToolTip", "Фон подсказки" },
        { "ColorToolTipText", "Текст подсказки" },
        // Start-up; the folder, the module's folders or the loader's reason follow on a line of
        // their own
        { "LanguageFolderMissing", "Не найдена папка языковых файлов:" },
        { "BrowserModuleMissing", "Браузер недоступен: модуль %1 не найден в папках" },
        { "BrowserModuleNotLoaded", "Браузер недоступен: модуль %1 не загружается." },
        { "BrowserModuleForeign", "Это не модуль браузера этой программы." },
        // The password: the keyring and the secret box
        { "PasswordUnreadable",
          "Сохранённый пароль не удалось прочитать (%1), поле пароля оставлено пустым. Введите "
          "пароль заново в настройках." },
        { "PasswordNotSaved", "Не удалось сохранить пароль: %1" },
        { "KeyringNoAnswer", "связка ключей не отвечает" },
        { "KeyringTimeout", "связка ключей не ответила вовремя" },
        { "SecretBoxNoCrypto", "не удалось запустить библиотеку шифрования" },
        { "SecretBoxKeyMissing", "нет файла ключа \"%1\"" },
        { "SecretBoxKeyLink", "файл ключа \"%1\" - ссылка на другой файл и не используется" },
        { "SecretBoxKeyUnopened", "не удалось открыть файл ключа \"%1\": %2" },
        { "SecretBoxKeyDamaged", "файл ключа \"%1\" повреждён" },
        { "SecretBoxKeyExposed",
          "файл ключа \"%1\" открыт другим пользователям или принадлежит не вам и не "
          "используется" },
        { "SecretBoxKeyNotMade", "не удалось создать файл ключа \"%1\": %2" },
        { "SecretBoxNewKeySealed", "%1: создан новый ключ, пароль сохранён с ним." },
        { "SecretBoxNewKeyMade", "%1, вместо него создан новый ключ" },
        { "SecretBoxDataCut", "сохранённые данные обрезаны" },
        { "SecretBoxWrongKey", "сохранённые данные не открываются ключом этого пользователя" },
        // Spelling
        { "SpellingFinished", "Проверка правописания завершена." },
        { "SpellingNoDictionaries",
          "Нет словарей для проверки правописания. Установите пакеты %1." },
        // The copies of unsaved text offered: one line a page
        { "RecoveryPage", "%1 — %2: %3" },
        { "RecoveryCrashed", "программа прервалась, текст не был сохранён" },
        { "RecoveryEnded", "программа закрыта, текст не был сохранён" },
        { "RecoveryLeft", "текст оставлен несохранённым ради другой страницы" },
        { "RecoveryOlder", "(и старых копий: %1)" },
        { "StepSaving", "Страница записывается..." },
        // The find and replace dialogs; %1 the text looked for
        { "FindTitle", "Найти" },
        { "ReplaceTitle", "Заменить" },
        { "FindWhat", "Найти:" },
        { "ReplaceWith", "Заменить на:" },
        { "FindWholeWord", "Только слово целиком" },
        { "FindMatchCase", "С учётом регистра" },
        { "FindDirection", "Направление" },
        { "FindUp", "Вверх" },
        { "FindDown", "Вниз" },
        { "FindNextButton", "Найти далее" },
        { "ReplaceButton", "Заменить" },
        { "ReplaceAllButton", "Заменить все" },
        { "FindCancel", "Отмена" },
        { "FindNotFound", "Не удаётся найти «%1»" },
        // The input boxes' buttons
        { "InputOK", "OK" },
        { "InputCancel", "Отмена" },
        // A file that cannot be read or written: %1 the file, %2 the reason
        { "FileNotOpened", "Не удаётся открыть файл \"%1\". %2" },
        { "FileNotCreated", "Не удаётся создать файл \"%1\". %2" },
        { "FileNotWritten", "Ошибка записи в файл \"%1\". %2" },
        { "FileLeftAsItWas", "Файл остался прежним." },
        // Why: what the system said, in the member's words
        { "ReasonNoEntry", "Нет такого файла или папки." },
        { "ReasonNoAccess", "Нет доступа." },
        { "ReasonReadOnly", "Диск доступен только для чтения." },
        { "ReasonNoSpace", "На диске не осталось места." },
        { "ReasonIsFolder", "Это папка." },
        { "ReasonNotRegular", "Это не обычный файл, а канал, устройство или сокет." },
        { "ReasonNotFolder", "Часть пути не папка." },
        { "ReasonNameTooLong", "Слишком длинное имя файла." },
        { "ReasonLinkLoop", "Слишком много символических ссылок в пути." },
        { "ReasonBusy", "Файл занят." },
        { "ReasonInputOutput", "Ошибка ввода-вывода." },
        { "ReasonTooManyFiles", "Открыто слишком много файлов." },
        { "ReasonOther", "Системная ошибка %1." },
        { "ReasonTooLarge", "Файл занимает %1 МБ; открываются файлы до %2 МБ." },
        // The spelling walk's message when the word list cannot be written: %1 the file
        { "UserWordsNotWritten", "Не удаётся записать в %1" },
        // %1 the character, %2 its code, %3 the line
        { "CharacterNotStorable",
          "Знак \"%1\" (U+%2) в строке %3 нельзя сохранить в файле страницы; ничего не "
          "записано." },
        // The markup check, added
        { "MarkupAddressScheme", "Адрес ссылки должен начинаться с http:// или https://" },
        { "MarkupProblemsMore", "Ошибок разметки: более %L1" },
        // The password at rest on Windows
        { "SecretBoxNotSealed", "система не защитила данные: %1" },
        { "SpellingNoDictionariesFolder",
          "Нет словарей для проверки правописания. Положите их файлы (.aff и .dic) в папку %1." },
        // The browser where no engine is built
        { "BrowserOpensOutside",
          "В этой версии программы нет встроенного браузера: страницы сайта открываются в "
          "браузере по умолчанию. Открыть страницу:" },
    };
    // A reference to the static itself, never a copy; after the first call, entries() only returns
    // it.
    return table;
}

// Resolves a key in three steps: a language file's replacement, then the built-in text, then the
// key itself. For example, text("FindTitle") gives the built-in text until set("FindTitle",
// "Find") has run, then "Find", and the built-in text again after reset(). text("NoSuchKey") gives
// "NoSuchKey", so a mistyped key shows up on screen rather than as an empty string.
QString text(const char *key)
{
    // The key is converted once to a QString so it can serve both the hash lookup and find(); keys
    // are ASCII, so reading them as Latin-1 keeps them as written.
    const QString name = QLatin1String(key);
    // The map is checked first so that a replacement wins over the built-in text; constFind does
    // not detach the map as a non-const find() could.
    const auto it = replaced().constFind(name);
    if (it != replaced().cend())
        return *it;
    // Reached for a known key with no replacement; the UTF-8 bytes are decoded on every call, and
    // nothing is cached.
    if (const Entry *e = find(name))
        return QString::fromUtf8(e->builtIn);
    // An unknown key holds no %1, so any arg() call a caller makes on it has no marker to fill,
    // and Qt warns about the missing argument.
    return name;
}

// Records a replacement only when find() knows the key, so a language file's misspelled or
// outdated key is dropped without a word. Keys are matched exactly and case-sensitively, and no
// entry has an empty key, so an empty key is dropped as well. A second set() for the same key
// overwrites the first. An empty text is stored like any other, after which text() returns an
// empty string for that key.
void set(const QString &key, const QString &text)
{
    // For an unknown key, find() walks every entry of the table before giving up, so each such
    // set() costs a full scan.
    if (find(key))
        replaced().insert(key, text);
}

// Drops every replacement so that text() falls back to the built-in texts; the table itself is
// untouched. Without it, loading a second language file would keep the first file's texts for any
// key the second leaves out, because set() only overwrites the keys it is given.
void reset()
{
    replaced().clear();
}

} // namespace Catalogue
