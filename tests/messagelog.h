#pragma once

#include "messages.h"

#include <QStringList>

namespace TestEnv {

// Message boxes are not shown: their texts land in `texts`, which starts empty.
inline void recordMessages(QStringList &texts)
{
    texts.clear();
    Messages::setHandler(
            [&texts](Messages::Icon, const QString &, const QString &text) { texts << text; });
}

} // namespace TestEnv
