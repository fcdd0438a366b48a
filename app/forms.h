#pragma once

// One global reference per form class, set when the form is created at start.
class TForm1;
class TLinkF;
class TImageF;
class TImageWidthF;
class TImageLinkF;
class TRunLineF;
class TFinishF;
class TFormatF;
class TAboutF;
class TNickF;
class TOptionsF;

inline TForm1 *Form1 = nullptr;
inline TLinkF *LinkF = nullptr;
inline TImageF *ImageF = nullptr;
inline TImageWidthF *ImageWidthF = nullptr;
inline TImageLinkF *ImageLinkF = nullptr;
inline TRunLineF *RunLineF = nullptr;
inline TFinishF *FinishF = nullptr;
inline TFormatF *FormatF = nullptr;
inline TAboutF *AboutF = nullptr;
inline TNickF *NickF = nullptr;
inline TOptionsF *OptionsF = nullptr;
