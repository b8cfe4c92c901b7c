// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The layouts of the forms as data: for each form its caption, the size of
// its client area and one row per control, in the order the controls are
// built (which is also their tab order and their stacking order, later rows
// above earlier ones). Places and sizes are in twips, within the client area,
// as the forms were designed; the builder in controls.cpp reads these tables and
// nothing else for where a control goes and what it says.
#pragma once

#include <cstdint>
#include <span>

namespace ui::qt {

enum class ControlKind {
    Label,     // a text; transparent unless kSunken
    Button,    // a push button
    CheckBox,  // caption at the left, box at the right edge
    TextBox,   // a one-line text field
    Image,     // the program's icon picture, 32 x 32
    Picture,   // a picture box holding an image the game draws into
};

enum ControlFlag : unsigned {
    kWrap = 1u << 0,           // the text wraps at word boundaries
    kCentred = 1u << 1,        // the text is centred across its box
    kRightAligned = 1u << 2,   // the text ends at the box's right edge
    kSizedToText = 1u << 3,    // placed at left, top and as big as its text (the
                               // row's size is the designed one, for reference)
    kSunken = 1u << 4,         // a grey filled label with a sunken single border
    kBorder = 1u << 5,         // a picture inside the two-pixel sunken border
    kDefault = 1u << 6,        // the button that Enter presses
    kDisabled = 1u << 7,       // disabled when the form is built
    kPastRightEdge = 1u << 8,  // the box runs past the form's right edge as
                               // designed; only the part inside shows, and
                               // the caption fits within that part
};

inline constexpr double kFontPoints = 8.25;  // "MS Sans Serif" 8.25 pt, the forms' face

struct ControlLayout {
    const char* name;  // the control's object name
    ControlKind kind;
    double left, top, width, height;
    const char* caption = "";  // UTF-8; a run-time filled label has none
    double points = kFontPoints;
    unsigned flags = 0;
};

// One line of an etched separator, in twips: a horizontal or vertical run of
// one colour from (x1, y1) to (x2, y2), the end excluded, at least one pixel.
struct EtchLine {
    double x1, y1, x2, y2;
    std::uint32_t colour;  // 0xAARRGGBB
};

struct FormLayout {
    const char* name;      // the form's object name
    const char* caption;   // its title, UTF-8
    double width, height;  // the client area
    std::span<const ControlLayout> controls;
    std::span<const EtchLine> etch = {};
};

// A button that its form's load step centres across the form.
constexpr double CentredLeft(double formWidth, double width) {
    return (formWidth - width) / 2;
}

namespace layouts {

using K = ControlKind;

inline constexpr std::uint32_t kEtchGrey = 0xff808080;
inline constexpr std::uint32_t kEtchWhite = 0xffffffff;

// The main window. Its well lies at the left; the preview, the captions and
// the three value labels at the right. The first caption's box reaches a
// pixel into the preview's border, below its text.
inline constexpr ControlLayout kPulzanControls[] = {
    {"picBoard", K::Picture, 120, 120, 2460, 4380, "", kFontPoints, kBorder},
    {"picNext", K::Picture, 2730, 360, 1500, 1020, "", kFontPoints, kBorder},
    {"Label1", K::Label, 2790, 120, 1335, 255, "Prósima pieza:", kFontPoints, kWrap},
    {"Label2", K::Label, 2790, 1695, 1635, 255, "Puntuación:", kFontPoints, kWrap | kPastRightEdge},
    {"Label5", K::Label, 2790, 2655, 1635, 255, "Llínias:", kFontPoints, kWrap | kPastRightEdge},
    {"Label3", K::Label, 2790, 3615, 1635, 255, "Nivel:", kFontPoints, kWrap | kPastRightEdge},
    {"lblScore", K::Label, 2730, 1950, 1500, 420, "0", 13.5, kCentred | kSunken},
    {"lblLines", K::Label, 2730, 2910, 1500, 420, "0", 13.5, kCentred | kSunken},
    {"lblLevel", K::Label, 2730, 3870, 1500, 420, "0", 13.5, kCentred | kSunken},
};
inline constexpr FormLayout kPulzan{
    .name = "frmPulzan",
    .caption = "Pulzan32",
    .width = 4320,
    .height = 4560,
    .controls = kPulzanControls,
};

inline constexpr ControlLayout kSplashControls[] = {
    {"Image1", K::Image, 120, 240, 480, 480},
    {"Label5", K::Label, 720, 240, 4815, 255, "Pulzan32", 12, kPastRightEdge},
    {"Label3", K::Label, 720, 600, 885, 195, "Versión 1.00", kFontPoints, kSizedToText},
    {"Label4", K::Label, 720, 840, 1530, 195, "Fechu por Quen Ardolay", kFontPoints, kSizedToText},
    {"Label2", K::Label, 120, 1215, 3735, 240, "", kFontPoints, kWrap | kCentred},
    {"cmdOk", K::Button, CentredLeft(4035, 1095), 1560, 1095, 300, "Aceutar", kFontPoints,
     kDefault | kDisabled},
};
inline constexpr EtchLine kSplashEtch[] = {
    {135, 1065, 3915, 1080, kEtchGrey},
    {135, 1095, 3915, 1110, kEtchWhite},
    {105, 1080, 120, 1095, kEtchGrey},
    {3915, 1080, 3930, 1095, kEtchWhite},
};
inline constexpr FormLayout kSplash{
    .name = "frmSplash",
    .caption = "Pulzan32 - Entamando...",
    .width = 4035,
    .height = 1965,
    .controls = kSplashControls,
    .etch = kSplashEtch,
};

// The level box lies over the end of its caption's box, which the short
// caption leaves empty.
inline constexpr ControlLayout kOptionsControls[] = {
    {"Label1", K::Label, 120, 150, 1695, 255, "Nivel (0 - 9):", kFontPoints, kWrap},
    {"txtStartingLevel", K::TextBox, 1680, 120, 375, 285, "0"},
    {"chkFillLines", K::CheckBox, 120, 480, 1845, 375, "Llínies al entamar"},
    {"chkPlaySounds", K::CheckBox, 120, 1080, 1845, 375, "Soníu"},
    {"chkSkipIntro", K::CheckBox, 120, 1680, 1845, 375, "Quitar Entamu"},
    {"cmdOk", K::Button, 120, 2160, 915, 300, "Aceutar", kFontPoints, kDefault},
    {"Command1", K::Button, 1260, 2160, 915, 300, "Encaboxar"},
};
// Two etched separators between the check boxes: a grey line and a white one
// two pixels below it, each pair closed by a grey stroke at the left end and
// a white one at the right.
inline constexpr EtchLine kOptionsEtch[] = {
    {120, 945, 2160, 960, kEtchGrey},   {120, 975, 2160, 990, kEtchWhite},
    {105, 960, 120, 975, kEtchGrey},    {2160, 960, 2175, 975, kEtchWhite},
    {120, 1545, 2160, 1560, kEtchGrey}, {120, 1575, 2160, 1590, kEtchWhite},
    {105, 1560, 120, 1575, kEtchGrey},  {2160, 1560, 2175, 1575, kEtchWhite},
};
inline constexpr FormLayout kOptions{
    .name = "frmOptions",
    .caption = "Pulzan32 Opciones",
    .width = 2295,
    .height = 2580,
    .controls = kOptionsControls,
    .etch = kOptionsEtch,
};

// Five rows of place, name and score, 360 twips apart; names and scores are
// filled at run time.
inline constexpr ControlLayout kHighScoreControls[] = {
    {"Label1(0)", K::Label, 960, 120, 255, 255, "1.", kFontPoints, kWrap},
    {"Label1(1)", K::Label, 960, 480, 255, 255, "2.", kFontPoints, kWrap},
    {"Label1(2)", K::Label, 960, 840, 255, 255, "3.", kFontPoints, kWrap},
    {"Label1(3)", K::Label, 960, 1200, 255, 255, "4.", kFontPoints, kWrap},
    {"Label1(4)", K::Label, 960, 1560, 255, 255, "5.", kFontPoints, kWrap},
    {"lblName(1)", K::Label, 1320, 120, 2055, 255, "", kFontPoints, kWrap},
    {"lblScore(1)", K::Label, 3480, 120, 975, 255, "", kFontPoints, kRightAligned},
    {"lblName(2)", K::Label, 1320, 480, 2055, 255, "", kFontPoints, kWrap},
    {"lblScore(2)", K::Label, 3480, 480, 975, 255, "", kFontPoints, kRightAligned},
    {"lblName(3)", K::Label, 1320, 840, 2055, 255, "", kFontPoints, kWrap},
    {"lblScore(3)", K::Label, 3480, 840, 975, 255, "", kFontPoints, kRightAligned},
    {"lblName(4)", K::Label, 1320, 1200, 2055, 255, "", kFontPoints, kWrap},
    {"lblScore(4)", K::Label, 3480, 1200, 975, 255, "", kFontPoints, kRightAligned},
    {"lblName(5)", K::Label, 1320, 1560, 2055, 255, "", kFontPoints, kWrap},
    {"lblScore(5)", K::Label, 3480, 1560, 975, 255, "", kFontPoints, kRightAligned},
    {"Image1", K::Image, 240, 675, 480, 480},
    {"cmdOk", K::Button, CentredLeft(4695, 1095), 1920, 1095, 300, "Aceutar"},
};
inline constexpr FormLayout kHighScore{
    .name = "frmHighScore",
    .caption = "Puntuaciones Másimas",
    .width = 4695,
    .height = 2340,
    .controls = kHighScoreControls,
};

// The boxes of the version and the author overlap by a pixel.
inline constexpr ControlLayout kAboutControls[] = {
    {"Label1", K::Label, 960, 120, 4815, 255, "Pulzan32", 12, kPastRightEdge},
    {"Label2", K::Label, 960, 480, 4935, 255, "Un Clon del Popular Xuegu fechu en Orvamo",
     kFontPoints, kWrap | kPastRightEdge},
    {"Label3", K::Label, 960, 840, 4815, 255, "Versión 1.00", kFontPoints, kWrap | kPastRightEdge},
    {"Label4", K::Label, 960, 1080, 4815, 255, "Fechu por Quen Ardolay", kFontPoints,
     kWrap | kPastRightEdge},
    {"Image1", K::Image, 240, 476, 480, 480},
    {"cmdOk", K::Button, CentredLeft(4665, 1095), 1440, 1095, 300, "Aceutar"},
};
inline constexpr FormLayout kAbout{
    .name = "frmAbout",
    .caption = "Alrodiu Pulzan32",
    .width = 4665,
    .height = 1830,
    .controls = kAboutControls,
};

// The boxes of neighbouring paragraphs but the last two overlap by a pixel,
// below the text of the upper one.
inline constexpr ControlLayout kInstructControls[] = {
    {"Label1", K::Label, 960, 120, 4575, 255, "Pulzan32 ye mui cenciello.", kFontPoints, kWrap},
    {"Label2", K::Label, 960, 360, 5055, 615,
     "Pa mover les pieces a derecha ya izquierda, emplegue les tecles correspuendientes "
     "(Flecha Derecha y Flecha Izquierda). (Compruebe que Numlock ta desactivao si emplega les "
     "tecles del NumPad).",
     kFontPoints, kWrap},
    {"Label3", K::Label, 960, 960, 5055, 495,
     "Pa rotar les pieces, calque na tecla Arriba o\u00B4l númberu 5 del NumPad.", kFontPoints,
     kWrap},
    {"Label4", K::Label, 960, 1440, 5055, 255,
     "Pa facer que les pieces caigan calque na tecla Abaxu.", kFontPoints, kWrap},
    {"Label5", K::Label, 960, 1710, 5055, 375,
     "Pa parar el xuegu calque na tecla P o\u00B4l comandu del menú correspuendiente.", kFontPoints,
     kWrap},
    {"Image1", K::Image, 240, 240, 480, 480},
    {"cmdOk", K::Button, CentredLeft(6210, 1095), 2220, 1095, 300, "Aceutar"},
};
inline constexpr FormLayout kInstruct{
    .name = "frmInstruct",
    .caption = "Pulzan32 Istruciones",
    .width = 6210,
    .height = 2625,
    .controls = kInstructControls,
};

}  // namespace layouts
}  // namespace ui::qt
