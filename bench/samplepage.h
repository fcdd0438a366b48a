#pragma once

#include <QString>

// A page of mixed tags, Latin and Cyrillic text, `size` characters long: the
// ready text of such a page, or with `lines` the page itself, a line for each piece.
inline QString samplePage(qsizetype size, bool lines)
{
    const QString pieces[] = {
        "^center^^bolder^Привет, это моя страница на Vextori! ^br^",
        "^url^http://vextori.example/rub?rid=4^Моя рубрика^ and some plain English text",
        "^jpg12345:64^Закат над морем^ 2026 year, 17 December, 42 photos",
        "^run:Scroll:FFFFFF:left:100:000000^Бегущая строка с текстом^ ^hr^",
        "Обычный текст без тегов, просто слова и цифры 1234567890 ...",
    };
    QString page;
    page.reserve(size + 100);
    int i = 0;
    while (page.size() < size) {
        page += pieces[i++ % 5];
        if (lines)
            page += u'\n';
    }
    page.truncate(size);
    return page;
}
