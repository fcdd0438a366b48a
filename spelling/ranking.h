#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// Puts the likeliest of a dictionary's suggestions first. Hunspell orders
// them by its own rules; a writer most often slips on an unstressed vowel,
// a doubled letter, two letters swapped or a capital, so those cost less.
namespace Ranking {

// A weighted edit distance from what was typed to a suggestion.
double distance(QStringView typed, QStringView suggestion);

// The suggestions by distance, those that split the word into two after the
// whole words; the dictionary's order kept among equals.
QStringList byLikeness(const QString &typed, const QStringList &suggestions);

} // namespace Ranking
