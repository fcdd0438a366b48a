#pragma once

#include <QString>

#include <optional>

class QWidget;

// The standard input box: caption, prompt, one empty field of at most 255
// characters, "OK" and "Cancel". Nothing on Cancel.
std::optional<QString> inputBox(QWidget *parent, const QString &caption, const QString &prompt);
