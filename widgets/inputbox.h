#pragma once

#include <QString>

#include <optional>

class QWidget;

// The standard input box: caption, prompt, one empty field of at most 255
// characters, OK and Cancel in the interface language. Nothing on Cancel.
// The width an input box needs for its whole title.
int titleWidth(const QString &caption);

std::optional<QString> inputBox(QWidget *parent, const QString &caption, const QString &prompt);
