#pragma once

#include <memory>

class TAboutF;
class TFinishF;
class TForm1;
class TFormatF;
class TImageF;
class TImageLinkF;
class TImageWidthF;
class TLinkF;
class TNickF;
class TOptionsF;
class TRunLineF;
class TSplashF;

// Every form of the program, each created once and kept to the end. They are
// declared in the order of creation, so they are destroyed the last created
// first: the options dialog writes the options store, and the main window,
// gone last, writes the settings file.
class Forms
{
public:
    // The splash screen, when given, shows how far the creation has got.
    explicit Forms(TSplashF *splash = nullptr);
    ~Forms();
    Forms(const Forms &) = delete;
    Forms &operator=(const Forms &) = delete;

    std::unique_ptr<TForm1> Form1;
    std::unique_ptr<TLinkF> LinkF;
    std::unique_ptr<TImageF> ImageF;
    std::unique_ptr<TImageWidthF> ImageWidthF;
    std::unique_ptr<TImageLinkF> ImageLinkF;
    std::unique_ptr<TRunLineF> RunLineF;
    std::unique_ptr<TAboutF> AboutF;
    std::unique_ptr<TFinishF> FinishF;
    std::unique_ptr<TFormatF> FormatF;
    std::unique_ptr<TNickF> NickF;
    // Last of all: reading the options may switch the main window's browser and
    // applies the language file to every form above.
    std::unique_ptr<TOptionsF> OptionsF;
};
