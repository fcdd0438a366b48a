#pragma once

#include "grammar.h"

#include <QString>

// What the member reads about a problem of the markup, in the interface language.
QString problemText(const Grammar::Finding &finding);
