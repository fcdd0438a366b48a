/*
 * Finds a tag word in All regardless of case; for "left" or "right" the Alignment entry wins over
 * the earlier RunningDirection one.
 */
#include "tagwords.h"

namespace TagWords {

const Word *find(QStringView word)
{
    const Word *found = nullptr;
    for (const Word &w : All) {
        if (word.compare(QStringView(w.text), Qt::CaseInsensitive) != 0)
            continue;
        if (headsATag(w.role))
            return &w;
        if (!found)
            found = &w;
    }
    return found;
}

} // namespace TagWords
