#pragma once

#include "Memo.h"
#include "TagDialog.h"

// A tag dialog's target in tests: the replace-selection operation of a bare page editor.
inline ReplaceSelection into(TMemo *page)
{
    return [page](const QString &text) { page->replaceSelection(text); };
}
