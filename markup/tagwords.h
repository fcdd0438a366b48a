#pragma once

#include <QStringView>

#include <array>

// The site's tag words, listed once: the grammar reads them, the highlighter
// colours them, the tag list offers them.
namespace TagWords {

// What a word is in a tag.
enum class Role {
    LineBreak, // ^br^
    Rule, // ^hr^
    Alignment, // ^left^ ^center^ ^right^ ^justify^
    FontStyle, // ^bold^ ... ^n^
    UserLink, // ^u:login^
    RubricLink, // ^rID^
    FileLink, // ^fID^
    ArticleLink, // ^textID^
    Link, // ^url^address^text^
    RunningLine, // ^run:type:background:direction:duration:colour^text^
    RunningType, // the running line's type: scroll, slide, alternate
    RunningDirection, // the running line's direction: left, right
    Picture, // ^jpgID^title^
    OriginalPicture, // ^jpgoID^title^, shown at its own size
};

struct Word
{
    const char16_t *text; // lower case
    Role role;
};

// Each word once for each role it has, in the order the highlighter has
// always listed them ("left" and "right" stand twice).
// clang-format off
inline constexpr std::array<Word, 37> All = { {
        { u"br", Role::LineBreak },
        { u"u", Role::UserLink },
        { u"r", Role::RubricLink },
        { u"f", Role::FileLink },
        { u"url", Role::Link },
        { u"run", Role::RunningLine },
        { u"scroll", Role::RunningType },
        { u"slide", Role::RunningType },
        { u"alternate", Role::RunningType },
        { u"left", Role::RunningDirection },
        { u"right", Role::RunningDirection },
        { u"jpg", Role::Picture },
        { u"jpeg", Role::Picture },
        { u"gif", Role::Picture },
        { u"png", Role::Picture },
        { u"jpgo", Role::OriginalPicture },
        { u"jpego", Role::OriginalPicture },
        { u"gifo", Role::OriginalPicture },
        { u"pngo", Role::OriginalPicture },
        { u"hr", Role::Rule },
        { u"left", Role::Alignment },
        { u"right", Role::Alignment },
        { u"center", Role::Alignment },
        { u"justify", Role::Alignment },
        { u"n", Role::FontStyle },
        { u"bold", Role::FontStyle },
        { u"italic", Role::FontStyle },
        { u"underline", Role::FontStyle },
        { u"serif", Role::FontStyle },
        { u"arial", Role::FontStyle },
        { u"text", Role::ArticleLink },
        { u"bolder", Role::FontStyle },
        { u"lighter", Role::FontStyle },
        { u"normal", Role::FontStyle },
        { u"line-throught", Role::FontStyle },
        { u"blink", Role::FontStyle },
        { u"overline", Role::FontStyle },
} };
// clang-format on

// Whether a word of this role begins a tag of its own rather than standing
// among a running line's values.
constexpr bool headsATag(Role role)
{
    return role != Role::RunningType && role != Role::RunningDirection;
}

// The word in any case, as it heads a tag where it does, else in its first
// role; null for a word the site does not know.
const Word *find(QStringView word);

} // namespace TagWords
