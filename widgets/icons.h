#pragma once

#include <QIcon>
#include <QString>

#include <vector>

class QPalette;
class QWidget;

namespace Icons {

// One picture of a window: the objectName of an action or tab page, and the
// freedesktop name of the icon it shows. Each window keeps its own table.
struct Entry
{
    const char *object;
    const char *name;
};

// The bundled theme that stands in for names the desktop's theme lacks: its dark
// variant under a dark palette. Call before the first icon is made.
void setUpFallback(const QPalette &palette);
QString fallbackTheme(const QPalette &palette);

// Sets the icon of every action and tab page under owner that the table names.
void apply(QWidget *owner, const std::vector<Entry> &table);

// The program's own icon, in the sizes the package installs.
QIcon application();

} // namespace Icons
