#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The nick string and its preview page. A part's colours are stored as typed
// into the string: a six-digit code or one of the words "Black" and "White".
namespace Nick {

struct Part
{
    QString text;
    QString textColor;
    QString backgroundColor;
};

// text:textColour:backgroundColour; with nothing escaped.
QString segment(const Part &part);
QString nickString(const QList<Part> &parts);

// The parts' texts run together.
QString previewText(const QList<Part> &parts);

// Characters, not UTF-16 units: a character outside the basic plane counts once.
int length(const QString &nick);

// <span style=" color:X;background-color:Y;">text</span>, the text unescaped.
QString span(const Part &part);

// "<body>", or with bgcolor="code" once a browser background is chosen.
QString bodyLine(const QString &browserBackground);

// The eight lines of the preview page; an empty background means none chosen.
QStringList previewDocument(const QList<Part> &parts, const QString &browserBackground);

// Each line ended by CR LF, in code page 1251.
QByteArray previewBytes(const QStringList &lines);

// The address that shows the page as an HTML page in code page 1251: the
// engine shows a local file by its name, and one ending in ".tmp" as plain text.
// The page carries a content security policy that lets it fetch nothing.
QString previewAddress(const QByteArray &page);

// Inline style, and nothing else.
QString contentSecurityPolicy();

} // namespace Nick
