/*
 * Holds the interface texts by key. entries() is a built-in table of keys and their default UTF-8
 * texts, and a map of replacements filled by set() sits over it. text() resolves a key by trying
 * the replacements first, then the table, and finally returns the key itself. set() accepts only
 * keys the table already has, so replacements can change texts but never add keys. reset() drops
 * every replacement and brings back the built-in texts.
 */
#include "catalogue.h"

#include <QHash>

namespace Catalogue {

namespace {

// Created on first use and shared by text(), set() and reset() for the rest of the run.
QHash<QString, QString> &replaced()
{
    static QHash<QString, QString> map;
    return map;
}

// A linear scan over the table in order. When a key appears twice, the first entry wins. The key
// is compared as Latin-1 against the caller's UTF-16 text, and the result is null when nothing
// matches.
const Entry *find(QStringView key)
{
    for (const Entry &e : entries())
        if (key == QLatin1String(e.key))
            return &e;
    return nullptr;
}

} // namespace

// Built once on first call. The %1 and %2 in the texts are placeholders that are left in place
// here.
const std::vector<Entry> &entries()
{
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
        { "MarkupColor", "Цвет не код HTML из шести шестнадцатеричных цифр" },
        { "MarkupLoneColor", "Код цвета вне тега" },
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
        { "LongLineFound", "В тексте есть строка из %1 символов: на такой строке каждая клавиша ждёт. Разбить её на строки? Готовый текст от этого не изменится." },
        { "LongLineAtBreaks", "После тегов ^br^" },
        { "LongLineAtBlanks", "Каждые %1 символов" },
        { "LongLineLeave", "Оставить как есть" },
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
        // Copies of unsaved text left by an earlier run
        { "RecoveryFound", "После прошлого запуска остался несохранённый текст (копий: %1, последняя — «%2»). Открыть последнюю копию, показать папку с копиями или выбросить их?" },
        { "RecoveryOpen", "Открыть последнюю" },
        { "RecoveryShowFolder", "Показать папку" },
        { "RecoveryDiscard", "Выбросить" },
        { "RecoveryLater", "Позже" },
        { "RecoveryNoTrash", "Корзина недоступна. Удалить копии несохранённого текста (%1) без возможности вернуть?" },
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
        { "NoProgramForAddress", "Нет программы, которая открыла бы этот адрес. Скопируйте его и откройте сами:" },
    };
    // Returns a reference to a static table, so the Entry pointers handed out by find() stay valid
    // for the whole run.
    return table;
}

QString text(const char *key)
{
    // The key is read as Latin-1, matching how find() compares it.
    const QString name = QLatin1String(key);
    const auto it = replaced().constFind(name);
    // A replacement wins even when it is an empty string.
    if (it != replaced().cend())
        return *it;
    // Built-in texts are Cyrillic UTF-8, so they are decoded as UTF-8 rather than as Latin-1.
    if (const Entry *e = find(name))
        return QString::fromUtf8(e->builtIn);
    // An unknown key comes back as itself: text("Nope") gives "Nope", so a missing entry shows up
    // by its name.
    return name;
}

void set(const QString &key, const QString &text)
{
    // A key the table lacks is dropped without notice. Setting a key again overwrites its earlier
    // replacement.
    if (find(key))
        replaced().insert(key, text);
}

void reset()
{
    // After this, text() falls through to the built-in table for every key.
    replaced().clear();
}

} // namespace Catalogue
