#pragma once

namespace vprinter {

// The volatile print modes: reset by 1B 40, by a restart and at power-on.
struct PrintModes
{
    int lineSpacing = 30;          // dots
    int font = 0;                  // 0 font A (normal pitch), 1 font B (condensed)
    int underline = 0;             // 0 off, 1 one dot, 2 two dots
    bool bold = false;
    bool italic = false;
    int widthFactor = 1;           // 1..8
    int heightFactor = 1;          // 1..8
    bool quadruple = false;
    bool oneLineDoubleWidth = false;
    bool oneLineDoubleHeight = false;
    int script = 2;                // 0 superscript, 1 subscript, 2 normal
    int align = 0;                 // 0 left, 1 centre, 2 right
    int direction = 0;             // page mode print direction 0..3
    int bitImageMode = 0;          // mode of the last downloaded bit image print 0..3
    bool rotate90 = false;
    bool upsideDown = false;
    bool reverse = false;
    bool smoothing = false;
    int codeTable = 3;             // current character table (parameter numbering)
    bool kanjiDoubleWidth = false;
    bool kanjiDoubleHeight = false;
    int kanjiUnderline = 0;
    int charSpacing = 0;           // right-side character spacing, dots
    int leftMargin = 0;            // dots
    int barcodeHeight = 162;       // GS h: bar height, dots
    int barcodeModule = 3;         // GS w: module width, dots
    int barcodeText = 0;           // GS H: human-readable text 0 none, 1 above, 2 below, 3 both
    int barcodeFont = 0;           // GS f: its font 0 A, 1 B

    bool doubleWidth() const { return widthFactor >= 2 || quadruple || oneLineDoubleWidth; }
    bool doubleHeight() const { return heightFactor >= 2 || quadruple || oneLineDoubleHeight; }
};

} // namespace vprinter
