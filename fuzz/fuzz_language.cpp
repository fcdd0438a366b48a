// A language file of any content: every target gets exactly one text, in the
// order of the reads, none longer than the reader's limit, and each target that
// shares another's text gets that text; the additions' captions and the texts
// shown from code follow, each in its table's order.
#include "catalogue.h"
#include "encoding.h"
#include "fuzzinput.h"
#include "languagefile.h"
#include "profile.h"

namespace {

bool sameTarget(const Language::Assignment &a, const Language::Key &k)
{
    return a.window == QLatin1String(k.window) && a.object == QLatin1String(k.object)
            && a.property == k.property && a.index == k.index;
}

void check(const QString &content)
{
    const std::vector<Language::Key> &keys = Language::keys();
    const std::vector<Language::Key> &added = Language::addedKeys();
    const std::vector<Catalogue::Entry> &catalogue = Catalogue::entries();
    const QList<Language::Assignment> texts = Language::texts(Profile::Document(content));
    // The forms' texts with the copies among them, then the additions' captions,
    // then the texts shown from code, each in its table's order.
    const qsizetype formTexts = texts.size() - qsizetype(added.size() + catalogue.size());
    FUZZ_CHECK(formTexts == qsizetype(keys.size()) + 24);
    size_t next = 0;
    QList<QString> given;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const Language::Assignment &a = texts[i];
        FUZZ_CHECK(a.text.size() <= Profile::MaxValueLength);
        if (i >= formTexts) {
            const qsizetype j = i - formTexts;
            if (j < qsizetype(added.size())) {
                FUZZ_CHECK(sameTarget(a, added[size_t(j)]));
            } else {
                const Catalogue::Entry &e = catalogue[size_t(j) - added.size()];
                FUZZ_CHECK(a.window.isEmpty() && a.object == QLatin1String(e.key));
            }
        } else if (next < keys.size() && sameTarget(a, keys[next])) {
            ++next;
        } else {
            // A copy: the text is one already given to another target.
            FUZZ_CHECK(given.contains(a.text));
        }
        given << a.text;
    }
    FUZZ_CHECK(next == keys.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput in(data, size);
    // As the program reads a file: code page 1251, or UTF-8 after its mark.
    check(Encoding::decode(in.bytes()).text);
    return 0;
}
