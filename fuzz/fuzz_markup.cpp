// The run scanner and the colouring rules on any line: the runs cover the
// line exactly, alternate between delimiters and words, and each run has the
// kind and colour its characters call for. The runs of a part of the line,
// as painting a few rows of a long line asks for them, are exactly the runs
// of the whole line that reach into that part.
#include "fuzzinput.h"
#include "highlight.h"
#include "markup.h"
#include "tags.h"

#include <QSet>

namespace {

bool isKeywordByList(QStringView word)
{
    QString lowered;
    for (QChar c : word)
        lowered += c >= u'A' && c <= u'Z' ? QChar(c.unicode() + 32) : c;
    for (const QString &k : Tags::KeywordList())
        if (k == lowered)
            return true;
    return false;
}

void checkPart(QStringView line, const QList<Markup::Run> &whole, qsizetype from, qsizetype to)
{
    const QList<Markup::Run> part = Markup::runs(line, from, to);
    from = qBound(qsizetype(0), from, line.size());
    to = qBound(from, to, line.size());
    QList<Markup::Run> expected;
    for (const Markup::Run &run : whole)
        if (from < to && run.start < to && run.start + run.length > from)
            expected << run;
    FUZZ_CHECK(part == expected);
    const auto formats = Highlight::formats(line, from, to);
    FUZZ_CHECK(formats.size() == part.size());
    for (qsizetype i = 0; i < formats.size(); ++i)
        FUZZ_CHECK(formats[i].start == part[i].start && formats[i].length == part[i].length);
}

void checkLine(QStringView line, quint16 a, quint16 b)
{
    using Markup::RunKind;
    const QList<Markup::Run> runs = Markup::runs(line);
    qsizetype pos = 0;
    bool lastWasDelims = false;
    for (qsizetype i = 0; i < runs.size(); ++i) {
        const Markup::Run &run = runs[i];
        FUZZ_CHECK(run.start == pos);
        FUZZ_CHECK(run.length > 0);
        FUZZ_CHECK(run.start + run.length <= line.size());
        const QStringView text = line.mid(run.start, run.length);
        const bool delims = run.kind == RunKind::Delimiters;
        FUZZ_CHECK(i == 0 || delims != lastWasDelims);
        for (QChar c : text)
            FUZZ_CHECK(Markup::IsDelimiter(c) == delims);
        if (!delims) {
            const bool keyword = isKeywordByList(text);
            bool digits = true;
            for (QChar c : text)
                digits = digits && c >= u'0' && c <= u'9';
            const RunKind expected = keyword ? RunKind::Keyword
                    : digits                 ? RunKind::Number
                                             : RunKind::Word;
            FUZZ_CHECK(run.kind == expected);
        }
        lastWasDelims = delims;
        pos += run.length;
    }
    FUZZ_CHECK(pos == line.size());

    const auto formats = Highlight::formats(line);
    FUZZ_CHECK(formats.size() == runs.size());
    for (qsizetype i = 0; i < formats.size(); ++i) {
        const auto &f = formats[i];
        FUZZ_CHECK(f.start == runs[i].start && f.length == runs[i].length);
        const QColor color = f.format.foreground().color();
        switch (runs[i].kind) {
        case RunKind::Delimiters: FUZZ_CHECK(color == Highlight::delimiterColor()); break;
        case RunKind::Keyword: FUZZ_CHECK(color == Highlight::keywordColor()); break;
        case RunKind::Number: FUZZ_CHECK(color == Highlight::numberColor()); break;
        case RunKind::Word: FUZZ_CHECK(color == Highlight::wordColor()); break;
        }
        FUZZ_CHECK((f.format.underlineStyle() == QTextCharFormat::DotLine)
                   == (runs[i].kind == RunKind::Keyword));
    }

    // Parts anywhere in the line, also empty ones and ones past its end.
    const qsizetype n = line.size();
    checkPart(line, runs, a % (n + 2), a % (n + 2) + b % (n + 2));
    checkPart(line, runs, b % (n + 1), a % (n + 1));
    checkPart(line, runs, n - a % (n + 1), n);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput in(data, size);
    // Where the parts lie comes from the last bytes, so the line itself stays intact.
    const quint16 a = size >= 2 ? quint16(data[size - 1] | data[size - 2] << 8) : 0;
    const quint16 b = size >= 4 ? quint16(data[size - 3] | data[size - 4] << 8) : 0;
    // As a page line in code page 1251, and as raw UTF-16 to reach every character.
    checkLine(Cp1251::decode(in.bytes()), a, b);
    const QString wide(reinterpret_cast<const QChar *>(data), qsizetype(size / 2));
    checkLine(wide, a, b);
    return 0;
}
