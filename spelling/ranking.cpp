#include "ranking.h"

#include <algorithm>
#include <vector>

namespace Ranking {

namespace {

bool isVowel(QChar c)
{
    static const QString vowels = QStringLiteral("аеёиоуыэюяіїєaeiouy");
    return vowels.contains(c.toLower());
}

// Vowels that sound alike where unstressed, or that the writer's keyboard layout swaps.
bool soundAlike(QChar a, QChar b)
{
    static const char16_t pairs[][2] = {
        { u'е', u'и' }, { u'о', u'а' }, { u'е', u'я' }, { u'и', u'ы' }, { u'е', u'э' },
        { u'е', u'ё' }, { u'и', u'і' }, { u'е', u'є' }, { u'и', u'ї' }, { u'і', u'ї' },
        { u'а', u'я' }, { u'у', u'ю' }, { u'e', u'i' }, { u'a', u'e' },
    };
    const QChar x = a.toLower(), y = b.toLower();
    return std::any_of(std::begin(pairs), std::end(pairs), [x, y](const char16_t *p) {
        return (x == p[0] && y == p[1]) || (x == p[1] && y == p[0]);
    });
}

double substitution(QChar a, QChar b)
{
    if (a == b)
        return 0;
    if (a.toLower() == b.toLower())
        return 0.1;
    if (soundAlike(a, b))
        return 0.4;
    if (isVowel(a) && isVowel(b))
        return 0.7;
    return 1;
}

// Cost of the letter at i of s coming or going: less when it doubles a neighbour or is a hyphen.
double insertion(QStringView s, qsizetype i)
{
    const QChar c = s[i];
    if (c == u'-' || c == u' ' || c == u'\'')
        return 0.5;
    if ((i > 0 && s[i - 1] == c) || (i + 1 < s.size() && s[i + 1] == c))
        return 0.3;
    return 1;
}

} // namespace

double distance(QStringView a, QStringView b)
{
    const qsizetype n = a.size(), m = b.size();
    std::vector<std::vector<double>> d(n + 1, std::vector<double>(m + 1, 0));
    for (qsizetype i = 1; i <= n; ++i)
        d[i][0] = d[i - 1][0] + insertion(a, i - 1);
    for (qsizetype j = 1; j <= m; ++j)
        d[0][j] = d[0][j - 1] + insertion(b, j - 1);
    for (qsizetype i = 1; i <= n; ++i) {
        for (qsizetype j = 1; j <= m; ++j) {
            double best = std::min({ d[i - 1][j] + insertion(a, i - 1), d[i][j - 1] + insertion(b, j - 1),
                                     d[i - 1][j - 1] + substitution(a[i - 1], b[j - 1]) });
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                best = std::min(best, d[i - 2][j - 2] + 0.6);
            d[i][j] = best;
        }
    }
    return d[n][m];
}

QStringList byLikeness(const QString &typed, const QStringList &suggestions)
{
    // A space or a hyphen costs little in the distance, yet a writer who typed
    // one word most often meant one word: splits come after every whole word.
    const auto splits = [&typed](const QString &s) {
        return s.contains(u' ') || (s.contains(u'-') && !typed.contains(u'-'));
    };
    // Among equals, one that keeps the first letter: it is the one seldom mistyped.
    const auto newStart = [&typed](const QString &s) {
        return typed.isEmpty() || s.isEmpty() || s.front().toLower() != typed.front().toLower();
    };
    struct Ranked
    {
        bool split;
        double distance;
        bool newStart;
        QString text;
    };
    std::vector<Ranked> ranked;
    for (const QString &s : suggestions)
        ranked.push_back({ splits(s), distance(typed, s), newStart(s), s });
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked &x, const Ranked &y) {
        if (x.split != y.split)
            return y.split;
        if (x.distance != y.distance)
            return x.distance < y.distance;
        return !x.newStart && y.newStart;
    });
    QStringList out;
    for (const Ranked &r : ranked)
        out << r.text;
    return out;
}

} // namespace Ranking
