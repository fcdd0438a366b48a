#include "settings.h"

#include "profile.h"

namespace {
const QString Position = QStringLiteral("Position");
const QString Section = QStringLiteral("Settings");
} // namespace

namespace Settings {

Values read(const Profile::Document &ini)
{
    const Values d;
    Values v;
    v.left = ini.readInteger(Position, QStringLiteral("Left"), d.left);
    v.width = ini.readInteger(Position, QStringLiteral("Width"), d.width);
    v.top = ini.readInteger(Position, QStringLiteral("Top"), d.top);
    v.height = ini.readInteger(Position, QStringLiteral("Height"), d.height);
    v.readOnly = ini.readBool(Section, QStringLiteral("Read_Only"), d.readOnly);
    v.statusBar = ini.readBool(Section, QStringLiteral("StatusBar"), d.statusBar);
    v.wordWrap = ini.readBool(Section, QStringLiteral("WordWrap"), d.wordWrap);
    v.browser = ini.readBool(Section, QStringLiteral("Browser"), d.browser);
    v.font = ini.readString(Section, QStringLiteral("Font"), d.font);
    v.size = ini.readInteger(Section, QStringLiteral("Size"), d.size);
    return v;
}

bool write(Profile::File &ini, const Values &v)
{
    return ini.writeInteger(Position, QStringLiteral("Left"), v.left)
            && ini.writeInteger(Position, QStringLiteral("Width"), v.width)
            && ini.writeInteger(Position, QStringLiteral("Top"), v.top)
            && ini.writeInteger(Position, QStringLiteral("Height"), v.height)
            && ini.writeBool(Section, QStringLiteral("Read_Only"), v.readOnly)
            && ini.writeBool(Section, QStringLiteral("StatusBar"), v.statusBar)
            && ini.writeBool(Section, QStringLiteral("WordWrap"), v.wordWrap)
            && ini.writeBool(Section, QStringLiteral("Browser"), v.browser)
            && ini.writeString(Section, QStringLiteral("Font"), v.font)
            && ini.writeInteger(Section, QStringLiteral("Size"), v.size);
}

QString writeError(const QString &path)
{
    return QStringLiteral("Unable to write to %1").arg(path);
}

} // namespace Settings
