/*
 * Holds the fixed tables that tie keys of a language file to targets on the program's windows.
 * Read by position, a row gives a file section and key, a top-level window's object name, an
 * object name inside that window (empty for the window itself), the property to set, a list index
 * and a default text. The window and object names follow how apply() and missingTargets() find
 * targets: first a top-level widget by object name, then a child of it by object name. keys()
 * holds the main reads, and addedKeys() holds a second list with the same columns. Both tables are
 * built once and shared by reference.
 */
#include "language.h"

namespace Language {

namespace {

// Short names for the properties keep each row on one line. Property::Message has no short name,
// so no row in these tables hands its text to the catalogue.
constexpr Property Window = Property::WindowTitle;
// Text goes through put()'s Text case. Labels are switched to plain text. Actions, buttons and
// labels with a buddy get any '&' escaped, so it does not mark an accelerator.
constexpr Property Text = Property::Text;
// Title sets the "title" property on whatever object the row names, with '&' escaped.
constexpr Property Title = Property::Title;
// A Tab row names a tab page. put() climbs from that page to the nearest QTabWidget ancestor and
// renames the page's tab there. A page with no such ancestor is left unchanged. The spaces around
// a default such as " Редактор " stay in the tab's text.
constexpr Property Tab = Property::TabText;
// Suppose a Hint text reaches an action. If it is empty, the action's tool buttons show no tool
// tip and the caption stays. If it is not empty, the hint also becomes the caption, with '&'
// escaped. Any other object only gets its toolTip set.
constexpr Property Hint = Property::ToolTip;
// Item rows are the only rows with an index other than 0. put() renames that combo box entry only
// when the index is below the combo's count; otherwise missingTargets() reports the row.
constexpr Property Item = Property::ItemText;

} // namespace

// The reads of a language file, in their order. A key that serves several
// targets is read once for each. A default that equals the target's built-in
// text brings that text back when a file lacks the key.
const std::vector<Key> &keys()
{
    // The table is built on the first call and kept until exit, and its rows give the order of the
    // reads. A row with an empty object name sets its window's title. Every other row is found by
    // findIn() beneath its window, which skips dialogs the window owns. Worked through: the row
    // DFormat/Item2 finds the top-level widget named TFormatF, then sComboBox1 inside it. It sets
    // entry 2 only if the combo holds three or more entries. General/Cut sits on three rows (cut1,
    // cut2, mcut1), so one text in the file reaches all three objects.
    static const std::vector<Key> table = {
        { "Autor", "Name", "TOptionsF", "LabelAutor", Text, 0, "n/a" },
        { "Autor", "Email", "TOptionsF", "LabelEmail", Text, 0, "n/a" },

        { "Options", "Account", "TOptionsF", "GroupBox1", Title, 0, "Персональня страница" },
        { "Options", "Other", "TOptionsF", "GroupBox2", Title, 0, "Другое" },
        { "Options", "Language", "TOptionsF", "GroupBox3", Title, 0, "Язык" },
        { "Options", "Window", "TOptionsF", "", Window, 0, "Настройки" },
        { "Options", "Login", "TOptionsF", "Label1", Text, 0, "Логин:" },
        { "Options", "Password", "TOptionsF", "Label2", Text, 0, "Пароль:" },
        { "Options", "LoadImages", "TOptionsF", "CheckBox1", Text, 0, "Загружать изображения" },
        { "Options", "RefreshBrowser", "TOptionsF", "CheckBox2", Text, 0, "Обновлять браузер при запуске" },
        { "Options", "Author", "TOptionsF", "LabelAutor2", Text, 0, "Автор:" },
        { "Options", "E-mail", "TOptionsF", "LabelEmail2", Text, 0, "E-mail:" },
        { "Options", "Cancel", "TOptionsF", "Button1", Text, 0, "Отмена" },
        { "Options", "OK", "TOptionsF", "Button2", Text, 0, "OK" },

        { "General", "File", "TForm1", "file1", Title, 0, "" },
        { "General", "New", "TForm1", "new1", Text, 0, "" },
        { "General", "Nick", "TForm1", "Nick1", Text, 0, "" },
        { "General", "Open", "TForm1", "open1", Text, 0, "" },
        { "General", "Save", "TForm1", "save1", Text, 0, "" },
        { "General", "SaveAs", "TForm1", "saveas1", Text, 0, "" },
        { "General", "Convert", "TForm1", "Convert1", Text, 0, "" },
        { "General", "Close", "TForm1", "close1", Text, 0, "" },
        { "General", "Edit", "TForm1", "edit1", Title, 0, "" },
        { "General", "Undo", "TForm1", "undo1", Text, 0, "" },
        { "General", "Cut", "TForm1", "cut1", Text, 0, "" },
        { "General", "Copy", "TForm1", "copy1", Text, 0, "" },
        { "General", "Paste", "TForm1", "paste1", Text, 0, "" },
        { "General", "Delete", "TForm1", "delete1", Text, 0, "" },
        { "General", "Find", "TForm1", "find1", Text, 0, "" },
        { "General", "FindNext", "TForm1", "findnext1", Text, 0, "" },
        { "General", "Replace", "TForm1", "replace1", Text, 0, "" },
        { "General", "CopyAll", "TForm1", "CopyAll1", Text, 0, "" },
        { "General", "Clear", "TForm1", "clear1", Text, 0, "" },
        { "General", "SelectAll", "TForm1", "selectall1", Text, 0, "" },
        { "General", "Refresh", "TForm1", "refresh1", Text, 0, "" },
        { "General", "Insert", "TForm1", "insert1", Title, 0, "" },
        { "General", "Link", "TForm1", "Link1", Text, 0, "" },
        { "General", "LinkUser", "TForm1", "LinkUser1", Text, 0, "" },
        { "General", "LinkPath", "TForm1", "LinkPath1", Text, 0, "" },
        { "General", "LinkFile", "TForm1", "LinkFile1", Text, 0, "" },
        { "General", "LinkText", "TForm1", "Linktext1", Text, 0, "" },
        { "General", "Image", "TForm1", "Image1", Text, 0, "" },
        { "General", "ImageSize", "TForm1", "ImageSize1", Text, 0, "" },
        { "General", "ImageLink", "TForm1", "Imagelink1", Text, 0, "" },
        { "General", "RunLine", "TForm1", "runline1", Text, 0, "" },
        { "General", "BR", "TForm1", "br1", Text, 0, "" },
        { "General", "HR", "TForm1", "hr1", Text, 0, "" },
        { "General", "Color", "TForm1", "color1", Text, 0, "" },
        { "General", "Format", "TForm1", "Format1", Title, 0, "" },
        { "General", "Left", "TForm1", "left1", Text, 0, "" },
        { "General", "Center", "TForm1", "center1", Text, 0, "" },
        { "General", "Right", "TForm1", "right1", Text, 0, "" },
        { "General", "Justify", "TForm1", "justify1", Text, 0, "" },
        { "General", "FormatLine", "TForm1", "FormatLine1", Text, 0, "" },
        { "General", "Bold", "TForm1", "bold1", Text, 0, "" },
        { "General", "Itallic", "TForm1", "itallic1", Text, 0, "" },
        { "General", "Underline", "TForm1", "underline1", Text, 0, "" },
        { "General", "Strikeout", "TForm1", "strikeout1", Text, 0, "" },
        { "General", "Normal", "TForm1", "normal1", Text, 0, "" },
        { "General", "Light", "TForm1", "light1", Text, 0, "" },
        { "General", "Polybold", "TForm1", "polybold1", Text, 0, "" },
        { "General", "LineOnText", "TForm1", "lineontext1", Text, 0, "" },
        { "General", "Blink", "TForm1", "blink1", Text, 0, "" },
        { "General", "UndoFormat", "TForm1", "undoformat1", Text, 0, "" },
        { "General", "Cut", "TForm1", "cut2", Text, 0, "" },
        { "General", "Copy", "TForm1", "copy2", Text, 0, "" },
        { "General", "Paste", "TForm1", "paste2", Text, 0, "" },
        { "General", "Delete", "TForm1", "delete2", Text, 0, "" },
        { "General", "Find", "TForm1", "find2", Text, 0, "" },
        { "General", "Link", "TForm1", "link2", Text, 0, "" },
        { "General", "RunLine", "TForm1", "runline2", Text, 0, "" },
        { "General", "Undo", "TForm1", "undo2", Text, 0, "" },
        { "General", "Paste", "TForm1", "paste3", Text, 0, "" },
        { "General", "AddLink", "TForm1", "addlink1", Text, 0, "" },
        { "General", "AddImage", "TForm1", "addimage1", Text, 0, "" },
        { "General", "BR", "TForm1", "br2", Text, 0, "" },
        { "General", "SelectAll", "TForm1", "selectall2", Text, 0, "" },
        { "General", "Refresh", "TForm1", "refresh2", Text, 0, "" },
        { "General", "Cut", "TForm1", "mcut1", Text, 0, "" },
        { "General", "Copy", "TForm1", "mcopy1", Text, 0, "" },
        { "General", "Paste", "TForm1", "mpaste1", Text, 0, "" },
        { "General", "Delete", "TForm1", "mdelete1", Text, 0, "" },
        { "General", "BR", "TForm1", "mbr1", Text, 0, "" },
        { "General", "SelectAll", "TForm1", "mselectall1", Text, 0, "" },
        { "General", "Undo", "TForm1", "mundo1", Text, 0, "" },

        { "Tab", "Editor", "TForm1", "TabSheet2", Tab, 0, " Редактор " },
        { "Tab", "Browser", "TForm1", "TabSheet3", Tab, 0, " Браузер " },
        { "Tab", "Message", "TForm1", "TabSheet4", Tab, 0, "Сообщение" },

        { "Browser", "Back", "TForm1", "ToolButton19", Hint, 0, "" },
        { "Browser", "Forward", "TForm1", "ToolButton21", Hint, 0, "" },
        { "Browser", "Refresh", "TForm1", "ToolButton4", Hint, 0, "" },
        { "Browser", "Stop", "TForm1", "ToolButton5", Hint, 0, "" },
        { "Browser", "Home", "TForm1", "ToolButton6", Hint, 0, "" },
        { "Browser", "Go", "TForm1", "ToolButton1", Hint, 0, "" },

        { "General", "WordWrap", "TForm1", "WordWrap1", Text, 0, "" },
        { "General", "ReadOnly", "TForm1", "readonly1", Text, 0, "" },
        { "General", "Browser", "TForm1", "browser1", Text, 0, "" },
        { "General", "VisStBar", "TForm1", "visstbar1", Text, 0, "" },
        { "General", "Options", "TForm1", "options1", Text, 0, "Настройки..." },
        { "General", "Help", "TForm1", "help1", Title, 0, "" },
        { "General", "HomePage", "TForm1", "homepage1", Text, 0, "" },
        { "General", "PersonalPage", "TForm1", "personalpage1", Text, 0, "" },
        { "General", "About", "TForm1", "about1", Text, 0, "О программе..." },
        { "General", "Settings", "TForm1", "settings1", Title, 0, "Установки" },
        { "General", "Font", "TForm1", "font1", Text, 0, "Шрифт..." },

        { "DAbout", "Window", "TAboutF", "", Window, 0, "О программе" },
        { "DAbout", "Site", "TAboutF", "Label10", Text, 0, "Официальный сайт компании" },
        { "DAbout", "Home", "TAboutF", "Label11", Text, 0, "Новые версии и дополнения" },
        { "DAbout", "SendError", "TAboutF", "Button2", Text, 0, "Сообщить об ошибке" },
        { "DAbout", "Close", "TAboutF", "Button1", Text, 0, "Закрыть" },

        { "DFinish", "Window", "TFinishF", "", Window, 0, "Преобразование" },
        { "DFinish", "Text", "TFinishF", "Label1", Text, 0, "Готовый текст:" },
        { "DFinish", "Help", "TFinishF", "Label2", Text, 0, "Нажмите \"OK\" для копирования текста" },

        { "DFormat", "Window", "TFormatF", "", Window, 0, "Формат строки..." },
        { "DFormat", "Text", "TFormatF", "sLabel1", Text, 0, "Текст:" },
        { "DFormat", "Align", "TFormatF", "sLabel2", Text, 0, "Выравнивание:" },
        { "DFormat", "ColorBg", "TFormatF", "sColorSelect1", Text, 0, "Цвет фона" },
        { "DFormat", "ColorText", "TFormatF", "sColorSelect2", Text, 0, "Цвет текста" },
        { "DFormat", "Item0", "TFormatF", "sComboBox1", Item, 0, "По левому краю" },
        { "DFormat", "Item1", "TFormatF", "sComboBox1", Item, 1, "По центру" },
        { "DFormat", "Item2", "TFormatF", "sComboBox1", Item, 2, "По правому краю" },
        { "DFormat", "Item3", "TFormatF", "sComboBox1", Item, 3, "По ширине" },

        { "DImage", "Window", "TImageF", "", Window, 0, "Рисунок" },
        { "DImage", "Window2", "TImageLinkF", "", Window, 0, "Рисунок-ссылка" },
        { "DImage", "Window", "TImageWidthF", "", Window, 0, "Рисунок" },
        { "DImage", "ID", "TImageF", "Label1", Text, 0, "ID картинки:" },
        { "DImage", "Format", "TImageF", "Label4", Text, 0, "Формат рисунка:" },
        { "DImage", "Caption", "TImageF", "Label7", Text, 0, "Название:" },
        { "DImage", "OrigSize", "TImageF", "CheckBox2", Text, 0, "Оригинальный размер" },
        { "DImage", "Preview", "TImageF", "sGroupBox1", Title, 0, "Просмотр" },
        { "DImage", "UsePreview", "TImageF", "CheckBox1", Text, 0, "Использовать просмотр" },
        { "DImage", "Link", "TImageLinkF", "Label2", Text, 0, "Ссылка:" },
        { "DImage", "Width", "TImageWidthF", "Label2", Text, 0, "Ширина:" },

        { "DLink", "Window", "TLinkF", "", Window, 0, "Ссылка" },
        { "DLink", "Text", "TLinkF", "Label1", Text, 0, "Текст ссылки:" },
        { "DLink", "Adress", "TLinkF", "Label2", Text, 0, "Адрес:" },
        { "DLink", "Preview", "TLinkF", "Label3", Text, 0, "Просмотр:" },

        { "DNick", "Window", "TNickF", "", Window, 0, "Создание ника" },
        { "DNick", "Add", "TNickF", "Button5", Text, 0, "Добавить" },
        { "DNick", "Delete", "TNickF", "Button4", Text, 0, "Удалить" },
        { "DNick", "Up", "TNickF", "Button3", Text, 0, "Вверх" },
        { "DNick", "Down", "TNickF", "Button6", Text, 0, "Вниз" },
        { "DNick", "CText", "TNickF", "ColorText", Text, 0, "" },
        { "DNick", "CBg", "TNickF", "ColorBg", Text, 0, "" },
        { "DNick", "CBrowser", "TNickF", "ColorWB", Text, 0, "" },
        { "DNick", "Preview", "TNickF", "Label1", Text, 0, "" },
        { "DNick", "Tags", "TNickF", "Label2", Text, 0, "" },
        { "DNick", "Copy", "TNickF", "Button2", Text, 0, "" },
        { "DNick", "Close", "TNickF", "Button1", Text, 0, "" },

        { "DRunLine", "Window", "TRunLineF", "", Window, 0, "Бегущая строка" },
        { "DRunLine", "Text", "TRunLineF", "Label6", Text, 0, "" },
        { "DRunLine", "Type", "TRunLineF", "Label1", Text, 0, "" },
        { "DRunLine", "CText", "TRunLineF", "Label2", Text, 0, "" },
        { "DRunLine", "CBg", "TRunLineF", "Label3", Text, 0, "" },
        { "DRunLine", "Position", "TRunLineF", "Label4", Text, 0, "" },
        { "DRunLine", "Lenght", "TRunLineF", "Label5", Text, 0, "" },

        { "Common", "Help", "TFormatF", "sWebLabel1", Text, 0, "Помощь" },
        { "Common", "Help", "TImageF", "sWebLabel1", Text, 0, "Помощь" },
        { "Common", "Help", "TImageLinkF", "sWebLabel1", Text, 0, "Помощь" },
        { "Common", "Help", "TImageWidthF", "sWebLabel1", Text, 0, "Помощь" },
        { "Common", "Help", "TLinkF", "sWebLabel1", Text, 0, "Помощь" },
        { "Common", "Help", "TNickF", "sWebLabel1", Text, 0, "Помощь" },
        { "Common", "Help", "TRunLineF", "sWebLabel1", Text, 0, "Помощь" },
        { "Common", "OK", "TFinishF", "Button1", Text, 0, "OK" },
        { "Common", "OK", "TFormatF", "sButton2", Text, 0, "OK" },
        { "Common", "Cancel", "TFormatF", "sButton1", Text, 0, "Отмена" },
        { "Common", "OK", "TImageF", "Button1", Text, 0, "OK" },
        { "Common", "Text", "TImageF", "Button2", Text, 0, "Отмена" },
        { "Common", "OK", "TImageLinkF", "Button1", Text, 0, "OK" },
        { "Common", "Text", "TImageLinkF", "Button2", Text, 0, "Отмена" },
        { "Common", "OK", "TImageWidthF", "Button1", Text, 0, "OK" },
        { "Common", "Text", "TImageWidthF", "Button2", Text, 0, "Отмена" },
        { "Common", "OK", "TLinkF", "Button1", Text, 0, "OK" },
        { "Common", "Text", "TLinkF", "Button2", Text, 0, "Отмена" },
        { "Common", "OK", "TRunLineF", "Button1", Text, 0, "OK" },
        { "Common", "Text", "TRunLineF", "Button2", Text, 0, "Отмена" },
    };
    // Every caller gets a reference to the same static table, valid for the rest of the run.
    // Nothing here changes it after it is built.
    return table;
}

// This table has the same columns as keys(). It covers spelling commands and a preview item on
// TForm1, and the TSpellingF window with its labels and buttons. The AddToDictionary key serves
// two targets, AddWord1 on TForm1 and ButtonAdd on TSpellingF, so one text in the file sets both.
// apply() passes over rows whose window or object does not exist when it runs, and
// missingTargets() lists them.
const std::vector<Key> &addedKeys()
{
    // Like keys(), the table is a function-local static. C++ initialises it once, on the first
    // call, even when threads race to reach it.
    static const std::vector<Key> table = {
        { "General", "Spelling", "TForm1", "Spelling1", Text, 0, "Правописание..." },
        { "General", "CheckSpelling", "TForm1", "CheckSpelling1", Text, 0, "Проверять правописание" },
        { "General", "AddToDictionary", "TForm1", "AddWord1", Text, 0, "Добавить в словарь" },
        { "General", "SpellingWindow", "TSpellingF", "", Window, 0, "Правописание" },
        { "General", "NotInDictionary", "TSpellingF", "Label1", Text, 0, "Нет в словаре:" },
        { "General", "Suggestions", "TSpellingF", "Label2", Text, 0, "Варианты:" },
        { "General", "SpellReplace", "TSpellingF", "ButtonReplace", Text, 0, "Заменить" },
        { "General", "SpellSkip", "TSpellingF", "ButtonSkip", Text, 0, "Пропустить" },
        { "General", "SpellSkipAll", "TSpellingF", "ButtonSkipAll", Text, 0, "Пропустить все" },
        { "General", "AddToDictionary", "TSpellingF", "ButtonAdd", Text, 0, "Добавить в словарь" },
        { "General", "SpellClose", "TSpellingF", "ButtonClose", Text, 0, "Закрыть" },
        { "General", "Preview", "TForm1", "Preview1", Text, 0, "Просмотр страницы" },
    };
    // The reference stays valid for the rest of the run, as with keys().
    return table;
}

} // namespace Language
