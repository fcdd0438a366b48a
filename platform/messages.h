#pragma once

#include <QString>

#include <functional>

class QWidget;

// Every message box of the program goes through here, so tests can read them
// instead of answering a modal box.
namespace Messages {

enum class Icon { Information, Warning, Critical, Plain };

using Handler = std::function<void(Icon icon, const QString &caption, const QString &text)>;

void show(QWidget *parent, Icon icon, const QString &caption, const QString &text);
void error(QWidget *parent, const QString &text);

// An empty handler brings back the real message boxes.
void setHandler(Handler handler);

} // namespace Messages
