#pragma once

#include <QString>
#include <QStringList>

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

// A question answered by one of `choices`, each a button, the first the
// default; Esc and the close box answer `escape`. Returns the index chosen.
int choose(QWidget *parent, Icon icon, const QString &caption, const QString &text,
           const QStringList &choices, int escape);

using Chooser = std::function<int(const QString &text, const QStringList &choices)>;
// Tests answer the questions here; an empty one brings back the real boxes.
void setChooser(Chooser chooser);

} // namespace Messages
