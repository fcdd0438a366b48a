// A language file of any content: every target gets exactly one text, in the
// order of the reads, none longer than the reader's limit, and each target that
// shares another's text gets that text.
#include "encoding.h"
#include "fuzzinput.h"
#include "language.h"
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
    const QList<Language::Assignment> texts = Language::texts(Profile::Document(content));
    size_t next = 0;
    QList<QString> given;
    for (const Language::Assignment &a : texts) {
        FUZZ_CHECK(a.text.size() <= Profile::MaxValueLength);
        if (next < keys.size() && sameTarget(a, keys[next])) {
            ++next;
        } else {
            // A copy: the text is one already given to another target.
            FUZZ_CHECK(given.contains(a.text));
        }
        given << a.text;
    }
    FUZZ_CHECK(next == keys.size());
    FUZZ_CHECK(texts.size() == qsizetype(keys.size()) + 24);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput in(data, size);
    // As the program reads a file: code page 1251, or UTF-8 after its mark.
    check(Encoding::decode(in.bytes()).text);
    return 0;
}
