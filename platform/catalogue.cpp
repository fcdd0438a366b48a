#include "catalogue.h"

#include <QHash>

namespace Catalogue {

namespace {

QHash<QString, QString> &replaced()
{
    static QHash<QString, QString> map;
    return map;
}

const Entry *find(QStringView key)
{
    for (const Entry &e : entries())
        if (key == QLatin1String(e.key))
            return &e;
    return nullptr;
}

} // namespace

const std::vector<Entry> &entries()
{
    static const std::vector<Entry> table = {
        // The markup check
        { "MarkupProblems", "Ошибок разметки: %1" },
        { "MarkupUnclosedHead", "нет закрывающего знака ^" },
        { "MarkupUnknownTag", "неизвестный тег" },
        { "MarkupUnknownTagMaybe", "неизвестный тег; может быть, %1?" },
        { "MarkupContentUnclosed", "не хватает знака ^ после текста: он идёт до конца страницы" },
        { "MarkupContentRunsOver", "не хватает знака ^ после текста: он захватывает тег %1" },
        { "MarkupStrayCaret", "знак ^ внутри значения: тег кончился раньше" },
        { "MarkupRunValues", "бегущей строке нужны пять значений через двоеточие" },
        { "MarkupRunType", "тип бегущей строки бывает Scroll, Slide или Alternate" },
        { "MarkupRunDirection", "направление бегущей строки бывает Left или Right" },
        { "MarkupRunDuration", "длительность бегущей строки не число" },
        { "MarkupColour", "цвет не код HTML из шести шестнадцатеричных цифр" },
        { "MarkupLoneColour", "код цвета вне тега" },
        { "MarkupLineFormat", "формату строки нужны два цвета: ^left:#FFFFFF:#000000^" },
        { "MarkupNoId", "нет ID" },
        { "MarkupIdNotNumber", "ID не число" },
        { "MarkupWidth", "ширина не число" },
        { "MarkupNoLogin", "нет логина" },
        { "MarkupEmptyAddress", "пустой адрес ссылки" },
        { "MarkupBlankInAddress", "пробел в адресе ссылки" },
        // Files
        { "FileIsLink", "На месте файла символическая ссылка: программа не пишет через неё." },
        { "UserWordsBusy", "Список слов занят другой копией программы; слово добавлено только до выхода." },
        { "UserWordsUnreadable", "Список слов не удалось прочитать, поэтому он не перезаписан, чтобы не потерять слова: %1" },
    };
    return table;
}

QString text(const char *key)
{
    const QString name = QLatin1String(key);
    const auto it = replaced().constFind(name);
    if (it != replaced().cend())
        return *it;
    if (const Entry *e = find(name))
        return QString::fromUtf8(e->builtIn);
    return name;
}

void set(const QString &key, const QString &text)
{
    if (find(key))
        replaced().insert(key, text);
}

void reset()
{
    replaced().clear();
}

} // namespace Catalogue
